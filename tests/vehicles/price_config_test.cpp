// The price configurator's rules on a small catalogue: which buttons read
// what, the version's prices, the option list WP_TMP and its marks, and the
// totals in zloty by the stored rates (each amount rounded before it is
// added; a currency without a rate counts 0).
#include "vehicles/price_config.h"

#include <gtest/gtest.h>

#include "vehicles/catalogue_folder.h"

namespace orb::test {
namespace {

using vehicles::price_config;

struct config_folder : catalogue_folder {
    config_folder() {
        set_make(1, "ORB", "Orbis");
        set_make(2, "KOM", "Kometa");
        add("MODELE", {model("ORB", "KM1", "Kometa", 1), model("ORB", "ST1", "Strzała", 2),
                       model("ORB", "M22", "Za daleko", 22), model("ORB", "M00", "Zero", 0),
                       model("KOM", "K01", "Kosmos", 1)});
        add("WERSJE",
            {version("ORB", "KM1", "V1", 1, "1.6 Comfort", 0, "", 95000, "PLN", 100000, "EUR"),
             version("ORB", "KM1", "V2", 2, "2.0 Sport", 0, "", 1000, "USD", 2000, "PLN"),
             version("ORB", "KM1", "V21", 21, "Poza listą", 0, "", 1, "PLN", 1, "PLN"),
             version("ORB", "ST1", "S1", 1, "Strzała 1", 500, "PLN", 600, "PLN", 700, "PLN")});
        add("WYPOSAZ",
            {option("ORB", "KM1", "V1", "ABS", "System ABS", "T", "", 10, "PLN", 20, "PLN"),
             option("ORB", "KM1", "V1", "KL1", "Klimatyzacja", "", "T", 1, "GBP", 1, "GBP"),
             option("ORB", "KM1", "V1", "KL2", "Nawigacja", "", "T", 1, "GBP", 1, "GBP"),
             option("ORB", "KM1", "V1", "HAK", "Hak", "", "T", 5, "XXX", 5, "XXX"),
             option("ORB", "KM1", "V2", "RAD", "Radio", "", "T", 100, "PLN", 100, "PLN"),
             option("ORB", "KM1", "V2", "SZY", "Szyby", "T", "T", 30, "PLN", 40, "PLN")});
        // Two EUR tables: the newest one counts.
        add("TAB_KUR", {{{"WALUTA", "EUR"}, {"DATA", date_time{2024, 5, 10}}, {"KURS_SR", 4.0}},
                        {{"WALUTA", "EUR"}, {"DATA", date_time{2024, 5, 16}}, {"KURS_SR", 4.3215}},
                        {{"WALUTA", "GBP"}, {"DATA", date_time{2024, 5, 16}}, {"KURS_SR", 4.3226}},
                        {{"WALUTA", "USD"}, {"DATA", date_time{2024, 5, 16}}, {"KURS_SR", 4.0}}});
    }
    void set_make(int n, const std::string& k, const std::string& m) {
        ctx.settings.set("ces_k_" + std::to_string(n), shell::setting_value::of_text(k));
        ctx.settings.set("ces_m_" + std::to_string(n), shell::setting_value::of_text(m));
    }
    static store::record model(const std::string& mr, const std::string& md,
                               const std::string& name, int pos) {
        return {{"KOD_MR", mr}, {"KOD_MD", md}, {"NAZWA", name}, {"POZYCJA", double(pos)}};
    }
    static store::record version(const std::string& mr, const std::string& md,
                                 const std::string& wr, int pos, const std::string& name, double cz,
                                 const std::string& wz, double cr, const std::string& wrc,
                                 double cs, const std::string& ws) {
        return {{"KOD_MR", mr},    {"KOD_MD", md}, {"KOD_WR", wr},   {"POZYCJA", double(pos)},
                {"NAZWA", name},   {"CENA_Z", cz}, {"WALUTA_Z", wz}, {"CENA_R", cr},
                {"WALUTA_R", wrc}, {"CENA_S", cs}, {"WALUTA_S", ws}};
    }
    static store::record option(const std::string& mr, const std::string& md, const std::string& wr,
                                const std::string& wp, const std::string& opis,
                                const std::string& st, const std::string& op, double cr,
                                const std::string& wrc, double cs, const std::string& ws) {
        return {{"KOD_MR", mr},    {"KOD_MD", md},   {"KOD_WR", wr},   {"KOD_WP", wp},
                {"OPIS_1", opis},  {"STANDARD", st}, {"OPCJA", op},    {"CENA_R", cr},
                {"WALUTA_R", wrc}, {"CENA_S", cs},   {"WALUTA_S", ws}, {"CENA_Z", cr},
                {"WALUTA_Z", wrc}};
    }
};

size_t row_of(const price_config& c, const std::string& kod) {
    for (size_t i = 0; i < c.options().size(); ++i)
        if (c.options()[i].kod_wp == kod) return i;
    return c.options().size();
}

TEST(PriceConfig, ButtonsShowTheMakesModelsAndVersionsOfTheirPositions) {
    config_folder f;
    f.set_make(3, "", "Bez kodu");
    price_config c(f.ctx);
    EXPECT_EQ(c.makes()[0].caption, "(ORB) - Orbis");
    EXPECT_TRUE(c.makes()[1].enabled);
    for (int n = 3; n <= 7; ++n) {
        EXPECT_EQ(c.makes()[size_t(n - 1)].caption, ".....");
        EXPECT_FALSE(c.makes()[size_t(n - 1)].enabled);
    }
    // Make 1, model 1, version 1 are chosen at opening.
    EXPECT_EQ(c.make(), 1);
    EXPECT_EQ(c.models()[0].caption, "(KM1) - Kometa");
    EXPECT_EQ(c.models()[1].caption, "(ST1) - Strzała");
    int enabled = 0;
    for (const auto& b : c.models()) enabled += b.enabled;
    EXPECT_EQ(enabled, 2);  // positions 0 and 22 have no button
    EXPECT_EQ(c.model_name(), "Kometa");
    EXPECT_EQ(c.model_code(), "KM1");
    EXPECT_EQ(c.versions_label(), "Wersje modelu (KM1)");
    enabled = 0;
    for (const auto& b : c.versions()) enabled += b.enabled;
    EXPECT_EQ(enabled, 2);  // position 21 has no button
    EXPECT_EQ(c.versions()[1].caption, "(V2 ) - 2.0 Sport");
    EXPECT_EQ(c.version_name(), "1.6 Comfort");
    EXPECT_EQ(c.options_label(), "Lista opcji wersji (KM1) (V1 )");
    EXPECT_DOUBLE_EQ(c.dealer_price(), 95000);
    EXPECT_EQ(c.customer_currency(), "EUR");

    // Another make: its models; a model without versions: none.
    c.choose_make(2);
    EXPECT_EQ(c.models()[0].caption, "(K01) - Kosmos");
    EXPECT_EQ(c.versions()[0].caption, ".....");
    EXPECT_EQ(c.version_name(), "");
    EXPECT_TRUE(c.options().empty());
    EXPECT_EQ(c.options_label(), "Lista opcji");
}

TEST(PriceConfig, WithoutMakesEveryButtonIsDisabledAndTheListsStayEmpty) {
    catalogue_folder f;
    for (int n = 1; n <= 7; ++n) {
        f.ctx.settings.set("ces_k_" + std::to_string(n), shell::setting_value::of_text(""));
        f.ctx.settings.set("ces_m_" + std::to_string(n), shell::setting_value::of_text(""));
    }
    // A model with a blank make code is not taken for make 1's.
    f.add("MODELE", {config_folder::model("", "X01", "Bez marki", 1)});
    price_config c(f.ctx);
    for (const auto& b : c.makes()) EXPECT_FALSE(b.enabled);
    for (const auto& b : c.models()) EXPECT_FALSE(b.enabled);
    EXPECT_TRUE(c.options().empty());
    EXPECT_EQ(c.versions_label(), "Wersje");
    EXPECT_EQ(c.totals_line(),
              "RAZEM (netto): cena zakupu: 0.00 zł, cena dla dealera: 0.00zł, cena dla klienta: "
              "0.00zł");
}

TEST(PriceConfig, TotalsConvertEveryPriceRoundedAndCountStandardAndMarkedRows) {
    config_folder f;
    price_config c(f.ctx);
    // Version 1: dealer 95,000.00 PLN, customer 100,000.00 EUR at 4.3215;
    // the standard ABS (10 / 20 PLN) always counts.
    ASSERT_EQ(c.options().size(), 4u);
    EXPECT_EQ(c.options()[0].kind_text(), "S");
    EXPECT_EQ(c.options()[0].description(), "System ABS ");
    EXPECT_DOUBLE_EQ(c.totals().dealer, 95010.00);
    EXPECT_DOUBLE_EQ(c.totals().klient, 432170.00);
    EXPECT_DOUBLE_EQ(c.totals().zakup, 10.00);

    // A standard row cannot be marked.
    EXPECT_FALSE(c.toggle(row_of(c, "ABS")));
    // Two options of 1.00 GBP at 4.3226 add 4.32 each: 8.64, where the
    // rounded sum of 8.6452 would give 8.65.
    EXPECT_TRUE(c.toggle(row_of(c, "KL1")));
    EXPECT_TRUE(c.toggle(row_of(c, "KL2")));
    EXPECT_EQ(c.options()[row_of(c, "KL1")].wybor, "T");
    EXPECT_DOUBLE_EQ(c.totals().klient, 432170.00 + 8.64);
    // A currency without a rate counts 0; its own column keeps its price.
    EXPECT_TRUE(c.toggle(row_of(c, "HAK")));
    EXPECT_DOUBLE_EQ(c.totals().klient, 432170.00 + 8.64);
    EXPECT_DOUBLE_EQ(c.options()[row_of(c, "HAK")].cena_s, 5);
    // Unmarking takes the prices off again.
    EXPECT_TRUE(c.toggle(row_of(c, "KL2")));
    EXPECT_DOUBLE_EQ(c.totals().klient, 432170.00 + 4.32);
    EXPECT_EQ(c.totals_line(),
              "RAZEM (netto): cena zakupu: 14.32 zł, cena dla dealera: 95,014.32zł, cena dla "
              "klienta: 432,174.32zł");

    // Version 2 starts unmarked: its USD dealer price at 4.0 and its
    // standard row only.
    c.choose_version(2);
    for (const auto& o : c.options()) EXPECT_EQ(o.wybor, "");
    EXPECT_EQ(c.options()[row_of(c, "SZY")].kind_text(), "SO");
    EXPECT_DOUBLE_EQ(c.totals().dealer, 4000.00 + 30.00);
    EXPECT_DOUBLE_EQ(c.totals().klient, 2000.00 + 40.00);
    // Back to version 1: the marks are gone.
    c.choose_version(1);
    EXPECT_DOUBLE_EQ(c.totals().klient, 432170.00);
}

TEST(PriceConfig, OptionListIsTheTemporaryTableOfTheVersion) {
    config_folder f;
    price_config c(f.ctx);
    store::table* tmp = f.ctx.areas.at("WP_TMP");
    ASSERT_TRUE(tmp);
    ASSERT_EQ(tmp->def().fields.size(), 14u);
    EXPECT_EQ(tmp->reccount(), 4);
    c.toggle(row_of(c, "KL1"));
    tmp->go(int64_t(row_of(c, "KL1")) + 1);
    EXPECT_EQ(tmp->text("WYBOR"), "T");
    // Every row names its option's record in WYPOSAZ.
    EXPECT_EQ(c.options()[row_of(c, "KL1")].rekord, 2);
    c.choose_model(2);
    tmp = f.ctx.areas.at("WP_TMP");
    ASSERT_TRUE(tmp);
    EXPECT_EQ(tmp->reccount(), 0);
}

TEST(PriceText, FollowsTheMaskAndShowsLargerTotalsWhole) {
    struct case_ {
        double v;
        const char* text;
    };
    const case_ cases[] = {{0, "0.00"},
                           {95000, "95,000.00"},
                           {0.5, "0.50"},
                           {999999999.99, "999,999,999.99"},
                           {1234567890.12, "1,234,567,890.12"},
                           {-1500.4, "-1,500.40"}};
    for (const auto& c : cases) EXPECT_EQ(vehicles::price_text(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace orb::test
