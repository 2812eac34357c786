/*
 * Serves HTTP with Boost.Asio and Beast. State owns the event loop, the listening socket, the
 * connection counts and a pool for handlers, and Accept starts one Session per connection unless
 * the overall cap is reached. A Session reads a header under a deadline and screens it through the
 * per-address cap and the site. It then reads any body at a minimum rate and hands the request to
 * the handler pool, whose reply is posted back to the connection's strand to be written. After a
 * write the session reads the next request on a kept-alive connection, or drains and closes.
 * Counts taken in the constructor and for each request are given back on write or in the
 * destructor.
 */
#include "host/robot/web/event_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <chrono>
#include <csignal>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "host/robot/web/client_address.h"
#include "host/robot/web/request_log.h"

namespace stats::robot::web {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Seconds = std::chrono::seconds;

// Written at once to a connection over the overall cap, before anything is
// read from it: reading its request would take the file the cap protects.
const std::string& TooManyConnections() {
    // Built once, with Content-Length taken from the body. Accept writes it with a single
    // non-blocking write, so a full socket buffer never holds up the accept loop.
    static const std::string answer = [] {
        const std::string body =
            "The robot has too many connections open; try again in a few seconds.\n";
        return "HTTP/1.1 503 Service Unavailable\r\n"
               "Content-Type: text/plain; charset=utf-8\r\n"
               "Retry-After: 5\r\n"
               "Connection: close\r\n"
               "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    return answer;
}

// Sent before a body is read when the client asked with Expect: 100-continue, and only after the
// headers passed every screen.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// What is read and thrown away after a refusal, so that the client reads the
// answer before the connection closes under its unsent body.
constexpr std::size_t kMaxDrainBytes = 4 * 1024 * 1024;

std::string AddressText(const tcp::endpoint& endpoint) {
    net::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

std::string Text(beast::string_view view) {
    return std::string(view.data(), view.size());
}

// Every answer built here closes the connection after it is written.
HttpResponse PlainAnswer(int status, const std::string& message) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = message + "\n";
    response.close = true;
    return response;
}

} // namespace

struct EventServer::State {
    // The handler pool gets at least one thread even when the limit says 0 or less. ioc is
    // declared before the acceptor, signals and timer, so it exists when they are built on it.
    State(ServerLimits l, HttpSite& s)
        : limits(std::move(l)), site(s), acceptor(ioc), signals(ioc, SIGINT, SIGTERM),
          acceptPause(ioc), handlers(static_cast<std::size_t>(std::max(1, limits.handlerThreads))) {
    }

    // One more connection in all, and from `address` when it is given; false
    // (nothing counted) over the overall cap.
    bool OpenConnection() {
        const std::lock_guard<std::mutex> lock(countsMutex);
        // The check and the increment share the lock, so two accepts cannot both pass when open is
        // one below the cap.
        if (open >= limits.maxConnections) {
            return false;
        }
        ++open;
        return true;
    }
    void CloseConnection() {
        const std::lock_guard<std::mutex> lock(countsMutex);
        --open;
    }
    // Counts `address` in; true while it stays within its cap.
    bool Admit(const std::string& address) {
        const std::lock_guard<std::mutex> lock(countsMutex);
        // The count rises even when over the cap, so every Admit needs a Release, admitted or not.
        // With a cap of 4, the fifth connection gets false.
        return ++perAddress[address] <= limits.maxConnectionsPerAddress;
    }
    void Release(const std::string& address) {
        const std::lock_guard<std::mutex> lock(countsMutex);
        const auto it = perAddress.find(address);
        // An address's entry is erased at zero, so the map holds only addresses with something
        // counted.
        if (it != perAddress.end() && --it->second <= 0) {
            perAddress.erase(it);
        }
    }
    bool Trusted(const std::string& peer) const {
        return std::find(limits.trustedProxies.begin(), limits.trustedProxies.end(), peer) !=
               limits.trustedProxies.end();
    }

    void Accept();

