/*
 * Serves the robot's HTTP site: the upload form, log uploads, acknowledgements, published results
 * as HTML, JSON or CSV, station reports, and an admin check that publishes results. Screen is
 * called with the request's head before the body is read and returns a refusal or nothing; Handle
 * is called with the whole request and routes it again, then replies through a callback.
 * storeMutex_ guards store_ for every read and write the handlers make on it. Checks are queued to
 * one worker thread started in the constructor, so they run one at a time and in order, and the
 * thread serving the request returns at once.
 */
#include "host/robot/web/robot_site.h"

#include "host/robot/outputs/check_command.h"
#include "host/robot/web/admin_token.h"
#include "host/robot/web/answers_json.h"
#include "host/robot/web/call_address.h"
#include "host/robot/web/form_body.h"
#include "host/robot/web/pages.h"
#include "host/robot/web/web_text.h"

namespace stats::robot::web {
namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kJson[] = "application/json";

// This is a plain substring test: any Accept header that contains "application/json" gets JSON,
// whatever its q-value and whatever else it lists.
bool WantsJson(const HttpRequest& request) {
    return request.Header("Accept").find("application/json") != std::string::npos;
}

// The reader's language (ReaderLanguage).
Lang LangOf(const HttpRequest& request) {
    return ReaderLanguage(request.target, request.Header("Cookie"),
                          request.Header("Accept-Language"));
}

std::string Said(const HttpRequest& request, Msg msg,
                 std::initializer_list<std::string_view> args = {}) {
    return Say(LangOf(request), msg, args);
}

// The address a page's language switch leads to: the page itself when it
// answers GET, else the home page.
std::string SwitchAddress(const HttpRequest& request) {
    // POST pages cannot be reloaded with ?lang=, so their switch goes home; HEAD counts as GET
    // here, just as in MethodAllowed.
    return request.method == "GET" || request.method == "HEAD" ? request.path : std::string("/");
}

HttpResponse Answer(const HttpRequest& request, int status, const std::string& html,
                    const std::string& json) {
    HttpResponse response;
    response.status = status;
    // A page chosen by ?lang= is remembered for the pages that follow.
    if (const std::optional<Lang> asked = AskedLanguage(request.target)) {
        // Max-Age 31536000 is 365 days; the cookie is set only when the target itself carries a
        // language choice, so it changes just when the reader uses the switch.
        response.SetHeader("Set-Cookie", std::string("lang=") + LangCode(*asked) +
                                             "; Path=/; Max-Age=31536000; SameSite=Lax");
    }
    // Sent on every answer built here because the body depends on the format asked for and on the
    // language taken from the header or the cookie.
    response.SetHeader("Vary", "Accept, Accept-Language, Cookie");
    if (WantsJson(request)) {
        response.body = json;
        response.contentType = kJson;
    } else {
        response.body = html;
        response.contentType = kHtml;
    }
    return response;
}

HttpResponse Fail(const HttpRequest& request, int status, std::string_view title,
                  const std::string& message) {
    // The JSON form carries only the message; the title is used only on the HTML page.
    return Answer(request, status,
                  MessagePage(status, title, message, LangOf(request), {}, SwitchAddress(request)),
                  ErrorJson(message));
}

Msg StatusTitleMsg(int status) {
    switch (status) {
    case 400:
        return Msg::kStatusBadRequest;
    case 401:
        return Msg::kStatusNotAllowed;
    case 404:
        return Msg::kStatusNotFound;
    case 405:
        return Msg::kStatusMethod;
    case 411:
        return Msg::kStatusLength;
    case 413:
        return Msg::kStatusTooLarge;
    case 414:
        return Msg::kStatusAddressLong;
    case 431:
        return Msg::kStatusTooManyHeaders;
    case 503:
        return Msg::kStatusNotStored;
    default:
        // Other codes fall back by class: 415 gives kStatusRefused and 502 gives
        // kStatusServerError.
        return status >= 500 ? Msg::kStatusServerError : Msg::kStatusRefused;
    }
}

HttpResponse Fail(const HttpRequest& request, int status, const std::string& message) {
    return Fail(request, status, Said(request, StatusTitleMsg(status)), message);
}

enum class Route { kHome, kUpload, kLog, kCheck, kResults, kResultsCsv, kUbn };

struct RouteMatch {
    Route route;
    const char* method;    // the one method it answers (GET answers HEAD too)
    std::string_view rest; // the call after "/logs/" or "/ubn/"
};

// Exact paths are tested first; the two prefixed routes keep what follows the prefix, so
// "/logs/CALL" gives rest "CALL" (6 characters are cut) and "/ubn/CALL.txt" gives "CALL.txt" (5
// cut).
std::optional<RouteMatch> FindRoute(std::string_view path) {
    const auto under = [&path](std::string_view prefix) {
        return path.size() >= prefix.size() && path.substr(0, prefix.size()) == prefix;
    };
    if (path == "/") {
        return RouteMatch{Route::kHome, "GET", {}};
    }
    if (path == "/logs") {
        return RouteMatch{Route::kUpload, "POST", {}};
    }
    if (under("/logs/")) {
        return RouteMatch{Route::kLog, "GET", path.substr(6)};
    }
    if (path == "/admin/check") {
        return RouteMatch{Route::kCheck, "POST", {}};
    }
    if (path == "/results") {
        return RouteMatch{Route::kResults, "GET", {}};
    }
    if (path == "/results.csv") {
        return RouteMatch{Route::kResultsCsv, "GET", {}};
    }
    if (under("/ubn/")) {
        return RouteMatch{Route::kUbn, "GET", path.substr(5)};
    }
    return std::nullopt;
}

bool MethodAllowed(const RouteMatch& route, const std::string& method) {
    return method == route.method || (method == "HEAD" && std::string_view(route.method) == "GET");
}

} // namespace

