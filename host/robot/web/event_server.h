// The robot's HTTP/1.1 server on Boost.Beast over Asio: a few threads run an
// event loop over every connection, so a connection that waits (half a
// request, an idle keep-alive, a slow body) holds a socket and a buffer,
// never a thread; the site's handlers run on a pool of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/robot/web/http_message.h"

namespace stats::robot::web {

struct ServerLimits {
    std::size_t maxBodyBytes = 2 * 1024 * 1024 + 64 * 1024;
    std::size_t maxHeaderBytes = 32 * 1024;
    int headerTimeoutSeconds = 10;
    std::size_t minBodyBytesPerSecond = 1024; // 0: no minimum
    int bodyRateWindowSeconds = 10;
    int idleTimeoutSeconds = 5;
    int writeTimeoutSeconds = 30;
    int maxConnectionsPerAddress = 32;
    int maxConnections = 4096;
    std::vector<std::string> trustedProxies;
    int ioThreads = 2;
    int handlerThreads = 4;
};

class EventServer {
  public:
    EventServer(ServerLimits limits, HttpSite& site);
    ~EventServer();

    // Binds and listens (SO_REUSEADDR, never SO_REUSEPORT); the port bound,
    // or 0 with the reason in `error`.
    int Listen(const std::string& host, int port, std::string& error);

    // Serves until Stop, SIGINT or SIGTERM.
    void Run();
    void Stop();

    struct State; // the event loop, the handlers' pool, the connections' counts

  private:
    std::shared_ptr<State> state_;
};

} // namespace stats::robot::web
