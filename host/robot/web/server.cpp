/*
 * Turns the serve subcommand's arguments into ServeOptions, then into the site's options and the
 * event server's limits, and runs the server over the store. ServeCommand answers --help first,
 * then parses; a parse failure ends as one line on standard error. Serve reads the admin token and
 * the rules, opens the store, ignores SIGPIPE, fits the connection cap to the open-file limit,
 * listens, and runs until the loop returns. The RobotSite is declared before the EventServer, so
 * the server is destroyed first, and StopChecks runs before either goes.
 */
#include "host/robot/web/server.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/robot/check/rules_file.h"
#include "host/robot/web/admin_token.h"
#include "host/robot/web/client_address.h"
#include "host/robot/web/event_server.h"
#include "host/robot/web/robot_site.h"

namespace stats::robot::web {
namespace {

// At most five digits and digits only, so std::stoi cannot overflow and no sign or space gets
// through; "70000" passes the digit test and fails the range test, yet `port` has already been
// written. "0" is accepted: any free port.
bool ReadPort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::stoi(text);
    return port <= 65535;
}

// The whole file as bytes; false only when it cannot be opened, and `text` is then left as it was.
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

// Raises the limit of open files to what the connection cap needs (each
// connection is one); a lower hard limit lowers the cap, said once.
int ConnectionsTheFilesAllow(int wanted) {
    // Counted on top of the connections when the soft limit is sized.
    constexpr int kOtherFiles = 64; // the store, its journal, standard streams, the loop
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return wanted;
    }
    // With the default cap of 4096 this is 4160 descriptors.
    const rlim_t needed = static_cast<rlim_t>(wanted) + kOtherFiles;
    if (files.rlim_cur < needed) {
        // The soft limit rises to what is needed, but never above a finite hard limit.
        files.rlim_cur =
            files.rlim_max == RLIM_INFINITY ? needed : std::min(needed, files.rlim_max);
        // The result of setrlimit is not checked; the limit read back afterwards is what decides.
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur >= needed) {
        return wanted;
    }
    // A soft limit of 1024 gives 960 connections; at 64 or fewer the cap is still one connection.
    const int allowed = std::max(1, static_cast<int>(files.rlim_cur) - kOtherFiles);
    std::cerr << "stats-robot: only " << files.rlim_cur << " open files allowed: at most "
              << allowed << " connections (raise LimitNOFILE or ulimit -n)" << std::endl;
    return allowed;
}

} // namespace

// The last colon splits, so an IPv6 address keeps its own colons: "[::1]:8080" gives host "::1"
// and port 8080, and "::1:8080" without brackets gives the same. ":8080" and "[]:80" are refused
// because the host would be empty.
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
    // The defaults in the help come from a default-built ServeOptions, so the text follows them
    // when they change.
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

