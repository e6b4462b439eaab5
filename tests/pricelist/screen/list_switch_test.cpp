// The list switch on a data folder: each type letter's table under CEN_ZEW,
// captions, currencies and rates, the import availability of both kinds of
// list, the two failures and the list buttons.
#include "pricelist/screen/list_switch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orders/substitute_list.h"
#include "store/access.h"
#include "support/price_folder.h"

namespace orb::pricelist {
namespace {

struct switch_env : test::price_folder {
    switch_env() {
        ctx.profile.glob_adr1 = " AUTO-CZĘŚCI Sp. z o.o. ";
        ctx.profile.glob_adr2 = "ul. Długa 5";
        ctx.profile.glob_adr3 = "Kraków  ";
        set_number("cen_dst0", 123);
        add("CENY_XX", {{{"KOD_PROD", "B-2"}, {"NAZWA", "Drugi"}, {"CENA", 2.0}},
                        {{"KOD_PROD", "A-1"}, {"NAZWA", "Pierwszy"}, {"CENA", 1.0}}});
        add("CENY_MB", {{{"KOD_PROD", "M-1"}, {"NAZWA", "Mb"}, {"CENA_D", 5.0}}});
        add_rate("EUR", {2012, 6, 29}, 4.2345, "125/A/NBP/2012");
    }
    // List n of a type letter and currency.
    void list(int n, const std::string& letter, const std::string& currency = "PLN") {
        const std::string k = std::to_string(n);
        set("cen_frm" + k, letter);
        set("cen_wal" + k, currency);
        set_number("cen_dst" + k, 42);
    }
    std::string open_table() const {
        const store::table* t = ctx.areas.at(cen_zew_alias);
        return t ? t->name() : "";
    }
};

// Which letter a list number stands for and whether switching to it lets go
// of the list table first (the grid must release it before).
TEST(list_switch, the_letter_of_a_list_and_whether_its_switch_closes_the_table) {
    switch_env env;
    env.list(1, "M");
    env.list(2, "Q");  // no type the screen knows
    env.list(3, "p");  // any case
    struct case_ {
        int n;
        const char* letter;
        bool closes;
    };
    const case_ cases[] = {{0, "X", true}, {1, "M", true}, {2, "Q", false}, {3, "p", true},
                           {4, "", false}, {5, "", true},  {-1, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(list_letter(env.ctx, c.n), c.letter);
        EXPECT_EQ(switch_closes_list(env.ctx, c.n), c.closes);
    }
    EXPECT_FALSE(env.ctx.areas.used(orders::zmm_alias));
    ASSERT_TRUE(open_screen_tables(env.ctx));
    EXPECT_TRUE(env.ctx.areas.used(orders::zmm_alias));
    EXPECT_TRUE(env.ctx.areas.used("TAB_KUR"));
    EXPECT_TRUE(open_screen_tables(env.ctx));  // open already: nothing changes
}

TEST(list_switch, basic_list) {
    switch_env env;
    env.set("akt_uzup", "20120701103000");
    const list_state s = list_switch(env.ctx, 0);
    EXPECT_EQ(s.outcome, switch_outcome::shown);
    EXPECT_EQ(s.type_letter, "X");
    EXPECT_EQ(env.open_table(), "CENY_XX");
    EXPECT_EQ(s.caption,
              "Cennik dostawcy: AUTO-CZĘŚCI Sp. z o.o. ul. Długa 5 Kraków  nr: [000123]"
              "   Kod cennika: 20120701103000");
    EXPECT_EQ(s.currency_label, "PLN");
    EXPECT_EQ(s.rate.rate, 1);
    EXPECT_EQ(s.rate_text, "1.000000 zł / PLN");
    EXPECT_EQ(s.rate_table_text, "");
    EXPECT_EQ(env.ctx.glob_wal, "PLN");
    EXPECT_TRUE(s.query_enabled);
    EXPECT_EQ(s.vat, 23);
    EXPECT_TRUE(env.note.messages().empty());
    // The grid starts on the first item in code order.
    const store::table* t = env.ctx.areas.at(cen_zew_alias);
    EXPECT_EQ(t->order(), 1);
    EXPECT_EQ(t->text("KOD_PROD").substr(0, 3), "A-1");
    // Without a stamp the caption ends after the number.
    env.set("akt_uzup", std::string(14, ' '));
    EXPECT_EQ(list_switch(env.ctx, 0).caption.find("Kod cennika"), std::string::npos);
}

TEST(list_switch, update_availability_of_the_basic_list) {
    struct c {
        std::vector<std::string> files;  // in "import"
        std::string akt_uzup;
        std::string label;
        bool enabled, green;
    } cases[] = {
        {{}, std::string(14, ' '), "", false, true},
        {{"20120701103000_INFO.DBF"},
         "20120701103000",
         "Dostępna aktualizacja z dnia: 2012.07.01 10:30:00",
         true,
         false},
        {{"20120701103000_info.dbf"},
         "20120601000000",
         "Dostępna aktualizacja z dnia: 2012.07.01 10:30:00",
         true,
         true},
        // The first in listing order is taken.
        {{"20120702000000_INFO.DBF", "20120615000000_INFO.DBF"},
         "20120615000000",
         "Dostępna aktualizacja z dnia: 2012.06.15 00:00:00",
         true,
         false},
        // Names of another form are not update files.
        {{"2012070110300_INFO.DBF", "20120701103000_INFO.TXT", "20120701103000.DBF"},
         "20120701103000",
         "",
         false,
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        switch_env env;
        std::filesystem::create_directories(env.dir.path() / "import");
        for (const auto& f : k.files) env.dir.write("import/" + f, "x");
        env.set("akt_uzup", k.akt_uzup);
        const list_state s = list_switch(env.ctx, 0);
        EXPECT_EQ(s.update_text, k.label);
        EXPECT_EQ(s.import_enabled, k.enabled);
        EXPECT_EQ(s.import_green, k.green);
    }
}

TEST(list_switch, every_type_letter_opens_its_table) {
    struct c {
        const char* letter;
        const char* table;
    } cases[] = {{"N", "CENY_NS"}, {"P", "CENY_PG"}, {"C", "CENY_PG"}, {"M", "CENY_MB"},
                 {"D", "CENY_DB"}, {"S", "CENY_SB"}, {"Z", "CENY_MZ"}, {"V", "CENY_VL"},
                 {"U", "CENY_SU"}, {"F", "CENY_FI"}};
    switch_env env;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.letter);
        env.list(3, k.letter);
        const list_state s = list_switch(env.ctx, 3);
        EXPECT_EQ(s.outcome, switch_outcome::shown);
        EXPECT_EQ(env.open_table(), k.table);
        ASSERT_NE(s.type, nullptr);
        EXPECT_EQ(s.type->table, k.table);
        EXPECT_EQ(s.caption, "Cennik dostawcy nr: [000042]");
        EXPECT_FALSE(s.query_enabled);
        EXPECT_EQ(s.update_text, "");
    }
    EXPECT_EQ(env.ctx.areas.area_of(cen_zew_alias).has_value(), true);
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(list_switch, currencies_and_rates) {
    struct c {
        const char* code;
        const char* label;
        double rate;
        const char* rate_text;
        const char* table_text;
    } cases[] = {
        {"PLN", "PLN", 1, "1.000000 zł / PLN", ""},
        {"ZLP", "PLN", 1, "1.000000 zł / PLN", ""},
        {"ZL ", "PLN", 1, "1.000000 zł / PLN", ""},
        {" ZL", "PLN", 1, "1.000000 zł / PLN", ""},
        {"EUR", "EUR", 4.2345, "4.234500 zł / EUR", "tab.125/A/NBP/2012 z dn.2012.06.29"},
        {"GBP", "GBP", 0, "0.000000 zł / GBP", ""},  // no rate row: nothing reported
    };
    switch_env env;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        env.list(1, "M", k.code);
        const list_state s = list_switch(env.ctx, 1);
        EXPECT_EQ(s.outcome, switch_outcome::shown);
        EXPECT_EQ(s.currency_label, k.label);
        EXPECT_EQ(env.ctx.glob_wal, k.label);
        EXPECT_DOUBLE_EQ(s.rate.rate, k.rate);
        EXPECT_EQ(s.rate_text, k.rate_text);
        EXPECT_EQ(s.rate_table_text, k.table_text);
    }
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(list_switch, two_lists_with_one_letter_show_one_table) {
    switch_env env;
    env.list(1, "M");
    env.list(2, "M", "EUR");
    const list_state a = list_switch(env.ctx, 1);
    const int64_t rows_a = env.ctx.areas.at(cen_zew_alias)->reccount();
    const list_state b = list_switch(env.ctx, 2);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.type_letter, b.type_letter);  // one current order per letter
    EXPECT_EQ(env.open_table(), "CENY_MB");
    EXPECT_EQ(env.ctx.areas.at(cen_zew_alias)->reccount(), rows_a);
    EXPECT_EQ(env.ctx.areas.at(cen_zew_alias)->text("KOD_PROD").substr(0, 3), "M-1");
}

TEST(list_switch, unknown_letter_keeps_the_previous_list) {
    for (const char* letter : {"Q", "", "7"}) {
        SCOPED_TRACE(letter);
        switch_env env;
        ASSERT_EQ(list_switch(env.ctx, 0).outcome, switch_outcome::shown);
        env.list(1, letter, "EUR");
        const list_state s = list_switch(env.ctx, 1);
        EXPECT_EQ(s.outcome, switch_outcome::unknown_type);
        EXPECT_EQ(s.type, nullptr);
        const auto m = env.note.messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].title, "Nic z tego...");
        EXPECT_EQ(m[0].text, "Niewłaściwy format cennika - skoryguj 'opcje'...");
        EXPECT_EQ(m[0].timeout_ms, 0);
        EXPECT_EQ(env.open_table(), "CENY_XX") << "the previous rows stay";
        // Caption and rate are already those of the new list.
        EXPECT_EQ(s.caption, "Cennik dostawcy nr: [000042]");
        EXPECT_EQ(s.rate_text, "4.234500 zł / EUR");
        // The screen goes on working: back to list 0.
        EXPECT_EQ(list_switch(env.ctx, 0).outcome, switch_outcome::shown);
    }
}

