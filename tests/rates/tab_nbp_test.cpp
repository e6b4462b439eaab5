// The rate form's core without windows: which downloads the opening runs,
// table numbers from TABELA, the buttons and the details.
#include "rates/tab_nbp.h"

#include <gtest/gtest.h>

#include "rates/nbp_docs.h"
#include "transfer/http_session.h"

namespace orb::rates {
namespace {

using test::day_of;

std::string runs_text(const std::vector<download_run>& runs) {
    std::string s;
    for (const auto& r : runs)
        s += (dtoc(r.from).empty() ? "-" : dtoc(r.from)) + ".." + dtoc(r.to) + "#" +
             std::to_string(r.start) + " ";
    return s;
}

TEST(tab_nbp, opening_runs_catch_up_the_previous_year_and_never_cross_a_year) {
    const date_time today = day_of(2012, 3, 15);
    struct {
        newest_entry newest;
        const char* runs;
    } cases[] = {
        {{{}, 0}, "2011.01.01..2011.12.31#1 2012.01.01..2012.03.15#1 "},
        {{day_of(2009, 6, 1), 110}, "2011.01.01..2011.12.31#1 2012.01.01..2012.03.15#1 "},
        {{day_of(2011, 12, 20), 246}, "2011.12.20..2011.12.31#246 2012.01.01..2012.03.15#1 "},
        {{day_of(2012, 3, 1), 43}, "2012.03.01..2012.03.15#43 "},
        {{day_of(2012, 3, 1), 0}, "2012.03.01..2012.03.15#1 "},
        {{day_of(2012, 3, 15), 52}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runs_text(opening_runs(c.newest, today)), c.runs) << dtoc(c.newest.date);
    EXPECT_EQ(runs_text({year_start_run(today)}), "2012.01.01..2012.03.15#1 ");
    EXPECT_EQ(runs_text(runs_from({day_of(2011, 5, 4), 86}, day_of(2011, 5, 10), today)),
              "2011.05.04..2011.12.31#86 2012.01.01..2012.03.15#1 ");
    EXPECT_EQ(runs_text(runs_from({}, day_of(2012, 2, 10), today)), "2012.01.01..2012.03.15#1 ");
}

TEST(tab_nbp, the_table_number_is_the_leading_sequence_number_of_tabela) {
    struct {
        const char* tabela;
        int n;
    } cases[] = {{"005/A/NBP/2012", 5},
                 {"252/A/NBP/2011", 252},
                 {"73/C/NBP/2007", 73},
                 {"7/A/NBP/2012", 7},
                 {"", 0},
                 {"A/1", 0},
                 {"1", 1},
                 {"12", 12},
                 {"9X5", 0}};
    for (const auto& c : cases) EXPECT_EQ(table_number(c.tabela), c.n) << c.tabela;
}

TEST(tab_nbp, buttons_show_the_newest_dates_currencies_with_their_names) {
    test::rates_folder f(day_of(2012, 1, 20));
    f.add("TAB_KUR", {{{"WALUTA", std::string("EUR")}, {"DATA", day_of(2012, 1, 9)}},
                      {{"WALUTA", std::string("XYZ")}, {"DATA", day_of(2012, 1, 9)}},
                      {{"WALUTA", std::string("USD")}, {"DATA", day_of(2012, 1, 9)}},
                      {{"WALUTA", std::string("CHF")}, {"DATA", day_of(2012, 1, 5)}}});
    f.ctx.settings.set("wal_k1", shell::setting_value::of_text("EUR"));
    f.ctx.settings.set("wal_n1", shell::setting_value::of_text("euro"));
    f.ctx.settings.set("wal_k2", shell::setting_value::of_text("USD"));
    f.ctx.settings.set("wal_n2", shell::setting_value::of_text("dolar amerykański"));
    const auto b = build_buttons(f.db(), f.ctx.settings);
    // Order 2 descending: within the newest date the codes descending.
    EXPECT_EQ(b[0].caption, "  XYZ  -  ");
    EXPECT_FALSE(b[0].bold);
    EXPECT_EQ(b[1].caption, "  USD  -  dolar amerykański");
    EXPECT_TRUE(b[1].bold);
    EXPECT_EQ(b[2].caption, "  EUR  -  euro");
    EXPECT_TRUE(b[2].enabled);
    for (size_t k = 3; k < b.size(); ++k) {
        EXPECT_EQ(b[k].caption, "") << k;
        EXPECT_FALSE(b[k].enabled) << k;
    }
    EXPECT_EQ(code_of_caption(b[1].caption), "USD");
    EXPECT_EQ(code_of_caption(""), "");
}

TEST(tab_nbp, details_use_the_mask_and_the_name_list) {
    test::rates_folder f(day_of(2012, 1, 20));
    f.ctx.settings.set("wal_k7", shell::setting_value::of_text("HUF"));
    f.ctx.settings.set("wal_n7", shell::setting_value::of_text("forint (Węgry)"));
    const rate_details d =
        details_of(f.ctx.settings, "HUF", "005/A/NBP/2012      ", day_of(2012, 1, 9), 0.01257);
    EXPECT_EQ(d.heading, "HUF");
    EXPECT_EQ(d.name, "forint (Węgry)");
    EXPECT_EQ(d.number, "005/A/NBP/2012");
    EXPECT_EQ(d.date, "2012.01.09");
    EXPECT_EQ(d.mid, " 0.01257000");
    EXPECT_EQ(d.unit, "zł / HUF");
    EXPECT_EQ(details_of(f.ctx.settings, "EUR", "", {}, 4.464).mid, " 4.46400000");
}

TEST(tab_nbp, the_base_address_is_a_bare_scheme_and_host) {
    struct {
        const char* base;
        const char* out;
    } cases[] = {
        {"https://www.nbp.pl", "https://www.nbp.pl"},
        {"  HTTP://127.0.0.1:8080/  ", "http://127.0.0.1:8080"},
        {"http://[::1]:81", "http://[::1]:81"},
        {"", ""},
        {"www.nbp.pl", ""},
        {"ftp://www.nbp.pl", ""},
        {"file:///etc/passwd", ""},
        {"http://user:pw@host", ""},
        {"http://host/Kursy", ""},
        {"http://host/?q=1", ""},
        {"http://host/#x", ""},
        {"http://ho st", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(transfer::http_base(c.base), c.out) << c.base;
}

}  // namespace
}  // namespace orb::rates