RobotSite::RobotSite(LogStore store, SiteOptions options)
    : store_(std::move(store)), options_(std::move(options)) {
    // The worker waits with the lock held and releases it only while a check runs, so Handle can
    // queue further checks and StopChecks can set stopping_ during a long check.
    checker_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(checksMutex_);
        while (true) {
            checksWaiting_.wait(lock, [this] { return stopping_ || !checks_.empty(); });
            // stopping_ is tested before the queue, so once it is set the worker returns even if
            // checks are still waiting.
            if (stopping_) {
                return;
            }
            std::function<void()> check = std::move(checks_.front());
            checks_.pop_front();
            lock.unlock();
            check();
            lock.lock();
        }
    });
}

// The worker thread captures this, so it must be joined here before any member it uses is
// destroyed.
RobotSite::~RobotSite() {
    StopChecks();
}

void RobotSite::StopChecks() {
    {
        const std::lock_guard<std::mutex> lock(checksMutex_);
        stopping_ = true;
        // Checks still waiting are dropped without running; a check that is running is finished
        // before join returns.
        checks_.clear();
    }
    checksWaiting_.notify_all();
    if (checker_.joinable()) {
        checker_.join();
    }
}

// The order sets which refusal wins: head limits and address, then 404 for an unknown path, 405
// for a wrong method, 401 for a check without the token, and only then the declared length, so an
// oversized check without a token gets 401.
std::optional<HttpResponse> RobotSite::Screen(const HttpRequest& head) {
    RequestShape shape;
    shape.method = head.method;
    shape.path = head.path;
    shape.headerLines = head.headers.size();
    shape.hasContentLength = head.hasContentLength;
    // shape.contentLength is a view into this string, which must stay alive until the checks below
    // have run.
    const std::string length = head.Header("Content-Length");
    shape.contentLength = length;
    if (std::optional<Refusal> refusal = CheckRequestHead(shape, options_.limits)) {
        return Fail(head, refusal->status, Said(head, refusal->what, {refusal->argument}));
    }
    const std::optional<RouteMatch> route = FindRoute(head.path);
    if (!route) {
        return Fail(head, 404, Said(head, Msg::kNothingHere));
    }
    if (!MethodAllowed(*route, head.method)) {
        // A GET route also answers HEAD, so both are listed; the same text goes in the message and
        // in the Allow header.
        const std::string allow =
            std::string_view(route->method) == "GET" ? "GET, HEAD" : route->method;
        HttpResponse response = Fail(head, 405, Said(head, Msg::kMethodOnly, {allow}));
        response.SetHeader("Allow", allow);
        return response;
    }
    if (route->route == Route::kCheck) {
        const std::string authorization = head.Header("Authorization");
        const std::string_view token = BearerToken(authorization);
        // Compared even without a token configured, so the answer takes as long.
        const bool allowed = ConstantTimeEquals(token, options_.adminToken.value_or("")) &&
                             options_.adminToken.has_value() && !token.empty();
        if (!allowed) {
            HttpResponse response = Fail(head, 401, Said(head, Msg::kNeedsToken));
            response.SetHeader("WWW-Authenticate", "Bearer");
            return response;
        }
    }
    if (std::optional<Refusal> refusal = CheckRequestLength(shape, options_.limits)) {
        return Fail(head, refusal->status, Said(head, refusal->what, {refusal->argument}));
    }
    return std::nullopt;
}