    ServerLimits limits;
    HttpSite& site;
    std::mutex countsMutex;
    // The number of connections taken by OpenConnection; countsMutex guards it together with
    // perAddress.
    int open = 0;
    std::unordered_map<std::string, int> perAddress;
    // Destroyed in reverse: the handlers' pool first (its queued work holds
    // connections of the event loop), the event loop last.
    net::io_context ioc;
    tcp::acceptor acceptor;
    net::signal_set signals;
    net::steady_timer acceptPause;
    net::thread_pool handlers;
};

namespace {

// One connection's life: header, screening, body, dispatch, write, then the next request or a
// drain. Each pending asynchronous step holds a shared_ptr to the session, so it lives until the
// last one finishes, and its destructor gives back the counts.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(EventServer::State& state, tcp::socket socket, std::string peer)
        : state_(state), limits_(state.limits), stream_(std::move(socket)),
          bodyTimer_(stream_.get_executor()), peer_(std::move(peer)),
          fromProxy_(state.Trusted(peer_)) {
        // Connections through the proxy are counted by their request's client.
        if (!fromProxy_) {
            // The cap is acted on only once the header is read, so the client gets a 429 rather
            // than a dropped connection. peerCounted_ makes the destructor release the count
            // either way.
            overCap_ = !state_.Admit(peer_);
            peerCounted_ = true;
        }
    }

    // requestAddress_ is non-empty here only when a proxied request ended without a write, since
    // OnWritten releases and clears it.
    ~Session() {
        if (peerCounted_) {
            state_.Release(peer_);
        }
        if (!requestAddress_.empty()) {
            state_.Release(requestAddress_);
        }
        state_.CloseConnection();
    }

    void Start() {
        // The header deadline runs from the connection's first moment.
        stream_.expires_after(Seconds(limits_.headerTimeoutSeconds));
        // Dispatched onto the socket's strand, so this session's handlers run there one at a time.
        net::dispatch(stream_.get_executor(),
                      [self = shared_from_this()] { self->ReadHead(true); });
    }

  private:
    void ReadHead(bool fresh) {
        // A new parser for each request, since a Beast parser reads one message.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
        // The length is judged with the headers, the admin's token first.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        request_ = HttpRequest();
        method_.clear();
        path_.clear();
        client_ = peer_;
        // A fresh connection, or bytes of the next request already in the buffer (pipelined), goes
        // straight to the header read under the header deadline.
        if (fresh || buffer_.size() > 0) {
            ReadHeader();
            return;
        }
        // Between requests a keep-alive connection may wait this long; the
        // next request's deadline runs from its first byte.
        stream_.expires_after(Seconds(limits_.idleTimeoutSeconds));
        // One read of up to 4096 bytes waits under the idle deadline; the first bytes to arrive
        // switch it to the header deadline.
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](
                                                           beast::error_code ec, std::size_t n) {
            if (ec) {
                return self->Close();
            }
            self->buffer_.commit(n);
            self->stream_.expires_after(Seconds(self->limits_.headerTimeoutSeconds));
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    // Beast's HTTP errors share one category. end_of_stream and partial_message mean the client
    // went away, so they close without an answer instead of getting a 400.
    static bool IsParseError(const beast::error_code& ec) {
        return ec.category() == http::make_error_code(http::error::bad_method).category() &&
               ec != http::error::end_of_stream && ec != http::error::partial_message;
    }

    void OnHeader(beast::error_code ec) {
        // Timing starts when the header read ends, so each log line's milliseconds cover
        // screening, the body and handling.
        requestStart_ = std::chrono::steady_clock::now();
        if (ec == http::error::header_limit) {
            return Refuse(PlainAnswer(431, "The request's headers are too large."));
        }
        if (IsParseError(ec)) {
            return Refuse(PlainAnswer(400, "The robot could not read this request."));
        }
        if (ec) {
            // A timeout with nothing read is an idle connection and closes silently. Partial
            // headers are logged as 408, but no answer is sent.
            if (ec == beast::error::timeout && parser_->got_some()) {
                LogLine("-", "-", 408); // the headers did not come in time
            }
            return Close();
        }
        const auto& head = parser_->get();
        request_.method = Text(head.method_string());
        request_.target = Text(head.target());
        // The query is cut off before decoding, so an encoded '?' stays part of the path.
        request_.path = PercentDecoded(request_.target.substr(0, request_.target.find('?')));
        for (const auto& field : head) {
            request_.headers.emplace_back(Text(field.name_string()), Text(field.value()));
        }
        request_.hasContentLength = parser_->content_length().has_value();
        request_.chunked = parser_->chunked();
        version_ = head.version();
        keepAlive_ = head.keep_alive();
        head_ = request_.method == "HEAD";
        method_ = request_.method;
        path_ = request_.path;
        // Through a trusted proxy the cap is judged now, by the forwarded client, and that count
        // belongs to this request alone.
        if (fromProxy_) {
            client_ =
                ClientAddress(peer_, request_.Header("X-Forwarded-For"), limits_.trustedProxies);
            requestAddress_ = client_;
            overCap_ = !state_.Admit(client_);
        }
        request_.client = client_;
        if (overCap_) {
            HttpResponse busy =
                PlainAnswer(429, "Too many connections from your address (at most " +
                                     std::to_string(limits_.maxConnectionsPerAddress) +
                                     "); try again in a few seconds.");
            busy.SetHeader("Retry-After", "5");
            return Refuse(std::move(busy));
        }
        // Screen sees only the headers, so a refused upload is turned away before its body is
        // read.
        if (std::optional<HttpResponse> refusal = state_.site.Screen(request_)) {
            return Refuse(std::move(*refusal));
        }
        // A request without a body is complete with its header.
        if (parser_->is_done()) {
            return Dispatch();
        }
        // The real body limit applies only from here, after screening has passed.
        parser_->body_limit(limits_.maxBodyBytes);
        const std::string expect = request_.Header("Expect");
        // Twelve is the length of "100-continue"; the match ignores case.
        if (expect.size() == 12 && strncasecmp(expect.c_str(), "100-continue", 12) == 0) {
            stream_.expires_after(Seconds(limits_.writeTimeoutSeconds));
            net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                             [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (ec) {
                                     return self->Close();
                                 }
                                 self->ReadBody();
                             });
            return;
        }
        ReadBody();
    }

