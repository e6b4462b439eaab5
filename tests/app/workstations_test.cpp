// Several workstations on one database at once, each a process of its own:
// one appending records, one importing a price list with orb-tarif-cli, one
// (or two) registering orders, all started together. On a PostgreSQL server
// every workstation has its own data folder naming the server; on the SQLite
// container they share one data folder. Afterwards every append is there
// once, the list holds exactly what the last import read, every order has
// its header and all its lines under a number of its own, the numbers run
// 1, 2, 3 ... without a gap, and verification passes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/cli_process.h"
#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/pg_server.h"
#include "support/price_list_file.h"
#include "support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::temp_dir;

const store::table_def towary{
    "TOWARY",
    {{"KOD", 'C', 10, 0}, {"NR", 'N', 8, 0}, {"CENA", 'N', 12, 3}},
    {{"towary", "towary1", "upper(kod)"}, {"towary", "towary2", "str(nr,8)"}}};

// A workstation process: started at once, waiting for the start file.
struct copy {
    pid_t pid = -1;
    std::string out, err;
    int status = -1;
    std::string output() const { return temp_dir::read(out); }
    std::string errors() const { return temp_dir::read(err); }
};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The operations a workstation had refused with the lock notice and tried
// again.
int refusals(const copy& k) {
    const std::string err = k.errors();
    int n = 0;
    for (size_t at = 0; (at = err.find("refused (locked)", at)) != std::string::npos; ++at) ++n;
    return n;
}

// A registered order as its workstation printed it.
struct printed_order {
    int lines = 0;
    double value = 0;
    std::string first_code;
};

class workstations : public ::testing::TestWithParam<bool> {
  protected:
    bool on_server() const { return GetParam(); }

    void SetUp() override {
        if (on_server()) {
            std::string why;
            server = test::fresh_pg_schema(&why);
            if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
        }
        // A verified folder; on a server, moved there by migrate and named
        // by the other workstations' folders too.
        const auto v = cli(folder(0), {"verify"});
        ASSERT_EQ(v.exit_code, 0) << v.err;
        if (on_server()) {
            const auto m = cli(folder(0), {"migrate", "--to", server});
            ASSERT_EQ(m.exit_code, 0) << m.err;
            for (auto* f : {&b, &c}) f->write("CEN.server", server + "\n");
        }
        null_error_sink quiet;
        auto db =
            store::database::open_container(folder(0), "CEN", store::access::shared, false, quiet);
        ASSERT_TRUE(db) << quiet.last.message;
        ASSERT_TRUE(db->create_table(towary)) << quiet.last.message;
        for (const auto& t : towary.tags) ASSERT_TRUE(db->create_tag("TOWARY", t));
    }

    // The data folder of workstation i: its own on a server, the one shared
    // folder on SQLite.
    std::string folder(int i) const {
        if (!on_server()) return a.str() + "/";
        const temp_dir* f[] = {&a, &b, &c};
        return f[i]->str() + "/";
    }

    test::cli_result cli(const std::string& data, const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", data, "--yes"};
        all.insert(all.end(), args.begin(), args.end());
        return test::run_cli_in(run.str(), all);
    }

