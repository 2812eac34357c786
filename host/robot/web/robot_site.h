// The robot's addresses over HTTP: the upload page and the logs received,
// the upload, a station's acknowledgement, the committee's check, the
// published results and UBN reports. Every answer in HTML, or in JSON when
// the request accepts application/json.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/store/log_store.h"
#include "host/robot/web/http_message.h"
#include "host/robot/web/request_limits.h"

namespace stats::robot::web {

struct SiteOptions {
    RequestLimits limits;
    // None: the admin address answers 401 to everyone.
    std::optional<std::string> adminToken;
    CheckRules rules;
    std::vector<std::string> trustedProxies;
    // The store's file: the check reads and publishes through a connection
    // of its own, so that pages and uploads never wait on its reading.
    std::string storePath;
};

class RobotSite : public HttpSite {
  public:
    RobotSite(LogStore store, SiteOptions options);
    ~RobotSite() override;

    // Routes, methods, the admin's token and the body's length, decided
    // before the body is read.
    std::optional<HttpResponse> Screen(const HttpRequest& head) override;
    void Handle(HttpRequest request, std::function<void(HttpResponse)> reply) override;

    // Finishes the check under way, drops those waiting; for a server that
    // has stopped serving.
    void StopChecks();

  private:
    HttpResponse Home(const HttpRequest& request);
    HttpResponse Upload(const HttpRequest& request);
    HttpResponse ShowLog(const HttpRequest& request, std::string_view call);
    HttpResponse Check(const HttpRequest& request);
    HttpResponse Results(const HttpRequest& request);
    HttpResponse ResultsCsv(const HttpRequest& request);
    HttpResponse Ubn(const HttpRequest& request, std::string_view call);
    // The published results, or none with the 404 answer in `response`.
    std::optional<Publication> PublishedOrFail(const HttpRequest& request, HttpResponse& response);

    LogStore store_;
    SiteOptions options_;
    std::mutex storeMutex_; // one SQLite connection, one statement at a time

    // Checks run one at a time on a thread of their own, off the server's
    // event loop and its handlers: the admin's request waits for its answer
    // while pages and uploads go on.
    std::mutex checksMutex_;
    std::condition_variable checksWaiting_;
    std::deque<std::function<void()>> checks_;
    bool stopping_ = false;
    std::thread checker_;
};

} // namespace stats::robot::web
