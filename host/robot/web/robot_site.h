// The robot's addresses on an HTTP server: the upload page and the logs
// received, the upload, a station's acknowledgement, the committee's check,
// the published results and UBN reports. Every answer in HTML, or in JSON
// when the request accepts application/json.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/store/log_store.h"
#include "host/robot/web/request_limits.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace stats::robot::web {

struct SiteOptions {
    RequestLimits limits;
    // None: the admin address answers 401 to everyone.
    std::optional<std::string> adminToken;
    CheckRules rules;
    std::vector<std::string> trustedProxies;
};

class RobotSite {
  public:
    RobotSite(LogStore store, SiteOptions options);

    // Routes, the checks made before a body is read, the error pages and
    // the request log. The site must outlive the server's serving.
    void Mount(httplib::Server& server);

  private:
    void Home(const httplib::Request& request, httplib::Response& response);
    void Upload(const httplib::Request& request, httplib::Response& response);
    void ShowLog(const httplib::Request& request, httplib::Response& response);
    void Check(const httplib::Request& request, httplib::Response& response);
    void Results(const httplib::Request& request, httplib::Response& response);
    void ResultsCsv(const httplib::Request& request, httplib::Response& response);
    void Ubn(const httplib::Request& request, httplib::Response& response);
    // The published results, or none after a 404 answer.
    std::optional<Publication> PublishedOrFail(const httplib::Request& request,
                                               httplib::Response& response);

    LogStore store_;
    SiteOptions options_;
    std::mutex storeMutex_; // one SQLite connection, one statement at a time
    std::mutex checkMutex_; // one check at a time
};

} // namespace stats::robot::web
