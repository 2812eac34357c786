// `stats-robot serve`: the robot's web server over the same store as the
// command line.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace stats::robot::web {

struct ServeOptions {
    std::string storePath = "velmora.sqlite";
    std::string host = "127.0.0.1";
    int port = 8080;            // 0: any free port, named on standard error
    std::string adminTokenFile; // empty: no admin address
    std::string rulesFile;      // empty: the contest's defaults
    std::size_t maxLogBytes = 2 * 1024 * 1024;
    // Peers whose X-Forwarded-For names the client (a reverse proxy).
    std::vector<std::string> trustedProxies;
    // A request's line and headers must all arrive within this.
    int headerTimeoutSeconds = 10;
    // A body must keep coming at this rate, measured over each window.
    std::size_t minBodyBytesPerSecond = 1024;
    int bodyRateWindowSeconds = 10;
    // A keep-alive connection with no request begun is closed after this.
    int idleTimeoutSeconds = 5;
    // Open connections from one client address; beyond it 503 + Retry-After.
    int maxConnectionsPerAddress = 32;
    // Open connections in all; beyond it 503 at once.
    int maxConnections = 4096;
};

// The text of `serve --help`: every option with its default.
std::string ServeUsage();

// "ADDRESS:PORT" ("[::1]:8080" for IPv6); false when it is not one.
bool ParseListenAddress(const std::string& text, std::string& host, int& port);

// The serve command's own options after the store's (ServeUsage names
// them). False, with the reason on `errors`, for anything else.
bool ParseServeArguments(const std::vector<std::string>& arguments, ServeOptions& options,
                         std::ostream& errors);

// Serves until SIGINT or SIGTERM. Writes "serving http://HOST:PORT/" on
// standard error once it listens, then one line a request. 0 after a stop
// asked for, 1 when it cannot start (store, token file, rules, an address
// that is not this machine's or a port another process holds).
int Serve(const ServeOptions& options);

// The whole subcommand: the arguments after "serve"; 1 for wrong options,
// 0 after --help.
int ServeCommand(const std::string& storePath, const std::vector<std::string>& arguments);

} // namespace stats::robot::web
