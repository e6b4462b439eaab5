// orb-tarif-cli demo DIR, run as a process: the data folder it leaves (profile,
// settings files, verified container, generated catalogue and substitutes,
// sample lists of four formats), the same data from the same command, and the
// refusals that keep an existing data folder and a failed run's folder intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "common/checksum.h"
#include "common/codepage.h"
#include "shell/password_hash.h"
#include "shell/profile.h"
#include "store/catalogue.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::run_cli_in;
using orb::test::temp_dir;

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) parts.push_back(cur);
    return parts;
}

std::vector<std::string> lines_of(const std::string& s) {
    return split(s, '\n');
}

// Every entry below dir with its kind, size, time and a hash of its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> snap;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_directory()) {
            snap[rel] = "dir";
            continue;
        }
        const std::string bytes = temp_dir::read(e.path());
        snap[rel] = std::to_string(bytes.size()) + " " +
                    std::to_string(e.last_write_time().time_since_epoch().count()) + " " +
                    std::to_string(std::hash<std::string>{}(bytes));
    }
    return snap;
}

class demo_cli : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<temp_dir>();
        first_ = new cli_result(run_cli_in(root_->str(), {"demo", "demo"}));
    }
    static void TearDownTestSuite() {
        delete first_;
        first_ = nullptr;
        root_.reset();
    }
    static fs::path dir() { return root_->path() / "demo"; }
    // A command in the demo folder, finding the data folder through its ORB_CEN.MEM.
    static cli_result in_demo(const std::vector<std::string>& args) {
        return run_cli_in(dir().string(), args);
    }
    static std::string sql_one(const std::string& statement) {
        cli_result r = in_demo({"sql", statement});
        EXPECT_EQ(r.exit_code, 0) << statement << "\n" << r.err;
        auto rows = lines_of(r.out);
        return rows.size() >= 2 ? rows[1] : "";
    }
    static std::string get(const std::string& name) {
        cli_result r = in_demo({"get", name});
        EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.err;
        std::string v = r.out;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }
    void SetUp() override { ASSERT_EQ(first_->exit_code, 0) << first_->err; }

    static std::unique_ptr<temp_dir> root_;
    static cli_result* first_;
};

std::unique_ptr<temp_dir> demo_cli::root_;
cli_result* demo_cli::first_ = nullptr;

TEST_F(demo_cli, leaves_every_settings_file_the_profile_and_the_folders) {
    for (const char* f : {"ORB_CEN.MEM", "VERSION.MEM", "SCR.MEM", "AKT_UZUP.MEM", "CEN_ZEW.MEM",
                          "WALUTY.MEM", "CES.MEM", "CEN.db", "profile.json", "profile_ftp.json"}) {
        EXPECT_TRUE(fs::is_regular_file(dir() / f)) << f;
    }
    for (const char* d : {"import", "ask_ans", "temp"}) EXPECT_TRUE(fs::is_directory(dir() / d));
    // ORB_CEN.MEM names the folder itself: the program started there finds its data.
    EXPECT_EQ(fs::canonical(get("sys_dir")), fs::canonical(dir()));
    EXPECT_EQ(get("ver_nr"), "v.1.14");
    EXPECT_EQ(get("wal_k1"), "EUR");
    EXPECT_EQ(get("ces_k_1"), "POB");
}

TEST_F(demo_cli, the_profile_holds_the_three_operators_of_the_readme) {
    struct op {
        const char* code;
        const char* password;
        const char* surname;
    };
    const op ops[] = {
        {"ADM", "ADMIN1", "Nowak"}, {"JK", "JK2026", "Kowalski"}, {"MW", "MAG123", "Wiśniewska"}};
    auto p = orb::shell::load_profile(dir().string());
    ASSERT_TRUE(p) << p.message();
    EXPECT_EQ(p->glob_user_nr, 100234);
    size_t used = 0;
    for (const auto& a : p->tbh) used += a.empty() ? 0 : 1;
    EXPECT_EQ(used, 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(ops[i].code);
        EXPECT_EQ(p->tbh[i].code, ops[i].code);
        EXPECT_EQ(p->tbh[i].surname, ops[i].surname);
        EXPECT_TRUE(orb::shell::check_password(p->tbh[i].password_hash, ops[i].password));
        EXPECT_FALSE(orb::shell::check_password(p->tbh[i].password_hash, "WRONG1"));
    }
    EXPECT_TRUE(orb::shell::check_password(p->command_password_hash, "SERWIS"));
    // Stored as hashes only.
    const std::string stored = temp_dir::read(dir() / "profile.json");
    for (const auto& o : ops) EXPECT_EQ(stored.find(o.password), std::string::npos) << o.code;
}

