// zentad: a WBEM server (CIM-XML over HTTP) in front of the CMPI providers
// of a ZENTA host. The providers run in worker processes; this process only
// speaks HTTP, so a provider that crashes or hangs costs one request.
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "ServeOptionsCli.h"
#include "ServedDirectory.h"
#include "Server.h"
#include "Users.h"
#include "Worker.h"
#include "WorkerPool.h"
#include "ZentaVersion.h"

namespace {

const int kFailure = 1;
const int kUsageError = 2;

const char kFooter[] =
    "Clients reach the namespace at http://HOST:PORT/NAMESPACE, e.g.\n"
    "  wbemcli ei 'http://user:password@localhost:5988/root/cimv2:ZENTA_Process'\n"
    "Users are checked with HTTP Basic against --users FILE (lines NAME:HASH that\n"
    "`zentad passwd FILE USER` writes). --no-auth is accepted only when every\n"
    "--listen address is a loopback address. SIGTERM or SIGINT stop the server once\n"
    "the requests in progress are answered.";

// The server's own log: one line per event, to stderr or a file.
class TLog {
public:
    TLog(int level, const std::string& file) : fLevel(level) {
        if (!file.empty()) fFile = std::fopen(file.c_str(), "a");
        if (!file.empty() && fFile == nullptr) throw std::runtime_error(file + ": cannot open the log file");
    }
    ~TLog() {
        if (fFile != nullptr) std::fclose(fFile);
    }

