// The pickers' data and the vehicle lists: the line-of-business list in BRN,
// the customer sources, the status filter of the lists, the VIN lookup.
#include <gtest/gtest.h>

#include "orders/temp_table.h"
#include "vehicle_folder.h"
#include "vehicles/brn_list.h"
#include "vehicles/car_list.h"
#include "vehicles/sources.h"
#include "vehicles/vin_lookup.h"

namespace orb::vehicles {
namespace {

using test::vehicle_folder;

TEST(brn_list, fifty_entries_loaded_in_their_order_with_headings) {
    vehicle_folder f;
    store::table* brn = load_brn(f.ctx);
    ASSERT_TRUE(brn);
    std::vector<std::string> codes;
    int headings = 0;
    for (brn->go_top(); !brn->eof(); brn->skip(1)) {
        const std::string kod = orders::rtrim(brn->text("KOD"));
        codes.push_back(kod);
        const bool heading = is_brn_heading(kod);
        headings += heading;
        // Headings carry the group, the others only the description.
        EXPECT_EQ(orders::rtrim(brn->text("GRUPA")).empty(), !heading) << kod;
        EXPECT_EQ(orders::rtrim(brn->text("BRANZA")).empty(), heading) << kod;
    }
    ASSERT_EQ(codes.size(), 50u);
    EXPECT_EQ(headings, 4);
    EXPECT_EQ(codes[0], "H 000");
    EXPECT_EQ(codes[12], "H 005");  // last of its group despite its code
    EXPECT_EQ(codes[13], "U 000");
    EXPECT_EQ(codes[49], "P 003");
    // Loading again starts afresh, on the first row.
    brn = load_brn(f.ctx);
    ASSERT_TRUE(brn);
    EXPECT_EQ(brn->reccount(), 50);
    EXPECT_EQ(orders::rtrim(brn->text("KOD")), "H 000");
    const auto& e = brn_entries();
    EXPECT_STREQ(e[36].branza, "Art.. Rolno-spożywcze");
    EXPECT_STREQ(e[40].branza, "Chemia gosp. I kosmetyki");
}

TEST(brn_list, headings_are_the_codes_ending_in_000) {
    struct c {
        const char* kod;
        bool heading;
    } cases[] = {{"H 000", true},  {"HP000", true},  {"U 000", true}, {"HP011", false},
                 {"H 001", false}, {"P 003", false}, {"", false},     {"000", false}};
    for (const auto& x : cases) EXPECT_EQ(is_brn_heading(x.kod), x.heading) << x.kod;
}

TEST(sources, the_proposal_and_saving_under_a_code) {
    vehicle_folder f;
    auto rows = list_sources(f.ctx);
    ASSERT_TRUE(rows);
    EXPECT_EQ(proposed_source_code(*rows), 1);  // an empty table

    f.add("ZRODLA", {{{"KOD", 5.0}, {"OPIS", std::string("Targi")}},
                     {{"KOD", 1.0}, {"OPIS", std::string("Polecenie")}},
                     {{"KOD", 2.0}, {"OPIS", std::string("Internet")}}});
    rows = list_sources(f.ctx);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].kod, 1);  // code order
    EXPECT_EQ((*rows)[2].kod, 5);
    EXPECT_EQ(proposed_source_code(*rows), 6);

    // Saving under an existing code replaces its description, adds nothing.
    EXPECT_TRUE(save_source(f.ctx, 2, "Strona internetowa"));
    EXPECT_EQ(f.rows("ZRODLA").size(), 3u);
    rows = list_sources(f.ctx);
    EXPECT_EQ((*rows)[1].opis, "Strona internetowa");
    // A new code adds one; a too long description is cut to 60.
    EXPECT_TRUE(save_source(f.ctx, 6, std::string(70, 'x')));
    rows = list_sources(f.ctx);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[3].opis, std::string(60, 'x'));
    // Codes outside 1..99 are refused, nothing stored.
    for (int bad : {0, 100, -3}) {
        f.note.calls.clear();
        EXPECT_FALSE(save_source(f.ctx, bad, "Zły")) << bad;
        EXPECT_EQ(f.note.message_texts(),
                  std::vector<std::string>{"Kod źródła musi być liczbą od 1 do 99..."});
    }
    EXPECT_EQ(f.rows("ZRODLA").size(), 4u);
    EXPECT_TRUE(f.errors.reports.empty());
}

TEST(sources, a_missing_table_is_reported_and_lists_nothing) {
    test::data_folder<test::recording_sink> f({"BAZA_SPS"});
    EXPECT_FALSE(list_sources(f.ctx));
    EXPECT_FALSE(save_source(f.ctx, 1, "x"));
    EXPECT_FALSE(f.note.messages().empty());  // open_dbc's "Brak pliku"
}

