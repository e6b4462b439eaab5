// orb-tarif-cli rates as a process on a verified data folder, against a real web
// server on 127.0.0.1 named by nbp_url: the catch-up fills the previous and
// the current year (the machine's today, as the command takes it), a second
// run finds nothing new and still ends normally, a refused connection ends
// with exit status 1.
#include <gtest/gtest.h>

#include <ctime>

#include "app/cli_process.h"
#include "rates/nbp_docs.h"

namespace {

using orb::date_time;
using orb::test::run_cli_in;

date_time machine_today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return date_time{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0};
}

// A verified data folder that is its own start folder (ORB_CEN.MEM, with
// nbp_url, is written there).
struct rates_data {
    orb::test::temp_dir dir;
    std::string data = dir.str();
    rates_data() {
        const auto r = cli({"verify"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    orb::test::cli_result cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data", data});
        return run_cli_in(data, args);
    }
};

TEST(rates_cli, fills_the_previous_and_current_year_then_finds_nothing_new) {
    orb::test::http_server srv;
    rates_data d;
    ASSERT_EQ(d.cli({"set", "nbp_url", srv.url()}).exit_code, 0);

    const date_time today = machine_today();
    const int prev = today.year - 1;
    orb::test::put_pair(srv, 1, {prev, 1, 2}, "4,0000");
    orb::test::put_pair(srv, 2, {prev, 1, 3}, "4,0100");
    std::string expected = "PLIK\tTABELA\tDATA\tPOZYCJE\n";
    char line[128];
    for (int n = 1; n <= 2; ++n) {
        for (char k : {'a', 'c'}) {
            std::snprintf(line, sizeof line,
                          "%c%03dz%02d01%02d.xml\t%03d/%c/NBP/%d\t%d.01.%02d\t3\n", k, n,
                          prev % 100, n + 1, n, k == 'a' ? 'A' : 'C', prev, prev, n + 1);
            expected += line;
        }
    }
    // This year's first table once the machine's today has reached it.
    const date_time first = {today.year, 1, 2, 0, 0, 0};
    const bool this_year = !(today < first);
    if (this_year) {
        orb::test::put_pair(srv, 1, first, "4,4640");
        for (char k : {'a', 'c'}) {
            std::snprintf(line, sizeof line, "%c001z%02d0102.xml\t001/%c/NBP/%d\t%d.01.02\t3\n", k,
                          today.year % 100, k == 'a' ? 'A' : 'C', today.year, today.year);
            expected += line;
        }
    }

    const auto r = d.cli({"rates", "--yes"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.err.find("Wymagane połączenie z internetem! | Czy mam spróbować pobrać"),
              std::string::npos)
        << r.err;

    const auto list = d.cli(
        {"list", "TAB_KUR", "--order", "2", "--desc", "--fields", "DATA,WALUTA,TABELA,KURS_SR"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    const std::string newest = this_year ? std::to_string(today.year) + ".01.02\tUSD\t001/A/NBP/" +
                                               std::to_string(today.year) + "\t3.10000000\n"
                                         : std::to_string(prev) + ".01.03\tUSD\t002/A/NBP/" +
                                               std::to_string(prev) + "\t3.10000000\n";
    EXPECT_EQ(list.out.substr(0, list.out.find('\n') + 1), "DATA\tWALUTA\tTABELA\tKURS_SR\n");
    EXPECT_EQ(list.out.substr(list.out.find('\n') + 1, newest.size()), newest) << list.out;

    // Nothing new published: only the header, and a normal end.
    const auto again = d.cli({"--yes", "rates"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, "PLIK\tTABELA\tDATA\tPOZYCJE\n");
}

TEST(rates_cli, a_refused_connection_exits_1_with_the_reason_and_usage_is_checked) {
    rates_data d;
    ASSERT_EQ(
        d.cli({"set", "nbp_url", "http://127.0.0.1:" + std::to_string(orb::test::closed_port())})
            .exit_code,
        0);
    const auto r = d.cli({"rates", "--from", "2026.01.05", "--yes"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Nic z tego... | Brak połączenia z serwerem kursów"), std::string::npos)
        << r.err;
    EXPECT_EQ(d.cli({"rates", "--from", "2026.13.05"}).exit_code, 2);
    EXPECT_EQ(d.cli({"rates", "extra"}).exit_code, 2);
}

}  // namespace