    // Starts a workstation on data doing work (its name and arguments).
    copy start_work(const std::string& name, const std::string& data,
                    const std::vector<std::string>& work) {
        copy k;
        k.out = run.str() + "/" + name + ".out";
        k.err = run.str() + "/" + name + ".err";
        std::vector<std::string> all{ORB_WORKSTATION, data, start_file(), stop_file()};
        all.insert(all.end(), work.begin(), work.end());
        k.pid = fork();
        if (k.pid == 0) {
            int i = open("/dev/null", O_RDONLY);
            int o = open(k.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(k.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (i < 0 || o < 0 || e < 0 || chdir(run.str().c_str()) != 0) _exit(126);
            dup2(i, 0);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char*> argv;
            for (auto& s : all) argv.push_back(s.data());
            argv.push_back(nullptr);
            execv(ORB_WORKSTATION, argv.data());
            _exit(127);
        }
        return k;
    }
    void finish(copy& k) { k.status = test::wait_cli(k.pid); }

    std::string start_file() const { return run.str() + "/start"; }
    std::string stop_file() const { return run.str() + "/stop"; }
    void go() { std::ofstream(start_file()) << "go\n"; }
    void stop() { std::ofstream(stop_file()) << "stop\n"; }

    std::unique_ptr<store::database> open_db() {
        auto db =
            store::database::open_container(folder(0), "CEN", store::access::shared, false, quiet);
        EXPECT_TRUE(db) << quiet.last.message;
        return db;
    }

    // Every append of the appending copy is in TOWARY once, at the record
    // number the copy was given, and found by both keys.
    void check_appends(const copy& k) {
        std::istringstream in(k.output());
        std::map<long, long> recno_of;  // NR -> record number
        std::set<long> recnos;
        long i = 0, r = 0, expected = 1;
        while (in >> i >> r) {
            ASSERT_EQ(i, expected++);
            recno_of[i] = r;
            EXPECT_TRUE(recnos.insert(r).second) << "record number " << r << " given twice";
        }
        ASSERT_FALSE(recno_of.empty());
        auto db = open_db();
        ASSERT_TRUE(db);
        auto t = db->open("TOWARY", store::access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->reccount(), static_cast<int64_t>(recno_of.size()));
        struct stored {
            int64_t recno;
            std::string kod;
            double cena;
        };
        std::multimap<long, stored> seen;  // NR -> the records holding it
        for (t->go_top(); !t->eof(); t->skip(1))
            seen.emplace(std::lround(t->number("NR")),
                         stored{t->recno(), trimmed(t->text("KOD")), t->number("CENA")});
        EXPECT_EQ(seen.size(), recno_of.size());
        for (const auto& [nr, recno] : recno_of) {
            SCOPED_TRACE(nr);
            ASSERT_EQ(seen.count(nr), 1u);
            const stored& r = seen.find(nr)->second;
            EXPECT_EQ(r.recno, recno);
            EXPECT_EQ(r.kod, "A" + std::to_string(nr));
            EXPECT_EQ(r.cena, std::round(nr / 8.0 * 1000) / 1000);
        }
        // The keys hold the last ones too.
        const long last = recno_of.rbegin()->first;
        ASSERT_TRUE(t->set_order(1));
        EXPECT_TRUE(t->seek("A" + std::to_string(last)));
        ASSERT_TRUE(t->set_order(2));
        const std::string key = std::to_string(last);
        EXPECT_TRUE(t->seek(std::string(8 - key.size(), ' ') + key));
        EXPECT_EQ(t->number("NR"), last);
    }

    // The orders the registering copies printed are all in the archive, each
    // number once, numbered 1 .. n without a gap, each with every line.
    void check_orders(const std::vector<const copy*>& ks) {
        std::map<int, printed_order> printed;
        for (const copy* k : ks) {
            std::istringstream in(k->output());
            int num = 0;
            printed_order o;
            while (in >> num >> o.lines >> o.value >> o.first_code)
                EXPECT_TRUE(printed.emplace(num, o).second) << "order number " << num << " twice";
        }
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed.begin()->first, 1);
        EXPECT_EQ(printed.rbegin()->first, static_cast<int>(printed.size())) << "a gap";

        auto db = open_db();
        ASSERT_TRUE(db);
        auto heads = db->open("ZAM_ARCH", store::access::shared);
        auto parts = db->open("ZAM_PART", store::access::shared);
        ASSERT_TRUE(heads && parts);
        struct stored {
            int headers = 0;
            double value = 0;
            date_time moment;
            std::vector<std::pair<int, std::string>> lines;  // LICZ_PORZ, KOD_PROD
            std::set<date_time> line_moments;
        };
        std::map<int, stored> s;
        heads->set_show_deleted(true);
        for (heads->go_top(); !heads->eof(); heads->skip(1)) {
            auto& o = s[std::lround(heads->number("NUM_EWID"))];
            ++o.headers;
            o.value = heads->number("WARTOSC");
            o.moment = heads->date("TIME_REJ");
            EXPECT_FALSE(heads->deleted());
        }
        parts->set_show_deleted(true);
        for (parts->go_top(); !parts->eof(); parts->skip(1)) {
            auto& o = s[std::lround(parts->number("NUM_EWID"))];
            o.lines.emplace_back(std::lround(parts->number("LICZ_PORZ")),
                                 trimmed(parts->text("KOD_PROD")));
            o.line_moments.insert(parts->date("TIME_REJ"));
        }
        EXPECT_EQ(s.size(), printed.size());
        for (const auto& [num, p] : printed) {
            SCOPED_TRACE("order " + std::to_string(num));
            const stored& o = s[num];
            EXPECT_EQ(o.headers, 1);
            EXPECT_NEAR(o.value, p.value, 0.005);
            ASSERT_EQ(o.lines.size(), static_cast<size_t>(p.lines));
            const std::string base = p.first_code.substr(0, p.first_code.size() - 1);
            for (int j = 1; j <= p.lines; ++j) {
                EXPECT_EQ(o.lines[j - 1].first, j);
                EXPECT_EQ(o.lines[j - 1].second, base + std::to_string(j));
            }
            EXPECT_EQ(o.line_moments, std::set<date_time>{o.moment});
        }
    }

    test::temp_dir run, a, b, c;
    std::string server;
    null_error_sink quiet;
};

// The list file of import v: every code once with price v (N format, price
// in grosze in the columns 130-139).
std::string list_version(int count, const std::string& price) {
    std::string bytes = test::price_list_file('N', count);
    for (size_t at = 0; (at = bytes.find("     12345", at)) != std::string::npos; at += 10)
        bytes.replace(at, 10, price);
    return bytes;
}

TEST_P(workstations, appending_importing_and_registering_at_once_lose_nothing) {
    // The importing workstation's list 2: an N list in its folder.
    const std::string lists = folder(2) + "cenniki";
    fs::create_directories(lists);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"cen_src2", lists}, {"cen_plk2", "lista.txt"}, {"cen_frm2", "N"}})
        ASSERT_EQ(cli(folder(2), {"set", name, value}).exit_code, 0);

    const auto began = std::chrono::steady_clock::now();
    copy appender = start_work("append", folder(0), {"append", "300"});
    copy registrar = start_work("register", folder(1), {"register", "100", "X"});
    go();
    // Two imports one after the other while the others work: the second
    // changes every price and adds codes.
    constexpr int first = 20000, second = 25000;
    std::ofstream(lists + "/lista.txt", std::ios::binary) << list_version(first, "     12345");
    const auto one = cli(folder(2), {"import", "2"});
    std::ofstream(lists + "/lista.txt", std::ios::binary) << list_version(second, "     67890");
    const auto two = cli(folder(2), {"import", "2"});
    stop();
    finish(appender);
    finish(registrar);
    const auto took = std::chrono::steady_clock::now() - began;
    const std::string appended = appender.output(), registered = registrar.output();
    std::fprintf(
        stderr, "[ workstations ] %lld ms: %ld appends, %ld orders, two imports; %d refused\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
        static_cast<long>(std::count(appended.begin(), appended.end(), '\n')),
        static_cast<long>(std::count(registered.begin(), registered.end(), '\n')),
        refusals(appender) + refusals(registrar));

    ASSERT_EQ(one.exit_code, 0) << one.err;
    EXPECT_NE(one.err.find("Pozycji zaktualizowanych: " + std::to_string(first) + "\n"),
              std::string::npos)
        << one.err;
    ASSERT_EQ(two.exit_code, 0) << two.err;
    EXPECT_NE(two.err.find("Pozycji zaktualizowanych: " + std::to_string(second) + "\n"),
              std::string::npos)
        << two.err;
    ASSERT_EQ(appender.status, 0) << appender.errors();
    ASSERT_EQ(registrar.status, 0) << registrar.errors();

    check_appends(appender);
    check_orders({&registrar});

    // The list: every code of the second file once, at its price.
    auto db = open_db();
    ASSERT_TRUE(db);
    std::vector<std::string> list;
    ASSERT_TRUE(
        db->exec_sql("SELECT count(*), count(DISTINCT upper(KOD_PROD)), sum(CASE WHEN "
                     "CENA = 678.9 THEN 0 ELSE 1 END), min(KOD_PROD), max(KOD_PROD) "
                     "FROM CENY_NS WHERE _deleted = 0",
                     [&](const std::vector<std::string>& row) { list = row; }));
    const std::string n = std::to_string(second);
    EXPECT_EQ(list, (std::vector<std::string>{n, n, "0", test::generated_code(1),
                                              test::generated_code(second)}));
    db.reset();

    const auto v = cli(folder(0), {"verify"});
    EXPECT_EQ(v.exit_code, 0) << v.err;
    if (!on_server()) {
        const auto check = cli(folder(0), {"sql", "PRAGMA integrity_check"});
        EXPECT_EQ(check.out, "integrity_check\nok\n") << check.err;
    }
}

TEST_P(workstations, two_copies_registering_at_once_number_their_orders_apart) {
    copy x = start_work("x", folder(0), {"register", "150", "X"});
    copy y = start_work("y", folder(1), {"register", "150", "Y"});
    copy appender = start_work("append", folder(2), {"append", "200"});
    stop();  // each does its share and ends
    go();
    finish(x);
    finish(y);
    finish(appender);
    ASSERT_EQ(x.status, 0) << x.errors();
    ASSERT_EQ(y.status, 0) << y.errors();
    ASSERT_EQ(appender.status, 0) << appender.errors();
    check_orders({&x, &y});
    check_appends(appender);
    const auto v = cli(folder(0), {"verify"});
    EXPECT_EQ(v.exit_code, 0) << v.err;
}

INSTANTIATE_TEST_SUITE_P(engines, workstations, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "postgresql" : "sqlite"; });

}  // namespace
}  // namespace orb