    void operator()(int level, const std::string& line) {
        if (level > fLevel) return;
        static const char* const kNames[] = {"error", "warning", "info", "info", "debug"};
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        struct tm local;
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", localtime_r(&now, &local));
        std::lock_guard<std::mutex> lock(fMutex);
        FILE* out = fFile != nullptr ? fFile : stderr;
        std::fprintf(out, "%s zentad %s: %s\n", stamp, kNames[level < 0 ? 0 : level > 4 ? 4 : level], line.c_str());
        std::fflush(out);
    }

private:
    int fLevel;
    FILE* fFile = nullptr;
    std::mutex fMutex;
};

// A password from stdin, without echo when stdin is a terminal.
std::string ReadPassword() {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    struct termios saved;
    if (terminal) {
        std::fprintf(stderr, "password: ");
        tcgetattr(STDIN_FILENO, &saved);
        struct termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

int Passwd(const std::string& file, const std::string& user) {
    try {
        StorePassword(file, user, ReadPassword());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zentad passwd: %s\n", failure.what());
        return kFailure;
    }
}

struct TDaemonOptions {
    TServeOptions serve;
    TServerOptions server;
    TPoolOptions pool;
    std::string usersFile;
    bool noAuth = false;
    long recycleMegabytes = 0;
};

// Checks the security settings; "" when they hold.
std::string SecurityProblem(const TDaemonOptions& options) {
    if (options.server.tlsCertificate.empty() != options.server.tlsKey.empty()) {
        return "--tls-cert and --tls-key go together";
    }
    if (options.noAuth) {
        for (const std::string& listen : options.server.listen) {
            std::string address;
            unsigned short port = 0;
            if (!SplitListenAddress(listen, address, port)) return "--listen " + listen + ": not ADDR:PORT";
            if (!IsLoopbackAddress(address)) {
                return "--no-auth is refused: " + listen + " is not a loopback address (give --users FILE)";
            }
        }
        return std::string();
    }
    if (options.usersFile.empty()) return "authentication is required: give --users FILE (or --no-auth on loopback)";
    return std::string();
}

int Serve(TDaemonOptions& options) {
    const std::string problem = SecurityProblem(options);
    if (!problem.empty()) {
        std::fprintf(stderr, "zentad: %s\n", problem.c_str());
        return kUsageError;
    }
    try {
        TLog log(options.serve.logLevel < 0 ? 2 : options.serve.logLevel, options.serve.logFile);
        const TServerLog serverLog = [&log](int level, const std::string& line) { log(level, line); };
        options.server.requireAuth = !options.noAuth;
        if (!options.noAuth) {
            options.server.users = TUsers::Load(options.usersFile);
            if (options.server.users.IsEmpty()) throw std::runtime_error(options.usersFile + ": no users");
        }
        options.pool.recycleKilobytes = options.recycleMegabytes * 1024;
        TServedDirectory served(options.serve, [&serverLog](const std::string& line) { serverLog(1, line); });
        TWorkerPool pool(served.GetWorkerSetup(), options.pool,
                         [&serverLog](const std::string& line) { serverLog(2, line); });
        TServer server(options.server, pool, serverLog);
        for (const std::string& url : server.Bind()) {
            std::printf("zentad: listening on %s/%s\n", url.c_str(), options.serve.servedNamespace.c_str());
        }
        std::fflush(stdout);
        server.Run();
        pool.Stop();
        serverLog(2, "stopped");
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zentad: %s\n", failure.what());
        return kFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int child = RunChildProcessIfAsked(argc, argv);
    if (child >= 0) return child;
    std::signal(SIGPIPE, SIG_IGN);

    CLI::App app("zentad: a WBEM server (CIM-XML over HTTP) for the CMPI providers of a ZENTA host", "zentad");
    app.set_version_flag("--version", "zentad " ZENTA_VERSION);
    app.footer(kFooter);
    TDaemonOptions options;
    const unsigned cpus = std::thread::hardware_concurrency();
    options.pool.workers = cpus == 0 ? 1 : (cpus > 8 ? 8 : cpus);
    AddServeOptions(app, options.serve, "2");
    app.add_option_function<std::vector<std::string> >(
           "--listen",
           [&](const std::vector<std::string>& addresses) { options.server.listen = addresses; },
           "listen on ADDR:PORT (repeatable; default 127.0.0.1:5988; port 0 picks a free one)")
        ->type_name("ADDR:PORT");
    app.add_option("--namespace", options.serve.servedNamespace, "the namespace served (default root/cimv2)")
        ->type_name("NS");
    app.add_option("--users", options.usersFile, "check HTTP Basic credentials against FILE")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_flag("--no-auth", options.noAuth, "serve without authentication (loopback addresses only)");
    app.add_option("--tls-cert", options.server.tlsCertificate, "serve HTTPS with the certificate (chain) of F")
        ->check(CLI::ExistingFile)
        ->type_name("F");
    app.add_option("--tls-key", options.server.tlsKey, "the private key of --tls-cert")
        ->check(CLI::ExistingFile)
        ->type_name("F");
    app.add_option("--workers", options.pool.workers, "worker processes answering requests in parallel (default: CPUs, at most 8)")
        ->check(CLI::Range(1, 64))
        ->type_name("N");
    app.add_option("--queue", options.pool.queueLimit, "requests that may wait for a worker before 503 (default 64)")
        ->check(CLI::Range(1, 100000))
        ->type_name("N");
    app.add_option("--recycle-requests", options.pool.recycleRequests, "replace a worker after N requests (0: never; default 10000)")
        ->type_name("N");
    app.add_option("--recycle-memory", options.recycleMegabytes, "replace a worker whose memory grew by more than M MB (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("M");
    app.add_option("--request-timeout", options.server.requestTimeoutSeconds, "give up on a provider after S seconds (default 120)")
        ->check(CLI::PositiveNumber)
        ->type_name("S");
    app.add_option("--max-request-bytes", options.server.maxBodyBytes, "largest request body (default 4 MiB)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    app.add_option("--max-connections", options.server.maxConnections, "open connections at most (default 256)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    app.add_option("--shutdown-grace", options.server.shutdownGraceSeconds,
                   "on SIGTERM, wait up to S seconds for the answers in progress (default 30)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("S");

    std::string passwdFile;
    std::string passwdUser;
    CLI::App* passwd = app.add_subcommand("passwd", "read a password from stdin and store its hash for USER in FILE");
    passwd->add_option("FILE", passwdFile, "users file")->required();
    passwd->add_option("USER", passwdUser, "user name")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : kUsageError;
    }
    if (passwd->parsed()) return Passwd(passwdFile, passwdUser);
    ApplyServeEnvironment(options.serve);
    return Serve(options);
}
