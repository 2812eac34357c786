#include "host/robot/web/robot_site.h"

#include <httplib.h>

#include "host/robot/outputs/check_command.h"
#include "host/robot/web/admin_token.h"
#include "host/robot/web/answers_json.h"
#include "host/robot/web/call_address.h"
#include "host/robot/web/client_address.h"
#include "host/robot/web/pages.h"
#include "host/robot/web/request_log.h"

namespace stats::robot::web {
namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kJson[] = "application/json";

// When the request now served began; set before its body is read.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

bool WantsJson(const httplib::Request& request) {
    return request.get_header_value("Accept").find("application/json") != std::string::npos;
}

void Answer(const httplib::Request& request, httplib::Response& response, int status,
            const std::string& html, const std::string& json) {
    response.status = status;
    if (WantsJson(request)) {
        response.set_content(json, kJson);
    } else {
        response.set_content(html, kHtml);
    }
}

void Fail(const httplib::Request& request, httplib::Response& response, int status,
          std::string_view title, const std::string& message) {
    Answer(request, response, status, MessagePage(status, title, message), ErrorJson(message));
}

// The call an address names (its first match), or none after a 400 answer.
std::optional<std::string> CallOfAddress(const httplib::Request& request,
                                         httplib::Response& response) {
    std::optional<std::string> call = CallFromAddress(request.matches[1].str());
    if (!call) {
        Fail(request, response, 400, "Bad call",
             "A call in an address holds only A-Z, 0-9, '/' and '_', at most " +
                 std::to_string(kMaxCallLength) + " of them.");
    }
    return call;
}

std::string StatusTitle(int status) {
    switch (status) {
    case 400:
        return "Bad request";
    case 401:
        return "Not allowed";
    case 404:
        return "Not found";
    case 405:
        return "Method not allowed";
    case 411:
        return "Length required";
    case 413:
        return "Log too large";
    case 414:
        return "Address too long";
    case 431:
        return "Too many header lines";
    default:
        return status >= 500 ? "Server error" : "Request refused";
    }
}

// The log of an upload: the form's file, else its pasted text, else the
// body itself; and the name the participant gave it.
std::pair<std::string, std::string> UploadedLog(const httplib::Request& request) {
    if (request.is_multipart_form_data()) {
        if (request.has_file("log")) {
            const httplib::MultipartFormData file = request.get_file_value("log");
            if (!file.content.empty()) {
                return {file.content, file.filename.empty() ? "log" : file.filename};
            }
        }
        if (request.has_file("text")) {
            return {request.get_file_value("text").content, "pasted"};
        }
        return {std::string(), "form"};
    }
    return {request.body, "upload"};
}

} // namespace

RobotSite::RobotSite(LogStore store, SiteOptions options)
    : store_(std::move(store)), options_(std::move(options)) {}

void RobotSite::Mount(httplib::Server& server) {
    server.set_payload_max_length(MaxBodyBytes(options_.limits));

    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            requestStart = std::chrono::steady_clock::now();
            RequestShape shape;
            shape.method = request.method;
            shape.path = request.path;
            shape.headerLines = request.headers.size();
            shape.hasContentLength = request.has_header("Content-Length");
            const auto length = request.headers.find("Content-Length");
            if (length != request.headers.end()) {
                shape.contentLength = length->second;
            }
            const auto encoding = request.headers.find("Transfer-Encoding");
            if (encoding != request.headers.end()) {
                shape.transferEncoding = encoding->second;
            }
            if (const std::optional<Refusal> refusal = CheckRequest(shape, options_.limits)) {
                // The body was not read: the connection cannot carry another request.
                response.set_header("Connection", "close");
                Fail(request, response, refusal->status, StatusTitle(refusal->status),
                     refusal->message);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

    server.Get("/", [this](const auto& rq, auto& rs) { Home(rq, rs); });
    server.Post("/logs", [this](const auto& rq, auto& rs) { Upload(rq, rs); });
    server.Get(R"(/logs/(.*))", [this](const auto& rq, auto& rs) { ShowLog(rq, rs); });
    server.Post("/admin/check", [this](const auto& rq, auto& rs) { Check(rq, rs); });
    server.Get("/results", [this](const auto& rq, auto& rs) { Results(rq, rs); });
    server.Get("/results.csv", [this](const auto& rq, auto& rs) { ResultsCsv(rq, rs); });
    server.Get(R"(/ubn/(.*))", [this](const auto& rq, auto& rs) { Ubn(rq, rs); });

    // Statuses the library sets itself (404, 400 for a request it cannot
    // read, 413) get the robot's page or JSON too.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const int status = response.status;
            const std::string message = status == 404   ? "Nothing is published at this address."
                                        : status == 413 ? "The log is larger than the limit."
                                                        : StatusTitle(status) + ".";
            Fail(request, response, status, StatusTitle(status), message);
            return httplib::Server::HandlerResponse::Handled;
        }));

    server.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            Fail(request, response, 500, "Server error", "The robot could not answer.");
        });

    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        double milliseconds = -1;
        if (requestStart) {
            milliseconds = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - *requestStart)
                               .count();
            requestStart.reset();
        }
        const std::string client =
            ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"),
                          options_.trustedProxies);
        WriteRequestLog(RequestLogLine(std::chrono::system_clock::now(), client, request.method,
                                       request.path, response.status, milliseconds));
    });
}

