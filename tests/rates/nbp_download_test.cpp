// The download walk against a real web server on 127.0.0.1 serving a folder
// the test fills.
#include "rates/nbp_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "rates/currency_names.h"
#include "rates/nbp_docs.h"
#include "rates/rate_lookup.h"
#include "rates/tab_nbp.h"

namespace orb::rates {
namespace {

using test::day_of;
using test::put_pair;

// The document names requested, in order.
std::vector<std::string> names_requested(const test::http_server& srv) {
    std::vector<std::string> out;
    for (const auto& r : srv.requests()) {
        const size_t at = r.find("/Kursy/xml/");
        if (at == std::string::npos) continue;
        out.push_back(r.substr(at + 11, r.find(' ', at) - at - 11));
    }
    return out;
}

TEST(nbp_download, names_are_kind_number_with_three_digits_and_the_day) {
    EXPECT_EQ(table_name(table_kind::a, 5, day_of(2012, 1, 9)), "a005z120109.xml");
    EXPECT_EQ(table_name(table_kind::c, 5, day_of(2012, 1, 9)), "c005z120109.xml");
    EXPECT_EQ(table_name(table_kind::a, 366, day_of(2000, 12, 31)), "a366z001231.xml");
}

TEST(nbp_download, only_undated_records_fill_the_previous_year_then_this_year_from_table_one) {
    test::http_server srv;
    test::rates_folder f(date_time{2012, 1, 11, 10, 0, 0});
    f.use(srv.url());
    put_pair(srv, 1, day_of(2011, 1, 3), "3,9000");
    put_pair(srv, 2, day_of(2011, 1, 4), "3,9100");
    put_pair(srv, 3, day_of(2011, 1, 5), "3,9200");
    put_pair(srv, 1, day_of(2012, 1, 2), "4,4000");
    put_pair(srv, 2, day_of(2012, 1, 3), "4,4100");
    put_pair(srv, 3, day_of(2012, 1, 4), "4,4200");
    put_pair(srv, 4, day_of(2012, 1, 5), "4,4300");
    put_pair(srv, 5, day_of(2012, 1, 9), "4,4640");

    test::recording_view view;
    download_outcome out;
    ASSERT_TRUE(opening_download(f.ctx, f.db(), view, out));
    EXPECT_EQ(out.end, download_end::normal);
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Wymagane połączenie z internetem!");
    EXPECT_EQ(f.note.messages()[0].text, "Czy mam spróbować pobrać aktualną tabelę kursów?");

    const std::vector<std::string> names = names_requested(srv);
    // The previous year ends at its 31 December: no name of 2012 is tried
    // before the current year's run starts at table 1 on 2 January.
    size_t first_2012 = 0;
    while (first_2012 < names.size() && names[first_2012].substr(5, 2) != "12") ++first_2012;
    ASSERT_LT(first_2012, names.size());
    for (size_t i = first_2012; i < names.size(); ++i) EXPECT_EQ(names[i].substr(5, 2), "12");
    // 1 January itself is the start, never tried.
    EXPECT_EQ(names[0], "a001z110102.xml");
    EXPECT_EQ(names[1], "a001z110103.xml");
    EXPECT_EQ(names[first_2012 - 1], "a005z111231.xml");
    const std::vector<std::string> this_year(names.begin() + long(first_2012), names.end());
    EXPECT_EQ(this_year,
              (std::vector<std::string>{"a001z120102.xml", "c001z120102.xml", "a002z120103.xml",
                                        "c002z120103.xml", "a003z120104.xml", "c003z120104.xml",
                                        "a004z120105.xml", "c004z120105.xml", "a005z120106.xml",
                                        "a005z120107.xml", "a005z120108.xml", "a005z120109.xml",
                                        "c005z120109.xml", "a006z120110.xml", "a006z120111.xml",
                                        "a007z120110.xml", "a007z120111.xml"}));
    EXPECT_EQ(out.read.size(), 16u);

    const std::vector<std::string> rows = f.dated();
    ASSERT_EQ(rows.size(), 24u);  // 8 days x 3 currencies
    EXPECT_EQ(rows[0], "2011.01.03 EUR 001/A/NBP/2011 3.90000000 4.10000000 4.20000000");
    EXPECT_EQ(rows.back(), "2012.01.09 USD 005/A/NBP/2012 3.10000000 3.05000000 3.15000000");
    // Per 100 units on the server, per unit in the table.
    EXPECT_EQ(rows[rows.size() - 2],
              "2012.01.09 HUF 005/A/NBP/2012 0.01250000 0.01200000 0.01300000");
    // A price list in EUR now converts at the newest mid rate.
    const rate_info eur = find_rate(f.db(), "EUR");
    EXPECT_DOUBLE_EQ(eur.rate, 4.464);
    EXPECT_EQ(eur.tabela, "005/A/NBP/2012");

    // The names of the last table A are kept and saved to WALUTY.MEM.
    shell::settings_store saved;
    ASSERT_TRUE(saved.restore(f.ctx.sys_dir + "WALUTY.MEM"));
    EXPECT_EQ(saved.text("wal_k2"), "EUR");
    EXPECT_EQ(saved.text("wal_n3"), "forint (Węgry)");
    EXPECT_EQ(currency_name(saved, "USD"), "dolar amerykański");
    EXPECT_EQ(f.note.current_wait, "");
}

TEST(nbp_download, one_number_skipped_goes_on_two_in_a_row_stop) {
    struct {
        int next;   // the number published after table 2
        bool read;  // whether it is read
    } cases[] = {{4, true}, {5, false}};
    for (const auto& c : cases) {
        test::http_server srv;
        test::rates_folder f(date_time{2012, 1, 12, 8, 0, 0});
        f.use(srv.url());
        put_pair(srv, 1, day_of(2012, 1, 2), "4,4000");
        put_pair(srv, 2, day_of(2012, 1, 3), "4,4100");
        put_pair(srv, c.next, day_of(2012, 1, 5), "4,5000");
        test::recording_view view;
        download_outcome out;
        ASSERT_TRUE(year_start_download(f.ctx, f.db(), view, out));
        EXPECT_EQ(f.note.messages()[0].title, "Wymagane połączenie z internetem");
        EXPECT_EQ(f.note.messages()[0].text, "Sprawdzić tabele kursów od dnia: 2012.01.01?");
        EXPECT_EQ(out.end, download_end::normal);
        const bool found = find_rate(f.db(), "EUR").rate == 4.5;
        EXPECT_EQ(found, c.read) << c.next;
        EXPECT_EQ(out.read.size(), c.read ? 6u : 4u) << c.next;
    }
}

TEST(nbp_download, a_walk_over_found_tables_keeps_one_connection_and_rereading_overwrites) {
    test::http_server srv;
    test::rates_folder f(date_time{2012, 1, 6, 8, 0, 0});
    for (int d = 2; d <= 6; ++d) put_pair(srv, d - 1, day_of(2012, 1, d), "4,4000");
    {
        transfer::http_session http(srv.url());
        test::recording_view view;
        const auto out =
            download_tables(f.ctx, f.db(), http, day_of(2012, 1, 1), day_of(2012, 1, 6), 1, view);
        EXPECT_EQ(out.end, download_end::normal);
        EXPECT_EQ(out.requests, 10);
        EXPECT_EQ(http.connections(), 1);
        // The progress fields: the countdown, the address, the date and number.
        EXPECT_EQ(view.counts.front(), "365");
        EXPECT_EQ(view.texts[0], srv.url() + "/Kursy/xml/a001z120102.xml");
        EXPECT_EQ(view.texts[1], "2012.01.02  001/A/NBP/2012");
    }
    put_pair(srv, 5, day_of(2012, 1, 6), "4,7777");
    transfer::http_session http(srv.url());
    test::recording_view view;
    download_tables(f.ctx, f.db(), http, day_of(2012, 1, 1), day_of(2012, 1, 6), 1, view);
    EXPECT_EQ(f.dated().size(), 15u);
    EXPECT_DOUBLE_EQ(find_rate(f.db(), "EUR").rate, 4.7777);
}

TEST(nbp_download, damaged_tables_store_nothing_of_themselves_and_are_logged) {
    test::http_server srv;
    test::rates_folder f(date_time{2012, 1, 5, 8, 0, 0});
    f.use(srv.url());
    put_pair(srv, 1, day_of(2012, 1, 2), "4,4000");
    put_pair(srv, 2, day_of(2012, 1, 3), "4,4100");
    put_pair(srv, 3, day_of(2012, 1, 4), "4,4200");
    // Table A 2 lost a child of its second position; table C 3 is cut short.
    std::string a2 =
        test::nbp_doc('A', "002/A/NBP/2012", "2012-01-03",
                      {{"euro", "1", "EUR", "4,41", ""}, {"dolar", "1", "USD", "3,1", ""}});
    const size_t cut = a2.rfind("<kurs_sredni>");
    a2.erase(cut, a2.find('\n', cut) + 1 - cut);
    srv.put_table("a002z120103.xml", a2);
    const std::string c3 = test::temp_dir::read(srv.root().path() / "Kursy/xml/c003z120104.xml");
    srv.put_table("c003z120104.xml", c3.substr(0, c3.size() / 2));
    test::recording_view view;
    download_outcome out;
    ASSERT_TRUE(year_start_download(f.ctx, f.db(), view, out));
    EXPECT_EQ(out.end, download_end::normal);
    const std::vector<std::string> names = names_requested(srv);
    EXPECT_EQ(std::count(names.begin(), names.end(), "c002z120103.xml"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "a003z120104.xml"), 1);
    const std::vector<std::string> rows = f.dated();
    ASSERT_EQ(rows.size(), 6u);  // days 2 and 4
    EXPECT_EQ(rows[3], "2012.01.04 EUR 003/A/NBP/2012 4.42000000 0.00000000 0.00000000");
    ASSERT_EQ(out.problems.size(), 2u);
    EXPECT_NE(out.problems[0].find("a002z120103.xml pominięta: pozycja 2 ma 3 z 4"),
              std::string::npos)
        << out.problems[0];
    EXPECT_NE(out.problems[1].find("c003z120104.xml pominięta: dokument XML jest uszkodzony"),
              std::string::npos)
        << out.problems[1];
    const std::string log = test::temp_dir::read(f.dir.path() / "ftp.log");
    EXPECT_NE(log.find("HTTP TABELA\ta002z120103.xml"), std::string::npos);
    EXPECT_NE(log.find("HTTP GET\t" + srv.url() + "/Kursy/xml/a001z120102.xml\t\tOK (HTTP 200)"),
              std::string::npos);
    ASSERT_EQ(f.note.messages().size(), 2u);
    EXPECT_NE(f.note.messages()[1].text.find("a002z120103.xml"), std::string::npos);
}

TEST(nbp_download, a_table_whose_write_fails_stores_nothing_of_itself_and_the_others_stay) {
    // The engine refuses the selling rate of USD on 3 January (table C) and
    // EUR on 4 January (table A, after its USD went in). From a near server
    // the tables around them are mostly stored in one shared transaction;
    // each failed write must still undo its own table only.
    test::http_server srv;
    test::rates_folder f(date_time{2012, 1, 6, 8, 0, 0});
    f.use(srv.url());
    for (int d = 2; d <= 5; ++d)
        put_pair(srv, d - 1, day_of(2012, 1, d), "4,4" + std::to_string(d));
    for (const char* trigger :
         {"CREATE TRIGGER refuse_c BEFORE UPDATE OF KURS_SD ON TAB_KUR WHEN NEW.DATA = "
          "'2012-01-03' AND NEW.WALUTA = 'USD' BEGIN SELECT RAISE(ABORT, 'refused'); END",
          "CREATE TRIGGER refuse_a BEFORE INSERT ON TAB_KUR WHEN NEW.DATA = '2012-01-04' AND "
          "NEW.WALUTA = 'EUR' BEGIN SELECT RAISE(ABORT, 'refused'); END"})
        ASSERT_TRUE(f.db().exec_sql(trigger, [](const std::vector<std::string>&) {}));
    test::recording_view view;
    download_outcome out;
    ASSERT_TRUE(year_start_download(f.ctx, f.db(), view, out));
    EXPECT_EQ(out.end, download_end::normal);
    const std::vector<std::string> rows = f.dated();
    ASSERT_EQ(rows.size(), 9u);  // days 2, 3 and 5
    EXPECT_EQ(rows[0], "2012.01.02 EUR 001/A/NBP/2012 4.42000000 4.10000000 4.20000000");
    // Table A of 3 January stays, nothing of its table C (EUR came before USD).
    EXPECT_EQ(rows[3], "2012.01.03 EUR 002/A/NBP/2012 4.43000000 0.00000000 0.00000000");
    EXPECT_EQ(rows[5], "2012.01.03 USD 002/A/NBP/2012 3.10000000 0.00000000 0.00000000");
    // Nothing of 4 January, all of 5 January.
    EXPECT_EQ(rows[6], "2012.01.05 EUR 004/A/NBP/2012 4.45000000 4.10000000 4.20000000");
    EXPECT_EQ(rows[8], "2012.01.05 USD 004/A/NBP/2012 3.10000000 3.05000000 3.15000000");
    EXPECT_EQ(out.read.size(), 5u);
    EXPECT_EQ(f.errors.count, 2);
    const auto said = [&](const std::string& text) {
        return std::count(out.problems.begin(), out.problems.end(), text);
    };
    EXPECT_EQ(said("c002z120103.xml nie zapisana w tabeli kursów"), 1);
    EXPECT_EQ(said("a003z120104.xml nie zapisana w tabeli kursów"), 1);
    EXPECT_DOUBLE_EQ(find_rate(f.db(), "EUR").rate, 4.45);
}

TEST(nbp_download, a_table_of_more_than_48_positions_stores_every_rate_and_48_names) {
    test::http_server srv;
    test::rates_folder f(date_time{2012, 1, 2, 8, 0, 0});
    f.use(srv.url());
    std::vector<test::nbp_pos> many;
    for (int i = 0; i < 50; ++i) {
        const std::string code = {char('A' + i / 26), char('A' + i % 26), 'X'};
        many.push_back({"waluta " + std::to_string(i + 1), "1", code, "1,5", ""});
    }
    srv.put_table("a001z120102.xml", test::nbp_doc('A', "001/A/NBP/2012", "2012-01-02", many));
    test::recording_view view;
    download_outcome out;
    ASSERT_TRUE(year_start_download(f.ctx, f.db(), view, out));
    EXPECT_EQ(f.dated().size(), 50u);
    EXPECT_EQ(f.ctx.settings.text("wal_n48"), "waluta 48");
    EXPECT_EQ(currency_name(f.ctx.settings, "BXX"), "");  // the 50th
    ASSERT_EQ(out.problems.size(), 1u);
    EXPECT_NE(out.problems[0].find("ma 50 pozycji"), std::string::npos);
}

TEST(nbp_download, a_server_that_never_answers_ends_the_download_within_the_watch) {
    test::silent_listener silent;
    test::rates_folder f(date_time{2012, 1, 20, 8, 0, 0});
    const auto before = f.rows("TAB_KUR");
    transfer::http_session http(silent.url());
    test::recording_view view;
    const auto start = std::chrono::steady_clock::now();
    const auto out = download_tables(f.ctx, f.db(), http, day_of(2012, 1, 1), day_of(2012, 1, 20),
                                     1, view, {.watch_ms = 700});
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(out.end, download_end::timed_out);
    EXPECT_EQ(out.requests, 1);
    EXPECT_GE(ms, 650);
    EXPECT_LT(ms, 3000);
    EXPECT_GE(silent.accepted(), 1);
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(f.note.messages()[0].text,
              "Problemy z połączeniem internetowym, spróbuj ponownie za chwilę...");
    EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
    EXPECT_EQ(f.rows("TAB_KUR").size(), before.size());
}

TEST(nbp_download, servers_that_cannot_be_reached_end_it_with_the_reason) {
    test::http_server plain;  // speaks no TLS
    struct {
        std::string base;
        const char* says;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(test::closed_port()), "Brak połączenia"},
        {"https://127.0.0.1:" + std::to_string(plain.port()), "Brak połączenia"},
        {"ftp://127.0.0.1", "Niewłaściwy adres serwera kursów (nbp_url)"},
        {"http://127.0.0.1/inna/sciezka", "Niewłaściwy adres serwera kursów (nbp_url)"},
    };
    for (const auto& c : cases) {
        test::rates_folder f(date_time{2012, 1, 20, 8, 0, 0});
        f.use(c.base);
        test::recording_view view;
        download_outcome out;
        ASSERT_TRUE(opening_download(f.ctx, f.db(), view, out));
        EXPECT_EQ(out.end, download_end::unreachable) << c.base;
        EXPECT_EQ(out.requests, 1) << c.base;
        EXPECT_TRUE(f.dated().empty()) << c.base;
        ASSERT_EQ(f.note.messages().size(), 2u) << c.base;
        EXPECT_NE(f.note.messages()[1].text.find(c.says), std::string::npos)
            << c.base << ": " << f.note.messages()[1].text;
    }
}

}  // namespace
}  // namespace orb::rates