void RobotSite::Handle(HttpRequest request, std::function<void(HttpResponse)> reply) {
    // The route is found again because Screen's result is not passed on; a path Screen let through
    // matches here too.
    const std::optional<RouteMatch> route = FindRoute(request.path);
    if (!route) {
        reply(Fail(request, 404, Said(request, Msg::kNothingHere)));
        return;
    }
    if (route->route == Route::kCheck) {
        {
            const std::lock_guard<std::mutex> lock(checksMutex_);
            // The request is moved into the queued job and the reply is copied, so both live until
            // the worker runs the check; a failure inside the check becomes a 500 answer and does
            // not reach the worker's loop.
            checks_.push_back([this, request = std::move(request), reply]() {
                HttpResponse response;
                try {
                    response = Check(request);
                } catch (const std::exception&) {
                    response = Fail(request, 500, Said(request, Msg::kCheckFailed));
                }
                reply(std::move(response));
            });
        }
        checksWaiting_.notify_one();
        return;
    }
    HttpResponse response;
    try {
        switch (route->route) {
        case Route::kHome:
            response = Home(request);
            break;
        case Route::kUpload:
            response = Upload(request);
            break;
        case Route::kLog:
            response = ShowLog(request, route->rest);
            break;
        case Route::kResults:
            response = Results(request);
            break;
        case Route::kResultsCsv:
            response = ResultsCsv(request);
            break;
        case Route::kUbn:
            response = Ubn(request, route->rest);
            break;
        // Unreachable, since checks were queued and returned above; it keeps the switch covering
        // every route.
        case Route::kCheck:
            break;
        }
    } catch (const std::exception&) {
        // Only std::exception is caught; the reply is still sent, as a 500 page in the reader's
        // language.
        response = Fail(request, 500, Said(request, Msg::kCouldNotAnswer));
    }
    reply(std::move(response));
}

HttpResponse RobotSite::Home(const HttpRequest& request) {
    std::vector<LogListing> logs;
    bool published = false;
    {
        // The list and the published flag are read under one lock so that they agree with each
        // other.
        const std::lock_guard<std::mutex> lock(storeMutex_);
        logs = store_.List();
        published = store_.IsPublished();
    }
    return Answer(request, 200,
                  UploadPage(logs, options_.limits.maxLogBytes, published, LangOf(request)),
                  LogsJson(logs));
}

