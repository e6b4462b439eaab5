// The JSON form of a release report for the command line: what it accepts
// and what it refuses, naming the key.
#include "vehicles/sale_source.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace orb::vehicles {
namespace {

TEST(sale_from_json, a_full_report) {
    auto e = sale_from_json(R"({"vin": "WDB12345678654321", "marka": "ORBIS", "model": "Kometa",
        "wersja": "1.6", "nr_rej_pl": "KR 1", "fakt_nr": "F/1", "fakt_dt": "2024.05.16",
        "wyd_dt": "2024.05.17", "przebieg": 12, "n_nazwa_1": "Jan", "n_nazwa_4": "x",
        "n_nip": "1", "u_nazwa_1": "Ewa", "u_nip": "2", "u_email": "e@x.pl", "u_telef": "600",
        "zgoda_a": null, "zgoda_b": true, "zgoda_e": false, "zgoda_f": true,
        "assist_typ": "2", "assist_un": true, "ass_term": "", "gwar_typ": 2,
        "gwar_term": "2028.05.16", "finans_typ": "K", "branza": "HP011", "zrodlo": 7})");
    ASSERT_TRUE(e) << e.message();
    EXPECT_EQ(e->vin, "WDB12345678654321");
    EXPECT_EQ(e->n[3], "x");
    EXPECT_EQ(e->u[0], "Ewa");
    EXPECT_EQ(dtoc(e->fakt_dt), "2024.05.16");
    EXPECT_TRUE(e->ass_term.empty());
    EXPECT_EQ(e->przebieg, 12);
    EXPECT_EQ(e->zgoda_a, consent::undetermined);
    EXPECT_EQ(e->zgoda_b, consent::checked);
    EXPECT_EQ(e->zgoda_e, consent::unchecked);
    EXPECT_EQ(e->assist_typ, 2);
    EXPECT_TRUE(e->assist_un);
    EXPECT_EQ(e->gwar_typ, 2);
    EXPECT_EQ(e->finans, financing::credit);
    EXPECT_EQ(e->zrodlo, 7);
}

TEST(sale_from_json, keys_left_out_take_the_screens_starting_values) {
    auto e = sale_from_json("{}");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->zgoda_a, consent::checked);
    EXPECT_EQ(e->zgoda_b, consent::undetermined);
    EXPECT_EQ(e->assist_typ, 1);
    EXPECT_EQ(e->finans, financing::none);
    EXPECT_EQ(e->zrodlo, 0);
}

TEST(sale_from_json, refusals_name_the_key) {
    struct c {
        const char* json;
        const char* message_part;
    } cases[] = {
        {"not json", "nie jest poprawnym JSON"},
        {"[1, 2]", "jeden obiekt"},
        {R"({"kolor": "biały"})", "Nieznane pole kolor"},
        {R"({"vin": 17})", "Pole vin"},
        {R"({"fakt_dt": "2024-05-16"})", "Pole fakt_dt"},
        {R"({"wyd_dt": "2023.02.29"})", "Pole wyd_dt"},
        {R"({"przebieg": 12.5})", "Pole przebieg"},
        {R"({"przebieg": -1})", "Pole przebieg"},
        {R"({"przebieg": 100000000})", "Pole przebieg"},
        {R"({"zrodlo": 100})", "Pole zrodlo"},
        {R"({"zgoda_b": "T"})", "Pole zgoda_b"},
        {R"({"assist_un": null})", "Pole assist_un"},
        {R"({"assist_typ": "3"})", "Pole assist_typ"},
        {R"({"finans_typ": "X"})", "Pole finans_typ"},
    };
    for (const auto& x : cases) {
        auto e = sale_from_json(x.json);
        EXPECT_FALSE(e) << x.json;
        EXPECT_NE(e.message().find(x.message_part), std::string::npos)
            << x.json << ": " << e.message();
    }
}

}  // namespace
}  // namespace orb::vehicles
