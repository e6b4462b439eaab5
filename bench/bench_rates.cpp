// A whole year's catch-up of the central bank's rate tables against a local
// web server, against curl's own command-line tool fetching the same list of
// addresses over one connection:
//   rates  download_tables from 1 January to 31 December of a generated year
//          (about 250 tables A of 35 positions and C of 13, on working days;
//          the days between them are tried and not found) into an empty
//          TAB_KUR, every table read and stored;
//   curl   one `curl` process given every address the catch-up requested, in
//          the same order, bodies thrown away.
// Both talk to the same python3 http.server (HTTP/1.1) on 127.0.0.1; each
// side runs three times, alternately, the best time of each counts. The
// last line is "rates: ratio X (goal <= 1.3)".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/dates.h"
#include "rates/nbp_download.h"
#include "shell/settings_groups.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "support/price_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace orb;
using clock_type = std::chrono::steady_clock;

constexpr int year = 2025;
constexpr int runs = 3;

std::string iso(const date_time& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

// Day of the week, 0 = Monday.
int weekday(const date_time& d) {
    return int((day_number(d) % 7 + 7 + 3) % 7);
}

std::string doc(char kind, int n, const date_time& d, int positions) {
    char num[32];
    std::snprintf(num, sizeof num, "%03d/%c/NBP/%d", n, kind, d.year);
    std::string s = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<tabela_kursow typ=\"";
    s += kind;
    s += "\" uid=\"x\">\n  <numer_tabeli>" + std::string(num) + "</numer_tabeli>\n";
    if (kind == 'C') s += "  <data_notowania>" + iso(d) + "</data_notowania>\n";
    s += "  <data_publikacji>" + iso(d) + "</data_publikacji>\n";
    for (int p = 0; p < positions; ++p) {
        const std::string code = {char('A' + p % 26), char('A' + p / 26), 'D'};
        char rate[32];
        std::snprintf(rate, sizeof rate, "%d,%04d", 1 + p % 5, (n * 37 + p * 11) % 10000);
        s += "  <pozycja>\n    <nazwa_waluty>waluta " + code +
             "</nazwa_waluty>\n    <przelicznik>" + (p % 7 == 0 ? "100" : "1") +
             "</przelicznik>\n    <kod_waluty>" + code + "</kod_waluty>\n";
        if (kind == 'A') {
            s += "    <kurs_sredni>" + std::string(rate) + "</kurs_sredni>\n";
        } else {
            s += "    <kurs_kupna>" + std::string(rate) + "</kurs_kupna>\n    <kurs_sprzedazy>" +
                 rate + "</kurs_sprzedazy>\n";
        }
        s += "  </pozycja>\n";
    }
    return s + "</tabela_kursow>\n";
}

// Tables on every working day but a few holidays.
int write_year(const fs::path& root) {
    fs::create_directories(root / "Kursy/xml");
    int n = 0;
    for (date_time d{year, 1, 2, 0, 0, 0}; d.year == year; d = add_days(d, 1)) {
        const bool holiday = (d.month == 1 && d.day == 6) || (d.month == 5 && d.day <= 3) ||
                             (d.month == 11 && d.day == 11) ||
                             (d.month == 12 && d.day >= 24 && d.day <= 26);
        if (weekday(d) >= 5 || holiday) continue;
        ++n;
        for (char k : {'a', 'c'}) {
            std::ofstream(
                root / "Kursy/xml" /
                    rates::table_name(k == 'a' ? rates::table_kind::a : rates::table_kind::c, n, d),
                std::ios::binary)
                << doc(char(k - 32), n, d, k == 'a' ? 35 : 13);
        }
    }
    return n;
}

pid_t spawn(std::vector<std::string> args, int out_fd, const std::string& err_path) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// python3's http.server on a free port of 127.0.0.1, speaking HTTP/1.1 and
// sending without delay (Nagle's algorithm held back every found document by
// the peer's delayed acknowledgement, 40 ms, which would swamp both sides).
constexpr const char* k_server =
    "import functools, http.server as h, sys; R = h.SimpleHTTPRequestHandler; R.protocol_version = "
    "'HTTP/1.1'; R.disable_nagle_algorithm = True; s = h.ThreadingHTTPServer(('127.0.0.1', 0), "
    "functools.partial(R, directory=sys.argv[1])); print('Serving HTTP on 127.0.0.1 port', "
    "s.server_address[1], flush=True); s.serve_forever()";

struct server {
    pid_t pid = -1;
    int port = 0;
    server(const fs::path& root, const fs::path& log) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        pid = spawn({"/usr/bin/python3", "-c", k_server, root.string()}, fds[1], log.string());
        ::close(fds[1]);
        std::string line;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0 &&
               ::read(fds[0], &c, 1) == 1)
            line += c;
        ::close(fds[0]);
        const size_t at = line.find(" port ");
        port = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
        if (port <= 0) throw std::runtime_error("the web server did not start");
    }
    ~server() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