TEST_F(demo_cli, the_container_holds_every_catalogued_table_with_its_tags) {
    cli_result r = in_demo({"tables"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& line : lines_of(r.out)) {
        auto cells = split(line, '\t');
        if (!cells.empty()) shown[cells[0]] = cells;
    }
    const std::vector<std::string>& expected_tables = orb::store::def_bazy();
    EXPECT_EQ(shown.size(), expected_tables.size()) << r.out;
    for (const auto& name : expected_tables) {
        SCOPED_TRACE(name);
        auto def = orb::store::find_table(name);
        ASSERT_TRUE(def);
        auto it = shown.find(name);
        ASSERT_NE(it, shown.end());
        auto cells = it->second;
        cells.resize(5);
        std::string tags;
        for (const auto& t : def->tags) tags += (tags.empty() ? "" : ",") + t.name;
        EXPECT_EQ(cells[1], std::to_string(def->fields.size()));
        EXPECT_EQ(cells[2], std::to_string(def->total_width()));
        EXPECT_EQ(cells[4], tags);
        if (name == "CENY_XX") {
            EXPECT_EQ(cells[3], "50000");
        } else if (name == "ZAMIEN") {
            EXPECT_GT(std::stol(cells[3]), 1000);
        } else if (name == "POJAZDY") {
            EXPECT_EQ(cells[3], "400");
        } else if (name == "ZRODLA" || name == "BAZA_SPS") {
            EXPECT_GT(std::stol(cells[3]), 5);
        } else {
            EXPECT_EQ(cells[3], "0");
        }
    }
}

TEST_F(demo_cli, the_catalogue_is_plausible) {
    EXPECT_EQ(sql_one("select count(distinct KOD_PROD), count(distinct INDEKS) from CENY_XX"),
              "50000\t50000");
    EXPECT_EQ(sql_one("select min(INDEKS) >= 10000000, max(INDEKS) <= 99999999 from CENY_XX"),
              "1\t1");
    EXPECT_EQ(sql_one("select count(*) from CENY_XX where VAT <> 23 or CENA <= 0 or "
                      "CENA <> CENAS or abs(CENA * 100 - round(CENA * 100)) > 0.000001 or "
                      "WAGA <= 0 or trim(NAZWA) = '' or trim(GRUPA) = ''"),
              "0");
    // PLN for most, EUR for some, nothing else.
    auto by_currency = in_demo({"sql", "select WALUTA, count(*) from CENY_XX group by WALUTA"});
    auto rows = lines_of(by_currency.out);
    ASSERT_EQ(rows.size(), 3u) << by_currency.out;
    auto eur = split(rows[1], '\t'), pln = split(rows[2], '\t');
    EXPECT_EQ(eur[0], "EUR");
    EXPECT_EQ(pln[0], "PLN");
    EXPECT_GT(std::stol(eur[1]), 1000);
    EXPECT_GT(std::stol(pln[1]), std::stol(eur[1]));
    // Polish letters survive into the table and out of it.
    EXPECT_NE(sql_one("select count(*) from CENY_XX where NAZWA like '%ł%' or NAZWA like '%ż%'"),
              "0");
    // Tag 1 finds an item by its upper-case code.
    cli_result first = in_demo({"list", "CENY_XX", "--order", "1", "--fields", "KOD_PROD"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    auto codes = lines_of(first.out);
    ASSERT_EQ(codes.size(), 50001u);
    EXPECT_TRUE(std::is_sorted(codes.begin() + 1, codes.end()));
}

TEST_F(demo_cli, every_substitute_pair_joins_two_existing_items) {
    EXPECT_EQ(sql_one("select count(*) from ZAMIEN where "
                      "KOD_PROD not in (select KOD_PROD from CENY_XX) or "
                      "KOD_PROD_Z not in (select KOD_PROD from CENY_XX)"),
              "0");
    EXPECT_EQ(sql_one("select count(*) from ZAMIEN where KOD_PROD = KOD_PROD_Z or "
                      "trim(KOD_PROD) = '' or trim(KOD_PROD_Z) = ''"),
              "0");
    EXPECT_EQ(sql_one("select count(*) - count(distinct KOD_PROD || '|' || KOD_PROD_Z) "
                      "from ZAMIEN"),
              "0");
}

// The vehicles: unique 17-character VINs of letters and digits, both lists
// filled, every registered sale a stock vehicle sold to this dealer, a few
// of them with a report still to send, sources that the sales name.
TEST_F(demo_cli, the_vehicles_sources_and_sales_hang_together) {
    EXPECT_EQ(
        sql_one("select count(distinct VIN), min(length(VIN)), max(length(VIN)) from POJAZDY"),
        "400\t17\t17");
    EXPECT_EQ(sql_one("select count(*) from POJAZDY where VIN glob '*[^A-Z0-9]*'"), "0");
    cli_result w = in_demo({"list-cars", "W"});
    cli_result s = in_demo({"list-cars", "S"});
    ASSERT_EQ(w.exit_code, 0) << w.err;
    ASSERT_EQ(s.exit_code, 0) << s.err;
    EXPECT_GT(lines_of(w.out).size(), 50u);
    EXPECT_GT(lines_of(s.out).size(), 50u);
    EXPECT_EQ(sql_one("select count(*) from BAZA_SPS b where not exists (select 1 from POJAZDY p "
                      "where p.VIN = b.VIN and p.STATUS = 'S-1')"),
              "0");
    EXPECT_EQ(sql_one("select count(*) from BAZA_SPS where ZRODLO not in (select KOD from ZRODLA)"),
              "0");
    EXPECT_NE(sql_one("select count(*) from BAZA_SPS where TIME_WYS is null"), "0");
    EXPECT_NE(sql_one("select count(*) from BAZA_SPS where TIME_WYS is not null"), "0");
}

// The sample list files: each at its type letter's layout, in Windows-1250,
// with prices where the format puts them and a trailer the reading passes over.
TEST_F(demo_cli, lists_one_to_four_name_readable_sample_files) {
    struct layout {
        const char* type;
        size_t record;    // characters of a record, CR LF not counted
        size_t price_at;  // first column of the price (from 1)
        size_t price_len;
        const char* table;  // the list table the target names
    };
    const layout layouts[] = {
        {"D", 150, 20, 10, "CENY_DB"},
        {"P", 268, 90, 12, "CENY_PG"},
        {"M", 146, 88, 14, "CENY_MB"},
        {"V", 124, 115, 10, "CENY_VL"},
    };
    std::set<std::string> files;
    for (int n = 1; n <= 4; ++n) {
        const layout& l = layouts[n - 1];
        SCOPED_TRACE(l.type);
        const std::string nr = std::to_string(n);
        EXPECT_EQ(get("cen_frm" + nr), l.type);
        EXPECT_EQ(get("cen_trg" + nr), l.table);
        EXPECT_FALSE(get("cen_naz" + nr).empty());
        const fs::path file = fs::path(get("cen_src" + nr)) / get("cen_plk" + nr);
        files.insert(file.string());
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(fs::canonical(file.parent_path()).parent_path(), fs::canonical(dir()));
        const std::string bytes = temp_dir::read(file);

        const orb::c_sum_report sum = orb::c_sum_scan(bytes);
        EXPECT_TRUE(sum.has_trailer);
        EXPECT_GT(sum.lines, 300);
        EXPECT_TRUE(sum.passes()) << sum.lines << " " << sum.sum;
        EXPECT_TRUE(orb::check_c_sum(file.string()));

        // Records of the exact width; the trailer is the one short last line.
        auto lines = split(bytes, '\n');
        ASSERT_GT(lines.size(), 2u);
        const std::string trailer = lines.back().substr(0, lines.back().size() - 1);
        lines.pop_back();
        EXPECT_NE(trailer.find("|C_SUM="), std::string::npos) << trailer;
        EXPECT_LT(trailer.size(), l.record);
        bool polish = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string rec = lines[i];
            ASSERT_EQ(rec.size(), l.record + 1) << "record " << i;
            ASSERT_EQ(rec.back(), '\r') << "record " << i;
            const std::string text = orb::from_cp1250(rec);
            ASSERT_EQ(orb::utf8_length(text), l.record + 1) << "one byte a character";
            polish = polish || text.find("ł") != std::string::npos ||
                     text.find("ó") != std::string::npos;
            std::string price = rec.substr(l.price_at - 1, l.price_len);
            for (char& c : price) c = c == ',' ? '.' : c;
            EXPECT_GT(std::stod(price), 0) << "record " << i << ": " << price;
        }
        EXPECT_TRUE(polish);
        // What each reading does with the trailer line: "D" skips a line whose
        // columns 53-122 are blank, "V" a price of 0, "P" and "M" stop at a
        // block that comes short.
        const std::string padded = trailer + std::string(300, ' ');
        if (std::string(l.type) == "D") {
            EXPECT_EQ(padded.substr(52, 70).find_first_not_of(' '), std::string::npos);
        }
        if (std::string(l.type) == "V") {
            EXPECT_EQ(padded.substr(114, 10).find_first_not_of(' '), std::string::npos);
        }

        // A byte of a counted line changed in transfer fails the check.
        size_t counted = 0;
        while (counted < lines.size() && orb::c_sum_scan(lines[counted] + "\n").lines != 1)
            ++counted;
        ASSERT_LT(counted, lines.size());
        std::string damaged = bytes;
        const size_t at = counted * (l.record + 2) + l.record / 2;
        damaged[at] = damaged[at] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(orb::check_c_sum_buffer(damaged));
    }
    EXPECT_EQ(files.size(), 4u);
}

// "import cennika" of lists 1 to 4 reads every item of each sample file (the
// trailer line is passed over) into the list's table; done on a copy of the
// folder so the other tests see the demo as the command left it.
TEST_F(demo_cli, the_import_of_each_list_reads_every_sample_item) {
    const fs::path copy = root_->path() / "imported";
    fs::copy(dir(), copy, fs::copy_options::recursive);
    const char* tables[] = {"CENY_DB", "CENY_PG", "CENY_MB", "CENY_VL"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(tables[n - 1]);
        cli_result r = run_cli_in(root_->str(),
                                  {"--data", copy.string(), "--yes", "import", std::to_string(n)});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.err.find("Pozycji zaktualizowanych: 400\n"), std::string::npos) << r.err;
        cli_result q =
            run_cli_in(root_->str(), {"--data", copy.string(), "sql",
                                      std::string("select count(distinct KOD_PROD), min(") +
                                          (n == 1 || n == 3 ? "CENA_D" : "CENA") + ") > 0 from " +
                                          tables[n - 1]});
        ASSERT_EQ(q.exit_code, 0) << q.err;
        EXPECT_EQ(lines_of(q.out).at(1), "400\t1");
    }
}

TEST_F(demo_cli, a_second_demo_into_the_folder_is_refused_and_changes_nothing) {
    const auto before = snapshot(dir());
    cli_result again = run_cli_in(root_->str(), {"demo", "demo"});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.err.find("Nic z tego..."), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("zawiera już dane"), std::string::npos) << again.err;
    EXPECT_EQ(snapshot(dir()), before);
}

