// A request and its answer as the robot's site sees them, apart from the
// server that reads and writes them on the wire.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stats::robot::web {

// The text without HTTP's optional white space (blanks and tabs) at its
// start and end: around a header's list items and parameters.
constexpr std::string_view TrimOptionalWhiteSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

struct HttpRequest {
    std::string method;
    std::string target; // as sent
    std::string path;   // the target without its query, percent-decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string client; // the peer, or the client a trusted proxy named
    bool hasContentLength = false;
    bool chunked = false;

    // The first header of that name, in any case; empty when none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false; // the connection closes after it

    void SetHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
};

// What the server asks of a site: first whether to read the body at all,
// then the answer, which may come later and from any thread.
class HttpSite {
  public:
    virtual ~HttpSite() = default;
    // Called with the request's line and headers, the body unread: a refusal,
    // or none to go on.
    virtual std::optional<HttpResponse> Screen(const HttpRequest& head) = 0;
    // Called off the server's event loop; `reply` must be called once.
    virtual void Handle(HttpRequest request, std::function<void(HttpResponse)> reply) = 0;
};

// "%2F" as "/", a malformed escape left as sent; '+' stays '+' (a path).
std::string PercentDecoded(std::string_view text);

} // namespace stats::robot::web