    // The body must keep coming: within each window at least the minimum
    // rate's worth of it (or all that is left) arrives, or the connection is
    // closed. A window met starts the next one at once.
    // The window's end cancels the read rather than closing the socket, so
    // that a slow sender still gets an answer saying why.
    void ReadBody() {
        windowBytes_ = 0;
        // The stream's own deadline is off while the body is read; bodyTimer_ alone times it.
        stream_.expires_never();
        // With no minimum rate, the window is a fixed 600 seconds, an overall bound on the body.
        bodyTimer_.expires_after(limits_.minBodyBytesPerSecond == 0
                                     ? Seconds(600)
                                     : Seconds(limits_.bodyRateWindowSeconds));
        bodyTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) {
                // The flag is set before the cancel, so OnBody, running after the aborted read,
                // answers 408 instead of closing silently.
                self->bodyTooSlow_ = true;
                beast::error_code ignored;
                self->stream_.socket().cancel(ignored);
            }
        });
        ReadSomeBody();
    }

    void ReadSomeBody() {
        http::async_read_some(stream_, buffer_, *parser_,
                              [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                  self->OnBody(ec, n);
                              });
    }

    void OnBody(beast::error_code ec, std::size_t n) {
        if (bodyTooSlow_) {
            return Refuse(PlainAnswer(
                408, "The body came too slowly (under " +
                         std::to_string(limits_.minBodyBytesPerSecond) + " bytes a second over " +
                         std::to_string(limits_.bodyRateWindowSeconds) + " seconds)."));
        }
        // A real error stops this window's timer. operation_aborted comes from the timer's own
        // cancel and needs nothing more.
        if (ec && ec != net::error::operation_aborted) {
            bodyTimer_.cancel();
        }
        if (ec == http::error::body_limit) {
            return Refuse(PlainAnswer(413, "The log is larger than the limit."));
        }
        if (IsParseError(ec)) {
            return Refuse(PlainAnswer(400, "The robot could not read this request's body."));
        }
        if (ec) {
            return Close();
        }
        if (parser_->is_done()) {
            bodyTimer_.cancel();
            return Dispatch();
        }
        // Example: a minimum of 100 bytes a second over a 10-second window needs 1000 bytes; with
        // only 300 left to send, 300 is enough to start the next window.
        windowBytes_ += n;
        std::uint64_t needed = static_cast<std::uint64_t>(limits_.minBodyBytesPerSecond) *
                               static_cast<std::uint64_t>(limits_.bodyRateWindowSeconds);
        if (const auto remaining = parser_->content_length_remaining()) {
            needed = std::min<std::uint64_t>(needed, *remaining);
        }
        if (windowBytes_ >= needed) {
            // ReadBody resets the window's count and re-arms the timer, which replaces the pending
            // wait.
            return ReadBody();
        }
        ReadSomeBody();
    }

    void Dispatch() {
        // However long the answer takes (a check), the client waits for it.
        stream_.expires_never();
        // The body moves into the request, and the request moves into the handler's task; the
        // session keeps no copy.
        request_.body = std::move(parser_->get().body());
        net::post(state_.handlers,
                  [self = shared_from_this(), request = std::move(request_)]() mutable {
                      // The handler may reply from any thread, so the answer is posted back to the
                      // stream's executor and Write runs on the session's strand.
                      auto reply = [self](HttpResponse response) {
                          net::post(self->stream_.get_executor(),
                                    [self, response = std::move(response)]() mutable {
                                        self->Write(std::move(response));
                                    });
                      };
                      try {
                          self->state_.site.Handle(std::move(request), reply);
                      } catch (const std::exception&) {
                          reply(PlainAnswer(500, "The robot could not answer."));
                      }
                  });
    }

    // An answer before the body was read: the connection closes after it
    // unless the request had no body at all.
    void Refuse(HttpResponse response) {
        // Keep-alive survives only when the parser finished the whole message; otherwise unread
        // body bytes would be read as the next request.
        if (!parser_ || !parser_->is_header_done() || !parser_->is_done()) {
            response.close = true;
        }
        Write(std::move(response));
    }

    void Write(HttpResponse answer) {
        status_ = answer.status;
        // Once an answer asks to close, keep-alive stays off for the rest of the connection.
        keepAlive_ = keepAlive_ && !answer.close;
        // The response is held by the session because async_write reads from it until it
        // completes.
        response_ = std::make_shared<http::response<http::string_body>>();
        http::response<http::string_body>& response = *response_;
        // An HTTP/1.0 request gets a 1.0 answer; anything else gets 1.1.
        response.version(version_ == 10 ? 10 : 11);
        response.result(static_cast<unsigned>(answer.status));
        if (!answer.contentType.empty()) {
            response.set(http::field::content_type, answer.contentType);
        }
        for (const auto& [name, value] : answer.headers) {
            response.set(name, value);
        }
        response.body() = std::move(answer.body);
        response.keep_alive(keepAlive_);
        // prepare_payload sets Content-Length from the body before HEAD clears it, so a HEAD
        // answer carries the page's length.
        response.prepare_payload();
        if (head_) {
            response.body().clear(); // the length stays that of the page
        }
        stream_.expires_after(Seconds(limits_.writeTimeoutSeconds));
        http::async_write(stream_, response,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->OnWritten(ec);
                          });
    }

    void OnWritten(beast::error_code ec) {
        // Each answered request gives one log line, whether or not the write succeeded; a method
        // or path that was never read logs as "-".
        LogLine(method_.empty() ? "-" : method_, path_.empty() ? "-" : path_, status_);
        if (!requestAddress_.empty()) {
            // The per-request count is released at each answer, so a kept-alive proxy connection
            // does not hold it through idle time.
            state_.Release(requestAddress_);
            requestAddress_.clear();
        }
        response_.reset();
        if (ec) {
            return Close();
        }
        if (!keepAlive_) {
            return Drain();
        }
        // The answered request's flags are cleared before the next one is read.
        head_ = false;
        overCap_ = false;
        ReadHead(false);
    }

    void LogLine(const std::string& method, const std::string& path, int status) {
        // -1 stands for no start time recorded.
        const double milliseconds = requestStart_
                                        ? std::chrono::duration<double, std::milli>(
                                              std::chrono::steady_clock::now() - *requestStart_)
                                              .count()
                                        : -1;
        WriteRequestLog(RequestLogLine(std::chrono::system_clock::now(), client_, method, path,
                                       status, milliseconds));
    }

    // Closes for sending, then reads and drops what the client still sends
    // for a moment, so that its unsent body does not reset the connection
    // before it has read the answer.
    void Drain() {
        beast::error_code ignored;
        // Only the sending half is shut, so the client sees the end of the answer while its
        // remaining body is still read.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // The drain lasts at most two seconds or kMaxDrainBytes, whichever comes first.
        stream_.expires_after(Seconds(2));
        DrainSome();
    }

    void DrainSome() {
        stream_.async_read_some(net::buffer(drain_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kMaxDrainBytes) {
                                        return self->Close();
                                    }
                                    self->DrainSome();
                                });
    }

    // Closing the socket fails any pending operation; when the last handler holding the session
    // returns, the destructor releases its counts.
    void Close() {
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

    EventServer::State& state_;
    const ServerLimits& limits_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    net::steady_timer bodyTimer_;
    bool bodyTooSlow_ = false;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<http::response<http::string_body>> response_;
    HttpRequest request_;
    std::string peer_;
    std::string client_;
    std::string method_; // of the request now served, for its log line
    std::string path_;
    std::string requestAddress_; // counted for this request (through the proxy)
    bool fromProxy_ = false;
    bool peerCounted_ = false;
    bool overCap_ = false;
    bool keepAlive_ = false;
    bool head_ = false;
    unsigned version_ = 11;
    int status_ = 0;
    std::uint64_t windowBytes_ = 0;
    std::size_t drained_ = 0;
    std::array<char, 8192> drain_{};
    std::optional<std::chrono::steady_clock::time_point> requestStart_;
};

} // namespace