void RobotSite::Home(const httplib::Request& request, httplib::Response& response) {
    std::vector<LogListing> logs;
    bool published = false;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        logs = store_.List();
        published = store_.IsPublished();
    }
    Answer(request, response, 200, UploadPage(logs, options_.limits.maxLogBytes, published),
           LogsJson(logs));
}

void RobotSite::Upload(const httplib::Request& request, httplib::Response& response) {
    auto [bytes, sourceName] = UploadedLog(request);
    if (bytes.size() > options_.limits.maxLogBytes) {
        Fail(request, response, 413, StatusTitle(413),
             "The log is larger than the limit of " + SizeText(options_.limits.maxLogBytes) + ".");
        return;
    }
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        Fail(request, response, 400, "Empty log",
             "No log came with the request: choose a file or paste the log.");
        return;
    }
    if (sourceName.size() > 200) {
        sourceName.resize(200);
    }
    Acknowledgement ack;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        ack = store_.Add(bytes, sourceName);
    }
    if (ack.Refused()) {
        Fail(request, response, 400, "Log refused", ack.refusal);
        return;
    }
    response.set_header("Location", "/logs/" + AddressOfCall(ack.call));
    Answer(request, response, 201, AcknowledgementPage(ack, true), AcknowledgementJson(ack));
}

void RobotSite::ShowLog(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> call = CallOfAddress(request, response);
    if (!call) {
        return;
    }
    std::optional<Acknowledgement> ack;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        ack = store_.Latest(StationKey(*call));
    }
    if (!ack) {
        Fail(request, response, 404, "No such log", "No log of " + *call + " was received.");
        return;
    }
    Answer(request, response, 200, AcknowledgementPage(*ack, false), AcknowledgementJson(*ack));
}

void RobotSite::Check(const httplib::Request& request, httplib::Response& response) {
    const std::string authorization = request.get_header_value("Authorization");
    const std::string_view token = BearerToken(authorization);
    // Compared even without a token configured, so the answer takes as long.
    const bool allowed = ConstantTimeEquals(token, options_.adminToken.value_or("")) &&
                         options_.adminToken.has_value() && !token.empty();
    if (!allowed) {
        response.set_header("WWW-Authenticate", "Bearer");
        Fail(request, response, 401, StatusTitle(401),
             "The check needs the committee's token: Authorization: Bearer <token>.");
        return;
    }
    const std::lock_guard<std::mutex> checking(checkMutex_);
    std::vector<StoredLog> logs;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        logs = store_.CountingLogs();
    }
    // The check itself runs without the store's lock: uploads go on meanwhile.
    const Publication publication =
        RenderPublication(CheckLogs(logs, options_.rules), logs, PageLinks::kWeb);
    std::optional<Publication> published;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        store_.Publish(publication);
        published = store_.Published();
    }
    const std::string at = published ? published->publishedAt : std::string();
    const std::string message = "Checked " + std::to_string(logs.size()) +
                                " logs; the results are published" +
                                (at.empty() ? std::string() : " (" + at + " UTC)") + ".";
    Answer(request, response, 200, MessagePage(200, "Results published", message),
           CheckJson(at, logs.size()));
}

std::optional<Publication> RobotSite::PublishedOrFail(const httplib::Request& request,
                                                      httplib::Response& response) {
    std::optional<Publication> publication;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        publication = store_.Published();
    }
    if (!publication) {
        Fail(request, response, 404, "No results yet", "The results are not published yet.");
    }
    return publication;
}

void RobotSite::Results(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Publication> publication = PublishedOrFail(request, response);
    if (!publication) {
        return;
    }
    Answer(request, response, 200, publication->resultsHtml, ResultsJson(*publication));
}

void RobotSite::ResultsCsv(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Publication> publication = PublishedOrFail(request, response);
    if (!publication) {
        return;
    }
    response.set_content(publication->resultsCsv, "text/csv; charset=utf-8");
}

void RobotSite::Ubn(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> call = CallOfAddress(request, response);
    if (!call) {
        return;
    }
    std::optional<StationPublication> station;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        station = store_.PublishedStation(AddressOfCall(*call));
    }
    if (!station) {
        Fail(request, response, 404, "No report", "No UBN report of " + *call + " is published.");
        return;
    }
    Answer(request, response, 200, station->pageHtml, UbnJson(*station));
}

} // namespace stats::robot::web