TEST(car_list, the_status_filter) {
    struct c {
        const char* status;
        bool free, sold;
    } cases[] = {{"S-2", false, false}, {"S-1", false, true},  {"S", false, true},
                 {"S  ", false, true},  {"SX2", false, false}, {"Z-1", true, false},
                 {"M", true, false},    {"", true, false},     {"   ", true, false}};
    for (const auto& x : cases) {
        EXPECT_EQ(status_listed('W', x.status), x.free) << x.status;
        EXPECT_EQ(status_listed('S', x.status), x.sold) << x.status;
    }
    EXPECT_FALSE(status_listed('X', "Z-1"));
}

TEST(car_list, rows_of_pojazdy_with_every_field_and_changes_seen) {
    vehicle_folder f;
    f.stock("VIN00000000000001", "S-2");
    f.stock("VIN00000000000002", "S-1");
    f.stock("VIN00000000000003", "S");
    f.stock("VIN00000000000004", "Z-1");
    f.stock("VIN00000000000005", "M");
    f.stock("VIN00000000000006", "");
    auto vins = [&](char kind) {
        std::vector<std::string> out;
        auto l = list_cars(f.ctx, kind);
        EXPECT_TRUE(l);
        if (!l) return out;
        EXPECT_EQ(l->fields.size(), 27u);
        EXPECT_EQ(l->fields[0].name, "POZYCJA");
        EXPECT_EQ(l->fields[13].name, "VIN");
        for (const auto& r : l->rows)
            out.push_back(orders::rtrim(std::get<std::string>(r.values[13])));
        return out;
    };
    EXPECT_EQ(vins('S'), (std::vector<std::string>{"VIN00000000000002", "VIN00000000000003"}));
    EXPECT_EQ(vins('W'), (std::vector<std::string>{"VIN00000000000004", "VIN00000000000005",
                                                   "VIN00000000000006"}));
    // A change to the stock shows the next time the list is built.
    f.stock("VIN00000000000007", "S-1");
    {
        auto t = f.db().open("POJAZDY", store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->go(2));
        ASSERT_TRUE(t->remove());
    }
    EXPECT_EQ(vins('S'), (std::vector<std::string>{"VIN00000000000003", "VIN00000000000007"}));
    EXPECT_FALSE(list_cars(f.ctx, 'Q'));
}

TEST(vin_lookup, the_first_stock_vehicle_by_prefix) {
    vehicle_folder f;
    f.stock("WDB99999999000002", "Z-1", "MAZUR", "Puszcza 4x4", "2.2 Diesel", "KR 1");
    f.stock("WDB11111111000001", "Z-1", "ORBIS", "Kometa", "1.4 Classic", "KR 2");
    f.stock("XYZ11111111000003");
    struct c {
        const char* typed;
        const char* vin;  // "" = none
    } cases[] = {{"WDB", "WDB11111111000001"},
                 {"WDB9", "WDB99999999000002"},
                 {"  WDB9 ", "WDB99999999000002"},
                 {"X", "XYZ11111111000003"},
                 {"WDBX", ""},
                 {"", ""},
                 {"   ", ""},
                 {"WDB111111110000019999", ""}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.typed);
        const auto v = find_stock_vehicle(f.ctx, x.typed);
        EXPECT_EQ(v ? v->vin : std::string(), x.vin);
    }
    const auto v = find_stock_vehicle(f.ctx, "WDB9");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->marka, "MAZUR");
    EXPECT_EQ(v->model, "Puszcza 4x4");
    EXPECT_EQ(v->wersja, "2.2 Diesel");
    EXPECT_EQ(v->nr_rej_pl, "KR 1");
}

TEST(vin_lookup, the_completion_on_leaving_the_field) {
    struct c {
        const char *typed, *remembered, *result;
    } cases[] = {{"WDB11", "WDB11111111000001", "WDB11111111000001"},
                 {"WDB11 ", "WDB11111111000001", "WDB11111111000001"},
                 {"WDB11", "", "WDB11"},
                 // Seventeen characters typed stay, even when longer ones exist.
                 {"WDB11111111000001", "WDB111111110000019", "WDB11111111000001"}};
    for (const auto& x : cases) EXPECT_EQ(complete_vin(x.typed, x.remembered), x.result) << x.typed;
}

TEST(vin_lookup, an_empty_or_missing_stock_finds_nothing) {
    vehicle_folder f;
    EXPECT_FALSE(find_stock_vehicle(f.ctx, "WDB"));
    test::data_folder<test::recording_sink> g({"BAZA_SPS"});
    EXPECT_FALSE(find_stock_vehicle(g.ctx, "WDB"));
}

}  // namespace
}  // namespace orb::vehicles
