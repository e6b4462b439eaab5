#include "support/pg_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace orb::test {

namespace fs = std::filesystem;

namespace {

// The user the server runs as when the tests run as root (nobody).
constexpr uid_t server_uid = 65534;

// The newest installed server's binaries ("" when none).
std::string server_bin() {
    std::string best;
    int best_version = -1;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "postgres")) continue;
        const int v = std::atoi(e.path().filename().c_str());
        if (v > best_version) best_version = v, best = bin.string();
    }
    return best;
}

// Runs argv (as the server's user when root), output to log; its exit code.
int run_as_server_user(const std::vector<std::string>& argv, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        if (geteuid() == 0 && (setgid(server_uid) != 0 || setuid(server_uid) != 0)) _exit(125);
        std::vector<char*> a;
        for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execv(a[0], a.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder the server's user owns.
bool give_to_server_user(const std::string& path) {
    return geteuid() != 0 || ::chown(path.c_str(), server_uid, server_uid) == 0;
}

std::string tail_of(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    std::string t = s.str();
    return t.size() > 600 ? t.substr(t.size() - 600) : t;
}

// The cluster every test copies: made once, under a lock, as a temporary
// folder renamed into place.
std::string template_cluster(const std::string& bin, std::string* why) {
    const std::string base =
        (fs::temp_directory_path() /
         ("orb-pg-template-" + fs::path(bin).parent_path().filename().string()))
            .string();
    const std::string data = base + "/data";
    if (fs::exists(data + "/PG_VERSION")) return data;
    const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        *why = "nie można zablokować " + base + ".lock";
        if (lock >= 0) ::close(lock);
        return {};
    }
    std::string out;
    if (fs::exists(data + "/PG_VERSION")) {
        out = data;
    } else {
        std::error_code ec;
        fs::remove_all(base, ec);
        fs::create_directories(base, ec);
        const std::string building = base + "/building";
        if (give_to_server_user(base)) {
            const std::string log = base + "/initdb.log";
            const int rc = run_as_server_user({bin + "/initdb", "-D", building, "-U", "orb",
                                               "--auth=trust", "-E", "UTF8", "--locale=C", "-N"},
                                              log);
            if (rc == 0 && ::rename(building.c_str(), data.c_str()) == 0)
                out = data;
            else
                *why = "initdb nie powiodło się: " + tail_of(log);
        } else {
            *why = "nie można oddać folderu " + base + " użytkownikowi serwera";
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return out;
}

int free_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

}  // namespace

pg_server::pg_server() {
    const std::string bin = server_bin();
    if (bin.empty()) {
        why_ = "brak programów serwera PostgreSQL (/usr/lib/postgresql/*/bin)";
        return;
    }
    const std::string tmpl = template_cluster(bin, &why_);
    if (tmpl.empty()) return;
    char pattern[] = "/tmp/orb-pg-XXXXXX";
    if (!::mkdtemp(pattern) || !give_to_server_user(pattern)) {
        why_ = "nie można utworzyć folderu serwera";
        return;
    }
    ::chmod(pattern, 0755);
    dir_ = pattern;
    if (run_as_server_user({"/bin/cp", "-a", tmpl, dir_ + "/data"}, dir_ + "/copy.log") != 0) {
        why_ = "nie można skopiować klastra: " + tail_of(dir_ + "/copy.log");
        return;
    }
    port_ = free_port();
    if (!start()) return;
}

bool pg_server::start() {
    const std::string bin = server_bin();
    const std::string log = dir_ + "/server.log";
    const std::string port = std::to_string(port_);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        if (geteuid() == 0 && (setgid(server_uid) != 0 || setuid(server_uid) != 0)) _exit(125);
        // A test process that dies takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGQUIT);
        const std::string postgres = bin + "/postgres";
        execl(postgres.c_str(), postgres.c_str(), "-D", (dir_ + "/data").c_str(), "-k",
              dir_.c_str(), "-p", port.c_str(), "-c", "listen_addresses=127.0.0.1", "-c",
              "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off", "-c",
              "max_connections=60", "-c", "shared_buffers=32MB", nullptr);
        _exit(127);
    }
    if (pid < 0) {
        why_ = "fork nie powiódł się";
        return false;
    }
    pid_ = pid;
    const std::string info = conninfo();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (PQping(info.c_str()) == PQPING_OK) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "serwer PostgreSQL nie wystartował: " + tail_of(log);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    stop();
    why_ = "serwer PostgreSQL nie odpowiada: " + tail_of(log);
    return false;
}

void pg_server::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGINT);  // fast shutdown: sessions are ended
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

bool pg_server::restart() {
    stop();
    return start();
}

pg_server::~pg_server() {
    stop();
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

std::string pg_server::conninfo(const std::string& schema) const {
    std::string s = "host=127.0.0.1 port=" + std::to_string(port_) + " user=orb dbname=postgres";
    if (!schema.empty()) s += " options='-csearch_path=" + schema + "'";
    return s;
}

pg_server& pg_server::shared() {
    static pg_server server;
    return server;
}

std::string fresh_pg_schema(std::string* why_not) {
    pg_server& s = pg_server::shared();
    if (!s.available()) {
        *why_not = s.why_not();
        return {};
    }
    static std::atomic<int> counter{0};
    const std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    PGconn* c = PQconnectdb(s.conninfo().c_str());
    PGresult* r = PQexec(c, ("CREATE SCHEMA " + schema).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) *why_not = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return ok ? s.conninfo(schema) : std::string();
}

}  // namespace orb::test
