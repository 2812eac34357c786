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

bool ParseServeArguments(const std::vector<std::string>& arguments, ServeOptions& options,
                         std::ostream& errors) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (!hasValue) {
            errors << "serve: unknown option or missing value: " << option << "\n";
            return false;
        }
        const std::string& value = arguments[++i];
        if (option == "--listen") {
            if (!ParseListenAddress(value, options.host, options.port)) {
                errors << "serve: --listen wants ADDRESS:PORT, not " << value << "\n";
                return false;
            }
        } else if (option == "--admin-token-file") {
            options.adminTokenFile = value;
        } else if (option == "--rules") {
            options.rulesFile = value;
        } else if (option == "--max-log-bytes") {
            if (value.empty() || value.size() > 12 ||
                value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(value) == 0) {
                errors << "serve: --max-log-bytes wants a number of bytes, not " << value << "\n";
                return false;
            }
            options.maxLogBytes = static_cast<std::size_t>(std::stoll(value));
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
                  << "\n";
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
    if (!ParseServeArguments(arguments, options, std::cerr)) {
        std::cerr << "usage: stats-robot [--store FILE] serve [--listen ADDRESS:PORT] "
                     "[--admin-token-file FILE] [--rules FILE] [--max-log-bytes N]\n";
        return 1;
    }
    return Serve(options);
}

} // namespace stats::robot::web