TEST(list_switch, list_table_that_cannot_be_opened) {
    switch_env env;
    ASSERT_EQ(list_switch(env.ctx, 0).outcome, switch_outcome::shown);
    ASSERT_TRUE(env.db().drop_table("CENY_SB"));
    env.list(4, "S");
    const list_state s = list_switch(env.ctx, 4);
    EXPECT_EQ(s.outcome, switch_outcome::cannot_open);
    const auto m = env.note.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().title, "Nic z tego");
    EXPECT_EQ(m.back().text, "Nie mogę otworzyć pliku z cennikiem dostawcy");
    EXPECT_EQ(m.back().timeout_ms, 0);
    EXPECT_FALSE(env.ctx.areas.used(cen_zew_alias)) << "the grid is emptied";
    EXPECT_EQ(list_switch(env.ctx, 0).outcome, switch_outcome::shown);
    EXPECT_EQ(env.open_table(), "CENY_XX");
}

TEST(list_switch, out_of_range_does_nothing_else) {
    for (int n : {-1, 5, 99}) {
        SCOPED_TRACE(n);
        switch_env env;
        const list_state s = list_switch(env.ctx, n);
        EXPECT_EQ(s.outcome, switch_outcome::out_of_range);
        EXPECT_FALSE(s.import_enabled);
        EXPECT_FALSE(env.ctx.areas.used(cen_zew_alias));
        EXPECT_TRUE(env.note.messages().empty());
    }
}