// Options come in pairs and parsing stops at the first error. A repeated option overwrites its
// earlier value; only --trusted-proxy collects its values.
bool ParseServeArguments(const std::vector<std::string>& arguments, ServeOptions& options,
                         std::ostream& errors) {
    // A whole number in [low, high], or false with the reason on `errors`.
    const auto number = [&errors](const std::string& option, const std::string& value,
                                  long long low, long long high, long long& out) {
        // Twelve digits at most keep std::stoll within range before the bounds are compared. For
        // example, "0" for --header-timeout fails the lower bound of 1.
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
        static const char* const kOptions[] = {"--listen",         "--admin-token-file",
                                               "--rules",          "--trusted-proxy",
                                               "--max-log-bytes",  "--header-timeout",
                                               "--min-body-rate",  "--body-rate-window",
                                               "--idle-timeout",   "--max-connections-per-address",
                                               "--max-connections"};
        // A word outside the list is called an unknown option when it begins with '-', and
        // otherwise an unexpected argument.
        if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions)) {
            errors << "serve: "
                   << (option.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ")
                   << option << "\n";
            return false;
        }
        // An empty value counts as a missing one.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            errors << "serve: " << option << " needs a value\n";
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
            // The cap here is 1 GiB.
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
            // Zero is allowed here, unlike the other numbers.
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
    site.storePath = options.storePath;
    // When the file yields no token, reading it again tells an unreadable file apart from one that
    // has no token in it.
    if (!options.adminTokenFile.empty()) {
        site.adminToken = ReadAdminToken(options.adminTokenFile);
        if (!site.adminToken) {
            std::string text;
            std::cerr << "stats-robot: " << options.adminTokenFile << ": "
                      << (ReadFile(options.adminTokenFile, text)
                              ? std::string("no admin token in it")
                              : "cannot read it: " + std::string(std::strerror(errno)))
                      << "\n";
            return 1;
        }
    } else {
        std::cerr << "stats-robot: warning: no --admin-token-file: nobody can run the check "
                     "from the web (POST /admin/check answers 401)\n";
    }
    // Without a rules file, the default-built CheckRules in `site` stay.
    if (!options.rulesFile.empty()) {
        std::string text;
        if (!ReadFile(options.rulesFile, text)) {
            std::cerr << "stats-robot: " << options.rulesFile
                      << ": cannot read the rules file: " << std::strerror(errno) << "\n";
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
    // Opening the store inside the try means a store error ends the command with 1 instead of an
    // exception.
    try {
        bool created = false;
        store = LogStore::Open(options.storePath, &created);
        if (created) {
            std::cerr << "stats-robot: created the store " << options.storePath << "\n";
        }
    } catch (const StoreError& error) {
        std::cerr << "stats-robot: " << error.what() << "\n";
        return 1;
    }
    // Ignored, so that a write to a peer that has closed its end returns an error instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);

    ServerLimits limits;
    // The body cap is derived from the site's log limit, so the server can refuse a body that is
    // too long before the site reads it.
    limits.maxBodyBytes = MaxBodyBytes(site.limits);
    limits.headerTimeoutSeconds = options.headerTimeoutSeconds;
    limits.minBodyBytesPerSecond = options.minBodyBytesPerSecond;
    limits.bodyRateWindowSeconds = options.bodyRateWindowSeconds;
    limits.idleTimeoutSeconds = options.idleTimeoutSeconds;
    limits.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    // This may lower the cap below what was asked for and report it on standard error.
    limits.maxConnections = ConnectionsTheFilesAllow(options.maxConnections);
    limits.trustedProxies = options.trustedProxies;

    // The store and the site options are moved into the site and are not used here again.
    RobotSite robotSite(std::move(*store), std::move(site));
    EventServer server(limits, robotSite);
    std::string error;
    // Listen returns the bound port, or 0 on failure; when port 0 was asked for, the actual port
    // is the one printed.
    const int port = server.Listen(options.host, options.port, error);
    if (port == 0) {
        std::cerr << "stats-robot: cannot listen on " << options.host << ":" << options.port << ": "
                  << error << "\n";
        return 1;
    }
    // A colon in the host means IPv6, which the URL needs in brackets.
    const bool ipv6 = options.host.find(':') != std::string::npos;
    std::cerr << "stats-robot: serving http://" << (ipv6 ? "[" : "") << options.host
              << (ipv6 ? "]" : "") << ":" << port << "/ (store " << options.storePath << ")"
              << std::endl;
    server.Run();
    // The check under way ends before the server's connections go.
    robotSite.StopChecks();
    return 0;
}

int ServeCommand(const std::string& storePath, const std::vector<std::string>& arguments) {
    ServeOptions options;
    options.storePath = storePath;
    // --help or -h anywhere wins before any parsing, even in the place of an option's value:
    // "--rules --help" prints the help.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << ServeUsage();
            return 0;
        }
    }
    std::ostringstream errors;
    if (!ParseServeArguments(arguments, options, errors)) {
        // One line: the option and the reason.
        std::string error = errors.str();
        // The parser writes one line ending in a newline; stripping it lets the hint follow on the
        // same line.
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        std::cerr << "stats-robot: " << error << " (see stats-robot serve --help)\n";
        return 1;
    }
    return Serve(options);
}

} // namespace stats::robot::web