HttpResponse RobotSite::Upload(const HttpRequest& request) {
    UploadedLog log = LogOfUpload(request.Header("Content-Type"), request.body);
    // Screen limited only the declared body, form allowance included, and a chunked body has no
    // declared length, so the log's own size is checked here after the form is parsed.
    if (log.bytes.size() > options_.limits.maxLogBytes) {
        return Fail(request, 413,
                    Said(request, Msg::kLogTooLarge, {SizeText(options_.limits.maxLogBytes)}));
    }
    // A log of only spaces, tabs and line breaks counts as empty and is refused before the store
    // is touched.
    if (log.bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        return Fail(request, 400, Said(request, Msg::kEmptyLogTitle),
                    Said(request, Msg::kEmptyLog));
    }
    // The source name is cut to 200 bytes before it is stored.
    if (log.sourceName.size() > 200) {
        log.sourceName.resize(200);
    }
    Acknowledgement ack;
    try {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        ack = store_.Add(log.bytes, log.sourceName, options_.rules.contest);
    } catch (const StoreError& error) {
        // A full disk or a store that cannot be written: the transaction was
        // rolled back, so nothing of the log is kept; the sender may try again.
        HttpResponse response =
            Fail(request, 503, Said(request, Msg::kCannotStore, {error.what()}));
        // 120 is seconds; the store error's text is passed on in the message.
        response.SetHeader("Retry-After", "120");
        return response;
    }
    if (ack.Refused()) {
        // A log the store parsed but would not accept is a 400, and the store's own refusal text
        // is the message.
        return Fail(request, 400, Said(request, Msg::kLogRefusedTitle), ack.refusal);
    }
    HttpResponse response = Answer(request, 201, AcknowledgementPage(ack, true, LangOf(request)),
                                   AcknowledgementJson(ack));
    // Location gives the address of the log's acknowledgement page, which ShowLog serves under
    // /logs/.
    response.SetHeader("Location", "/logs/" + AddressOfCall(ack.call));
    return response;
}

HttpResponse RobotSite::ShowLog(const HttpRequest& request, std::string_view address) {
    // An address that gives no call is a 400; the message quotes kMaxCallLength.
    const std::optional<std::string> call = CallFromAddress(std::string(address));
    if (!call) {
        return Fail(request, 400, Said(request, Msg::kBadCallTitle),
                    Said(request, Msg::kBadCall, {std::to_string(kMaxCallLength)}));
    }
    std::optional<Acknowledgement> ack;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        // Only the latest acknowledgement for the station in this contest is shown; a station with
        // none gets 404.
        ack = store_.Latest(StationKey(*call), options_.rules.contest);
    }
    if (!ack) {
        return Fail(request, 404, Said(request, Msg::kNoSuchLogTitle),
                    Said(request, Msg::kNoSuchLog, {*call}));
    }
    return Answer(request, 200, AcknowledgementPage(*ack, false, LangOf(request)),
                  AcknowledgementJson(*ack));
}

HttpResponse RobotSite::Check(const HttpRequest& request) {
    // A connection of the check's own (WAL: its reading holds up no one);
    // without a path, the site's own under its lock.
    std::optional<LogStore> own;
    if (!options_.storePath.empty()) {
        // Open is called before any lock is taken, and the check then uses this connection with no
        // lock at all.
        own = LogStore::Open(options_.storePath);
    }
    std::unique_lock<std::mutex> lock(storeMutex_, std::defer_lock);
    // With no store path the check shares store_ and locks storeMutex_ around each of its uses of
    // it.
    LogStore& store = own ? *own : store_;
    if (!own) {
        lock.lock();
    }
    const std::vector<StoredLog> logs = store.CountingLogs();
    if (!own) {
        lock.unlock();
    }
    // The check itself runs without the store's lock: uploads go on
    // meanwhile. Its publication is rendered into the store as it goes, in
    // short transactions: uploads wait for one part at most.
    const CheckedContest contest = CheckLogs(logs, options_.rules);
    if (!own) {
        lock.lock();
    }
    // The lock is re-taken here only when the shared store is used; with its own connection
    // PublishCheck and Published run without storeMutex_.
    PublishCheck(contest, logs, store);
    const std::optional<Publication> published = store.Published();
    // The time of publication is read back from the store and is empty when none was recorded; the
    // message and the JSON both quote it.
    const std::string at = published ? published->publishedAt : std::string();
    const Lang lang = LangOf(request);
    const std::string message =
        Say(lang, Msg::kPublished,
            {Count(lang, static_cast<long long>(logs.size()), Msg::kCountLogs), at});
    // A success, with the way on to what it made.
    return Answer(request, 200,
                  MessagePage(200, MessageText(lang, Msg::kPublishedTitle), message, lang,
                              {"/results", Say(lang, Msg::kSeeResults)}),
                  CheckJson(at, logs.size()));
}