TEST(list_switch, other_tables_stay_open) {
    switch_env env;
    for (const char* mode : {"SELECT", "NOSELECT"}) {
        SCOPED_TRACE(mode);
        env.ctx.glob_open = "NOSELECT";
        ASSERT_TRUE(store::open_dbc(env.ctx, "CEN", "ZAMIEN", "S", "ZMM"));
        ASSERT_TRUE(store::open_dbc(env.ctx, "CEN", "TAB_KUR", "S", "TAB_KUR"));
        env.ctx.glob_open = mode;
        env.list(1, "M");
        ASSERT_EQ(list_switch(env.ctx, 0).outcome, switch_outcome::shown);
        ASSERT_EQ(list_switch(env.ctx, 1).outcome, switch_outcome::shown);
        EXPECT_TRUE(env.ctx.areas.used("ZMM"));
        EXPECT_TRUE(env.ctx.areas.used("TAB_KUR"));
        EXPECT_EQ(env.open_table(), "CENY_MB");
    }
}

TEST(list_switch, import_of_a_price_list_needs_its_source_file) {
    switch_env env;
    env.dir.write("src/cennik.txt", "x");
    struct c {
        std::string folder, file;
        bool enabled;
    } cases[] = {
        {env.dir.str() + "/src", "cennik.txt", true},
        {env.dir.str() + "/src/", "cennik.txt", true},
        {"  " + env.dir.str() + "/src  ", "cennik.txt  ", true},
        {env.dir.str() + "/src", "brak.txt", false},
        {env.dir.str() + "/src", "", false},  // a folder is no source file
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.folder + "|" + k.file);
        env.list(2, "P");
        env.set("cen_src2", k.folder);
        env.set("cen_plk2", k.file);
        const list_state s = list_switch(env.ctx, 2);
        EXPECT_EQ(s.import_enabled, k.enabled);
        EXPECT_FALSE(s.import_green);
        EXPECT_EQ(s.update_text, "");
    }
}

TEST(list_switch, list_buttons) {
    switch_env env;
    env.set("cen_naz0", "Podstawowy");
    env.set("cen_frm1", "M");
    env.set("cen_trg1", "X");
    env.set("cen_naz1", "Moto");
    env.set("cen_frm2", "P");  // no target: shown, disabled, default caption
    env.set("cen_naz2", "Nie widać");
    env.set("cen_frm3", " ");
    env.set("cen_trg3", "X");
    const auto b = list_buttons(env.ctx);
    EXPECT_EQ(b[0].caption, "Podstawowy");
    EXPECT_TRUE(b[0].enabled);
    EXPECT_TRUE(b[1].shown);
    EXPECT_TRUE(b[1].enabled);
    EXPECT_EQ(b[1].caption, "Moto");
    EXPECT_TRUE(b[2].shown);
    EXPECT_FALSE(b[2].enabled);
    EXPECT_EQ(b[2].caption, "Cennik - 2");
    EXPECT_FALSE(b[3].shown);
    EXPECT_FALSE(b[3].enabled);
    EXPECT_FALSE(b[4].shown);
    EXPECT_EQ(b[4].caption, "Cennik - 4");
}

}  // namespace
}  // namespace orb::pricelist