class no_view : public rates::download_view {
  public:
    void working_on(const std::string&) override {}
    void countdown(const std::string&) override {}
};

struct ours {
    double seconds = 0;
    int requests = 0, tables = 0;
};

ours run_ours(const fs::path& dir, const std::string& url) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    bench::price_run run(dir.string());
    run.clock.set(date_time{year, 12, 31, 18, 0, 0});
    {
        auto db = store::database::open_container(run.ctx.sys_dir, "CEN", store::access::exclusive,
                                                  true, run.errors);
        store::table_def def = *store::find_table("TAB_KUR");
        store::table_def fields = def;
        fields.tags.clear();
        db->create_table(fields);
        for (const auto& tag : def.tags) db->create_tag("TAB_KUR", tag);
        db->set_member("TAB_KUR", true);
    }
    auto db = store::database::open_container(run.ctx.sys_dir, "CEN", store::access::shared, false,
                                              run.errors);
    transfer::http_session http(url);
    no_view view;
    const auto t0 = clock_type::now();
    const auto out = rates::download_tables(run.ctx, *db, http, date_time{year, 1, 1, 0, 0, 0},
                                            date_time{year, 12, 31, 0, 0, 0}, 1, view);
    ours r;
    r.seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
    r.requests = out.requests;
    r.tables = int(out.read.size());
    if (out.end != rates::download_end::normal || run.errors.count > 0)
        throw std::runtime_error("the catch-up did not end normally");
    return r;
}

double run_curl(const fs::path& config, const fs::path& err) {
    const auto t0 = clock_type::now();
    const pid_t pid =
        spawn({"curl", "-s", "--noproxy", "*", "-K", config.string()}, -1, err.string());
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = std::chrono::duration<double>(clock_type::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
    return s;
}

// The request paths the server logged, in order.
std::vector<std::string> logged_paths(const fs::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find("\"GET ");
        if (a == std::string::npos) continue;
        const size_t b = line.find(' ', a + 5);
        out.push_back(line.substr(a + 5, b - a - 5));
    }
    return out;
}

}  // namespace

int main() {
    const fs::path base = fs::temp_directory_path() / ("bench_rates_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const int tables = write_year(base / "www");
    std::printf("rates: %d tables A and %d tables C of %d on the server\n", tables, tables, year);

    // The address list: what one catch-up requests.
    std::vector<std::string> paths;
    {
        server srv(base / "www", base / "probe.log");
        run_ours(base / "probe", "http://127.0.0.1:" + std::to_string(srv.port));
        ::kill(srv.pid, SIGTERM);
        paths = logged_paths(base / "probe.log");
    }

    server srv(base / "www", base / "server.log");
    const std::string url = "http://127.0.0.1:" + std::to_string(srv.port);
    {
        std::ofstream cfg(base / "curl.cfg");
        for (const auto& p : paths) cfg << "url = \"" << url << p << "\"\noutput = \"/dev/null\"\n";
    }
    double best_ours = 1e9, best_curl = 1e9;
    ours last;
    for (int i = 0; i < runs; ++i) {
        last = run_ours(base / "data", url);
        best_ours = std::min(best_ours, last.seconds);
        best_curl = std::min(best_curl, run_curl(base / "curl.cfg", base / "curl.err"));
    }
    std::printf("rates: catch-up %.3f s (%d requests, %d tables read and stored)\n", best_ours,
                last.requests, last.tables);
    std::printf("rates: curl     %.3f s (%zu addresses on one command line)\n", best_curl,
                paths.size());
    fs::remove_all(base);
    std::printf("rates: ratio %.2f (goal <= 1.3)\n", best_ours / best_curl);
    return 0;
}