void EventServer::State::Accept() {
    // Each connection gets its own strand, so its handlers never run at once, even with several
    // I/O threads.
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        // An abort or a closed acceptor means the server is stopping, so Accept is not re-armed.
        if (ec == net::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (ec) {
            // Out of files (or another passing fault): wait a moment rather
            // than spin on a listening socket that stays readable.
            acceptPause.expires_after(std::chrono::milliseconds(100));
            acceptPause.async_wait([this](beast::error_code) { Accept(); });
            return;
        }
        beast::error_code endpointError;
        const tcp::endpoint peer = socket.remote_endpoint(endpointError);
        // A peer already gone leaves no address to count; the socket is dropped and accepting goes
        // on.
        if (endpointError) {
            Accept();
            return;
        }
        if (!OpenConnection()) {
            beast::error_code ignored;
            // One non-blocking write of the 503: whatever does not fit is lost rather than waited
            // for.
            socket.non_blocking(true, ignored);
            socket.write_some(net::buffer(TooManyConnections()), ignored);
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        } else {
            std::make_shared<Session>(*this, std::move(socket), AddressText(peer))->Start();
        }
        // Re-armed after every outcome, so one accept is pending at a time.
        Accept();
    });
}

EventServer::EventServer(ServerLimits limits, HttpSite& site)
    : state_(std::make_shared<State>(std::move(limits), site)) {}

