#include "host/robot/web/server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "host/robot/check/rules_file.h"
#include "host/robot/web/admin_token.h"
#include "host/robot/web/client_address.h"
#include "host/robot/web/robot_site.h"

namespace stats::robot::web {
namespace {

bool ReadPort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::stoi(text);
    return port <= 65535;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

// Waits for SIGINT or SIGTERM on a thread of its own and stops the server:
// the signals are blocked everywhere else, so no handler runs amid a request.
class StopOnSignal {
  public:
    explicit StopOnSignal(httplib::Server& server) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        waiter_ = std::thread([this, &server] {
            int signal = 0;
            sigwait(&signals_, &signal);
            server.stop();
        });
    }
    ~StopOnSignal() {
        // Wakes the waiter when the server ended by itself.
        pthread_kill(waiter_.native_handle(), SIGUSR1);
        waiter_.join();
    }

  private:
    sigset_t signals_{};
    std::thread waiter_;
};

} // namespace

bool ParseListenAddress(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return !host.empty() && ReadPort(text.substr(colon + 1), port);
}

std::string ServeUsage() {
    const ServeOptions d;
    const auto n = [](auto value) { return std::to_string(value); };
    return "usage: stats-robot [--store FILE] serve [OPTION VALUE]...\n"
           "  --listen ADDRESS:PORT          where to listen (" +
           d.host + ":" + n(d.port) +
           "; port 0: any free one)\n"
           "  --admin-token-file FILE        the committee's token for POST /admin/check "
           "(none: 401)\n"
           "  --rules FILE                   the contest's rules (its defaults)\n"
           "  --max-log-bytes N              the largest log taken (" +
           n(d.maxLogBytes) +
           ")\n"
           "  --trusted-proxy ADDRESS        a reverse proxy whose X-Forwarded-For names the\n"
           "                                 client for the per-address cap and the request "
           "log;\n"
           "                                 repeat it for several (none)\n"
           "  --header-timeout SECONDS       a request's line and headers must arrive within "
           "it (" +
           n(d.headerTimeoutSeconds) +
           ")\n"
           "  --min-body-rate BYTES          a body must come at this many bytes a second or "
           "more,\n"
           "                                 over each window of --body-rate-window (" +
           n(d.minBodyBytesPerSecond) +
           ")\n"
           "  --body-rate-window SECONDS     (" +
           n(d.bodyRateWindowSeconds) +
           ")\n"
           "  --idle-timeout SECONDS         a keep-alive connection between requests is "
           "closed\n"
           "                                 after it (" +
           n(d.idleTimeoutSeconds) +
           ")\n"
           "  --max-connections-per-address N  open connections from one client; beyond it "
           "503\n"
           "                                 with Retry-After (" +
           n(d.maxConnectionsPerAddress) +
           ")\n"
           "  --max-connections N            open connections in all; beyond it 503 (" +
           n(d.maxConnections) + ")\n";
}