TEST_F(demo_cli, the_same_command_generates_the_same_data) {
    cli_result second = run_cli_in(root_->str(), {"demo", "again"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const fs::path other = root_->path() / "again";
    for (const char* table : {"CENY_XX", "ZAMIEN", "POJAZDY", "ZRODLA", "BAZA_SPS"}) {
        cli_result a = run_cli_in(dir().string(), {"list", table});
        cli_result b = run_cli_in(root_->str(), {"--data", other.string(), "list", table});
        ASSERT_EQ(a.exit_code, 0) << a.err;
        EXPECT_TRUE(a.out == b.out) << table;
    }
    for (const char* f : {"cennik_d.txt", "cennik_p.txt", "cennik_m.txt", "cennik_v.txt"}) {
        EXPECT_EQ(temp_dir::read(dir() / "cenniki" / f), temp_dir::read(other / "cenniki" / f))
            << f;
    }
}

// Folders the command must not fill: an existing data folder (any of its
// marks) and a path that is not a folder. Nothing in them changes.
TEST(demo_cli_refusal, a_folder_with_data_or_a_file_is_left_as_it_was) {
    struct a_case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* target;  // relative to the temp folder
    };
    const a_case cases[] = {
        {"settings of a data folder", {{"dane/ORB_CEN.MEM", "{}"}}, "dane"},
        {"a container", {{"dane/CEN.db", "not really"}}, "dane"},
        {"an older container", {{"dane/CEN.DBC", "old"}, {"dane/CENY_XX.DBF", "old"}}, "dane"},
        {"a file, not a folder", {{"plik", "text"}}, "plik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir tmp;
        for (const auto& [name, bytes] : c.files) tmp.write(name, bytes);
        const auto before = snapshot(tmp.path());
        cli_result r = run_cli_in(tmp.str(), {"demo", c.target});
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_NE(r.err.find("Nic z tego..."), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(tmp.path()), before);
    }
}

TEST(demo_cli_refusal, bad_usage_exits_2) {
    temp_dir tmp;
    EXPECT_EQ(run_cli_in(tmp.str(), {"demo"}).exit_code, 2);
    EXPECT_EQ(run_cli_in(tmp.str(), {"demo", "a", "b"}).exit_code, 2);
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// A run that fails part-way removes what it made and keeps what was there:
// here the sample folder's name is taken by a file.
TEST(demo_cli_refusal, a_failed_run_removes_only_what_it_created) {
    temp_dir tmp;
    tmp.write("dane/notatki.txt", "moje notatki");
    tmp.write("dane/cenniki", "a file where the sample folder would go");
    const auto before = snapshot(tmp.path());
    cli_result r = run_cli_in(tmp.str(), {"demo", "dane"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("nie powstał"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(tmp.path()), before);
}

}  // namespace