EventServer::~EventServer() {
    Stop();
}

int EventServer::Listen(const std::string& host, int port, std::string& error) {
    beast::error_code ec;
    // A literal address is used as it is; otherwise the name is resolved and the first result is
    // taken.
    net::ip::address address = net::ip::make_address(host, ec);
    if (ec) {
        tcp::resolver resolver(state_->ioc);
        const auto found = resolver.resolve(host, std::to_string(port), ec);
        if (ec || found.empty()) {
            error = "cannot find the address " + host;
            return 0;
        }
        address = found.begin()->endpoint().address();
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        // reuse_address lets a restart bind while old connections on the port still linger.
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = ec.message();
        beast::error_code ignored;
        acceptor.close(ignored);
        return 0;
    }
    // Port 0 asks the system for a free port; the port actually bound is returned, and 0 means
    // failure with error set.
    return acceptor.local_endpoint().port();
}

void EventServer::Run() {
    State& state = *state_;
    // SIGINT or SIGTERM stops the loop through Stop.
    state.signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) {
            Stop();
        }
    });
    state.Accept();
    std::vector<std::thread> threads;
    // ioThreads - 1 extra threads run the loop beside the calling thread; a value of 1 or less
    // runs it on the caller alone.
    for (int i = 1; i < state.limits.ioThreads; ++i) {
        threads.emplace_back([&state] { state.ioc.run(); });
    }
    state.ioc.run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // After the loop stops, work already queued on the handler pool is waited for before Run
    // returns.
    state.handlers.join();
}

void EventServer::Stop() {
    // Stopping the loop ends every run() call; the state and its handler pool stay until the
    // server is destroyed.
    state_->ioc.stop();
}

} // namespace stats::robot::web