bool ParseServeArguments(const std::vector<std::string>& arguments, ServeOptions& options,
                         std::ostream& errors) {
    // A whole number in [low, high], or false with the reason on `errors`.
    const auto number = [&errors](const std::string& option, const std::string& value,
                                  long long low, long long high, long long& out) {
        if (value.empty() || value.size() > 12 ||
            value.find_first_not_of("0123456789") != std::string::npos || std::stoll(value) < low ||
            std::stoll(value) > high) {
            errors << "serve: " << option << " wants a number from " << low << " to " << high
                   << ", not " << value << "\n";
            return false;
        }
        out = std::stoll(value);
        return true;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (!hasValue) {
            errors << "serve: unknown option or missing value: " << option << "\n";
            return false;
        }
        const std::string& value = arguments[++i];
        long long n = 0;
        if (option == "--listen") {
            if (!ParseListenAddress(value, options.host, options.port)) {
                errors << "serve: --listen wants ADDRESS:PORT, not " << value << "\n";
                return false;
            }
        } else if (option == "--admin-token-file") {
            options.adminTokenFile = value;
        } else if (option == "--rules") {
            options.rulesFile = value;
        } else if (option == "--trusted-proxy") {
            if (!IsIpAddress(value)) {
                errors << "serve: --trusted-proxy wants an IP address, not " << value << "\n";
                return false;
            }
            options.trustedProxies.push_back(value);
        } else if (option == "--max-log-bytes") {
            if (!number(option, value, 1, 1LL << 30, n)) {
                return false;
            }
            options.maxLogBytes = static_cast<std::size_t>(n);
        } else if (option == "--header-timeout") {
            if (!number(option, value, 1, 3600, n)) {
                return false;
            }
            options.headerTimeoutSeconds = static_cast<int>(n);
        } else if (option == "--min-body-rate") {
            if (!number(option, value, 0, 1LL << 30, n)) {
                return false;
            }
            options.minBodyBytesPerSecond = static_cast<std::size_t>(n);
        } else if (option == "--body-rate-window") {
            if (!number(option, value, 1, 3600, n)) {
                return false;
            }
            options.bodyRateWindowSeconds = static_cast<int>(n);
        } else if (option == "--idle-timeout") {
            if (!number(option, value, 1, 3600, n)) {
                return false;
            }
            options.idleTimeoutSeconds = static_cast<int>(n);
        } else if (option == "--max-connections-per-address") {
            if (!number(option, value, 1, 1000000, n)) {
                return false;
            }
            options.maxConnectionsPerAddress = static_cast<int>(n);
        } else if (option == "--max-connections") {
            if (!number(option, value, 1, 1000000, n)) {
                return false;
            }
            options.maxConnections = static_cast<int>(n);
        } else {
            errors << "serve: unknown option " << option << "\n";
            return false;
        }
    }
    return true;
}

int Serve(const ServeOptions& options) {
    SiteOptions site;
    site.limits.maxLogBytes = options.maxLogBytes;
    site.trustedProxies = options.trustedProxies;
    if (!options.adminTokenFile.empty()) {
        site.adminToken = ReadAdminToken(options.adminTokenFile);
        if (!site.adminToken) {
            std::cerr << "stats-robot: no admin token in " << options.adminTokenFile << "\n";
            return 1;
        }
    }
    if (!options.rulesFile.empty()) {
        std::string text;
        if (!ReadFile(options.rulesFile, text)) {
            std::cerr << "stats-robot: cannot read the rules file " << options.rulesFile << "\n";
            return 1;
        }
        try {
            site.rules = ParseRules(text);
        } catch (const RulesError& error) {
            std::cerr << "stats-robot: " << options.rulesFile << ": " << error.what() << "\n";
            return 1;
        }
    }
    std::optional<LogStore> store;
    try {
        store = LogStore::Open(options.storePath);
    } catch (const StoreError& error) {
        std::cerr << "stats-robot: " << error.what() << "\n";
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);

    RobotSite robotSite(std::move(*store), std::move(site));
    httplib::Server server;
    robotSite.Mount(server);
    // A client that stops sending mid-request holds a thread this long at most.
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    // SO_REUSEADDR only: the port is this process's alone, and a restart is
    // not held up by the old connections.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
        if (port < 0) {
            port = 0;
        }
    } else if (!server.bind_to_port(options.host, port)) {
        port = 0;
    }
    if (port == 0) {
        std::cerr << "stats-robot: cannot listen on " << options.host << ":" << options.port
                  << " (is another server on that port?)\n";
        return 1;
    }
    const bool ipv6 = options.host.find(':') != std::string::npos;
    std::cerr << "stats-robot: serving http://" << (ipv6 ? "[" : "") << options.host
              << (ipv6 ? "]" : "") << ":" << port << "/ (store " << options.storePath << ")"
              << std::endl;

    StopOnSignal stopper(server);
    const bool served = server.listen_after_bind();
    return served || !server.is_running() ? 0 : 1;
}

int ServeCommand(const std::string& storePath, const std::vector<std::string>& arguments) {
    ServeOptions options;
    options.storePath = storePath;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << ServeUsage();
            return 0;
        }
    }
    if (!ParseServeArguments(arguments, options, std::cerr)) {
        std::cerr << ServeUsage();
        return 1;
    }
    return Serve(options);
}

} // namespace stats::robot::web