// On failure this fills `response` with a 404 and returns nothing, so a caller returns `response`
// whenever the result is empty.
std::optional<Publication> RobotSite::PublishedOrFail(const HttpRequest& request,
                                                      HttpResponse& response) {
    std::optional<Publication> publication;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        publication = store_.Published();
    }
    if (!publication) {
        response =
            Fail(request, 404, Said(request, Msg::kNoResultsTitle), Said(request, Msg::kNoResults));
    }
    return publication;
}

HttpResponse RobotSite::Results(const HttpRequest& request) {
    HttpResponse response;
    const std::optional<Publication> publication = PublishedOrFail(request, response);
    if (!publication) {
        return response;
    }
    return Answer(request, 200,
                  ResultsPage(publication->results, publication->publishedAt, LangOf(request),
                              PageLinks::kWeb),
                  ResultsJson(*publication));
}

HttpResponse RobotSite::ResultsCsv(const HttpRequest& request) {
    HttpResponse response;
    const std::optional<Publication> publication = PublishedOrFail(request, response);
    if (!publication) {
        return response;
    }
    // Built without Answer, so the CSV goes out whatever Accept asks for, and with no Vary or
    // language cookie.
    response.status = 200;
    response.body = publication->resultsCsv;
    response.contentType = "text/csv; charset=utf-8";
    return response;
}

HttpResponse RobotSite::Ubn(const HttpRequest& request, std::string_view address) {
    // /ubn/CALL.html, the file's name in the output folder, is the page too;
    // /ubn/CALL.txt the text report.
    const auto ends = [&address](std::string_view suffix) {
        // A suffix counts only when something comes before it, so ".txt" alone is left as it is
        // and goes to CallFromAddress unchanged.
        return address.size() > suffix.size() &&
               address.substr(address.size() - suffix.size()) == suffix;
    };
    const bool text = ends(".txt");
    if (text || ends(".html")) {
        // 4 and 5 are the lengths of ".txt" and ".html"; "CALL.html" and "CALL" both give the
        // page.
        address.remove_suffix(text ? 4 : 5);
    }
    const std::optional<std::string> call = CallFromAddress(std::string(address));
    if (!call) {
        return Fail(request, 400, Said(request, Msg::kBadCallTitle),
                    Said(request, Msg::kBadCall, {std::to_string(kMaxCallLength)}));
    }
    std::optional<StationPublication> station;
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        // The store is asked by the call's address form; a missing station or a report that does
        // not parse both give 404.
        station = store_.PublishedStation(AddressOfCall(*call));
    }
    const std::optional<StationReport> report =
        station ? ParseReport(station->report) : std::nullopt;
    if (!report) {
        return Fail(request, 404, Said(request, Msg::kNoReportTitle),
                    Said(request, Msg::kNoReport, {*call}));
    }
    const Lang lang = LangOf(request);
    if (text) {
        // Answer is called with empty bodies just for its headers (language cookie and Vary); the
        // body and the content type are then replaced, so the text report is sent whatever Accept
        // asks for.
        HttpResponse response = Answer(request, 200, "", "");
        response.body = UbnReport(*report, lang);
        response.contentType = "text/plain; charset=utf-8";
        return response;
    }
    return Answer(request, 200, StationPage(*report, lang, PageLinks::kWeb),
                  UbnJson(station->call, UbnReport(*report, lang)));
}

} // namespace stats::robot::web
