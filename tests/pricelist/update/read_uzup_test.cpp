#include "pricelist/update/read_uzup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/settings_store.h"
#include "support/bad_folder.h"
#include "support/update_folder.h"

namespace orb::test {
namespace {

using formats::dbf_field;
using formats::dbf_record;
using formats::dbf_value;
using formats::null_value;

const std::vector<dbf_field> k_update_fields = {
    {"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0},
    {"CENAS", 'N', 12, 3}, {"WAGA", 'N', 12, 3},
};

dbf_record rec(double indeks, std::string kod, std::string nazwa, double cenas, double waga,
               bool deleted = false) {
    return {deleted, {indeks, kod, nazwa, cenas, waga}};
}

double num(const std::map<std::string, store::value>& r, const char* f) {
    return std::get<double>(r.at(f));
}

struct read_uzup_test : ::testing::Test {
    update_folder f;

    // An existing item 5 whose price and stock the update must respect.
    void SetUp() override {
        f.add("CENY_XX", {{"INDEKS", 5.0},
                          {"KOD_PROD", std::string("AB-5")},
                          {"NAZWA", std::string("STARA NAZWA")},
                          {"CENAS", 1.5},
                          {"CENA", 9.0},
                          {"WAGA", 2.0},
                          {"STAN", 7.0}});
    }

    void write_pair(const std::string& stem, const std::string& companion,
                    const std::vector<dbf_record>& records) {
        f.write_table(stem + ".dbf", k_update_fields, records);
        f.write_text(stem + ".drl", companion);
    }

    std::string saved_stamp() {
        shell::settings_store s;
        const std::string path = f.ctx.sys_dir + "AKT_UZUP.MEM";
        if (!std::filesystem::exists(path)) return "(no file)";
        EXPECT_TRUE(s.restore(path));
        return s.text("akt_uzup");
    }
};

TEST_F(read_uzup_test, merges_by_indeks_copying_only_the_named_fields) {
    // Names in any case, padded, with blank lines and a name CENY_XX lacks.
    write_pair("20260310120000_info", "nazwa  \r\n\r\n  KOD_PROD\r\nNO_SUCH\r\n",
               {rec(5, "AB-5", "NOWA NAZWA", 4.25, 3.0), rec(9, "CD-9", "NOWY", 6.5, 1.0),
                rec(0, "ZERO", "INDEKS ZERO", 1, 1), rec(11, "   ", "BEZ KODU", 1, 1),
                rec(12, "DEL", "USUNIĘTY", 1, 1, true)});
    ASSERT_TRUE(pricelist::read_uzup(f.ctx));
    EXPECT_TRUE(f.note.messages().empty());
    auto rows = f.rows("CENY_XX");
    ASSERT_EQ(rows.size(), 2u);
    // Item 5 updated: the named fields copied, WAGA and CENAS (not named)
    // kept, cena taken from the item's present cenas; stock untouched.
    EXPECT_EQ(trim_text(rows[0].at("NAZWA")), "NOWA NAZWA");
    EXPECT_EQ(num(rows[0], "CENAS"), 1.5);
    EXPECT_EQ(num(rows[0], "CENA"), 1.5);
    EXPECT_EQ(num(rows[0], "WAGA"), 2.0);
    EXPECT_EQ(num(rows[0], "STAN"), 7.0);
    // Item 9 added with its index and the named fields; its cenas is blank.
    EXPECT_EQ(num(rows[1], "INDEKS"), 9);
    EXPECT_EQ(trim_text(rows[1].at("KOD_PROD")), "CD-9");
    EXPECT_EQ(trim_text(rows[1].at("NAZWA")), "NOWY");
    EXPECT_EQ(num(rows[1], "CENA"), 0);
    EXPECT_EQ(num(rows[1], "WAGA"), 0);
}

TEST_F(read_uzup_test, cena_follows_a_copied_cenas) {
    write_pair("20260310120000_info", "CENAS\r\nCENA\r\n",
               {rec(5, "AB-5", "X", 4.25, 3.0), rec(9, "CD-9", "Y", 6.5, 1.0)});
    ASSERT_TRUE(pricelist::read_uzup(f.ctx));
    auto rows = f.rows("CENY_XX");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(num(rows[0], "CENAS"), 4.25);
    EXPECT_EQ(num(rows[0], "CENA"), 4.25);
    EXPECT_EQ(num(rows[1], "CENA"), 6.5);
    EXPECT_EQ(trim_text(rows[0].at("NAZWA")), "STARA NAZWA");
}

TEST_F(read_uzup_test, reads_the_newest_pair_and_saves_its_stamp) {
    // The newest stamp sorts last whatever the order of creation; names as
    // the download stores them (lower case) and upper case both count.
    write_pair("20260311080000_info", "NAZWA\r\n", {rec(5, "AB-5", "NAJNOWSZA", 1, 1)});
    f.write_table("20260301080000_INFO.DBF", k_update_fields, {rec(5, "AB-5", "STARSZA", 1, 1)});
    f.write_text("20260301080000_INFO.DRL", "NAZWA\r\n");
    ASSERT_TRUE(pricelist::read_uzup(f.ctx));
    EXPECT_EQ(trim_text(f.rows("CENY_XX")[0].at("NAZWA")), "NAJNOWSZA");
    EXPECT_EQ(f.ctx.settings.text("akt_uzup"), "20260311080000");
    EXPECT_EQ(saved_stamp(), "20260311080000");
}

TEST_F(read_uzup_test, refuses_without_a_complete_pair_and_changes_nothing) {
    struct case_t {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes ("" = a table)
        const char* title;
        const char* text;
    };
    const std::string nul_companion("NAZWA\r\n\0\0\0\r\n", 12);
    const case_t cases[] = {
        {"no update files",
         {{"20260310120000_stan.dbf", ""}},
         "Nic z tego...",
         "Brak plików z uzupełnieniem katalogu..."},
        {"companion missing",
         {{"20260310120000_info.dbf", ""}},
         "Wykonaj transfer ponownie...",
         "Brak wszystkich plików z uzupełnieniem katalogu..."},
        {"table missing",
         {{"20260310120000_info.drl", "NAZWA\r\n"}},
         "Wykonaj transfer ponownie...",
         "Brak wszystkich plików z uzupełnieniem katalogu..."},
        // The newest stamp has only its companion: an older complete pair is
        // not taken instead.
        {"newest incomplete",
         {{"20260301000000_info.dbf", ""},
          {"20260301000000_info.drl", "NAZWA\r\n"},
          {"20260310120000_info.drl", "NAZWA\r\n"}},
         "Wykonaj transfer ponownie...",
         "Brak wszystkich plików z uzupełnieniem katalogu..."},
        {"companion not text",
         {{"20260310120000_info.dbf", ""}, {"20260310120000_info.drl", nul_companion}},
         "Wykonaj transfer ponownie...",
         "Brak wszystkich plików z uzupełnieniem katalogu..."},
        {"companion line too long",
         {{"20260310120000_info.dbf", ""},
          {"20260310120000_info.drl", "NAZWA\r\n" + std::string(51, 'X') + "\r\n"}},
         "Wykonaj transfer ponownie...",
         "Brak wszystkich plików z uzupełnieniem katalogu..."},
        {"table not a dBase file",
         {{"20260310120000_info.dbf", "not a table at all"},
          {"20260310120000_info.drl", "NAZWA\r\n"}},
         "Nic z tego...",
         "Błąd otwarcia pliku źródłowego..."},
        {"table truncated",
         {{"20260310120000_info.dbf", "truncate"}, {"20260310120000_info.drl", "NAZWA\r\n"}},
         "Nic z tego...",
         "Błąd otwarcia pliku źródłowego..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        update_folder g;
        g.add("CENY_XX", {{"INDEKS", 5.0}, {"KOD_PROD", std::string("AB-5")}, {"CENAS", 1.5}});
        for (const auto& [name, bytes] : c.files) {
            if (bytes.empty() || bytes == "truncate") {
                g.write_table(name, k_update_fields, {rec(5, "AB-5", "NOWA", 2, 2)});
                if (bytes == "truncate")
                    std::filesystem::resize_file(
                        g.import_path(name), std::filesystem::file_size(g.import_path(name)) - 10);
            } else {
                g.write_text(name, bytes);
            }
        }
        EXPECT_FALSE(pricelist::read_uzup(g.ctx));
        ASSERT_EQ(g.note.messages().size(), 1u);
        EXPECT_EQ(g.note.messages()[0].title, c.title);
        const std::string text = g.note.messages()[0].text;
        EXPECT_EQ(text.substr(0, text.find('\n')), c.text);
        EXPECT_EQ(g.note.messages()[0].timeout_ms, 4000);
        // A table that cannot be opened is set aside with its companion, named
        // in the same message; a pair that is not complete stays where it is.
        const bool unreadable = std::string(c.text) == "Błąd otwarcia pliku źródłowego...";
        EXPECT_EQ(set_aside_files(g.ctx.sys_dir).size(), unreadable ? 2u : 0u);
        if (unreadable) {
            EXPECT_NE(text.find("20260310120000_info.dbf"), std::string::npos) << text;
        }
        EXPECT_FALSE(g.ctx.ending);
        auto rows = g.rows("CENY_XX");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(trim_text(rows[0].at("NAZWA")), "");
        EXPECT_EQ(num(rows[0], "CENA"), 0);
        EXPECT_EQ(g.ctx.settings.text("akt_uzup"), std::string(14, ' '));
        EXPECT_FALSE(std::filesystem::exists(g.ctx.sys_dir + "AKT_UZUP.MEM"));
    }
}

TEST_F(read_uzup_test, a_record_damaged_part_way_keeps_what_came_before) {
    write_pair("20260310120000_info", "NAZWA\r\n",
               {rec(5, "AB-5", "PIERWSZY", 1, 1), rec(9, "CD-9", "DRUGI", 1, 1),
                rec(10, "EF-10", "TRZECI", 1, 1)});
    // Spoil the INDEKS of the third record: the reader fails there.
    const std::string path = f.import_path("20260310120000_info.dbf");
    std::string bytes = temp_dir::read(path);
    auto byte = [&](size_t i) { return size_t{static_cast<unsigned char>(bytes[i])}; };
    const size_t header = byte(8) | byte(9) << 8;
    const size_t length = byte(10) | byte(11) << 8;
    bytes.replace(header + 2 * length + 1, 8, "12ab5678");
    f.write_text("20260310120000_info.dbf", bytes);

    EXPECT_FALSE(pricelist::read_uzup(f.ctx));
    // The supplier's file is set aside, named in the message; the program
    // goes on (no table repair, no end).
    EXPECT_FALSE(f.ctx.ending);
    EXPECT_EQ(set_aside_files(f.ctx.sys_dir),
              (std::vector<std::string>{"20260310120000_info.dbf.20260314100000",
                                        "20260310120000_info.drl.20260314100000"}));
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_NE(f.note.messages()[0].text.find("20260310120000_info.dbf"), std::string::npos);
    EXPECT_NE(f.note.messages()[0].detail.text.find("20260310120000_info.dbf"), std::string::npos)
        << f.note.messages()[0].detail.text;
    auto rows = f.rows("CENY_XX");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(trim_text(rows[0].at("NAZWA")), "PIERWSZY");
    EXPECT_EQ(trim_text(rows[1].at("NAZWA")), "DRUGI");
    // Not read in full: the stamp stays what it was.
    EXPECT_EQ(f.ctx.settings.text("akt_uzup"), std::string(14, ' '));
    EXPECT_EQ(saved_stamp(), "(no file)");
}

TEST_F(read_uzup_test, commits_in_batches) {
    // With a batch of 2, the records of a damaged table up to the failure
    // are committed; here through merge_update on bytes in memory.
    std::vector<dbf_record> records;
    for (int i = 1; i <= 5; ++i)
        records.push_back(rec(100 + i, "K" + std::to_string(i), "N", i, 0));
    auto bytes = formats::encode_dbf("u.dbf", k_update_fields, records, codepage::cp1250,
                                     date_time{2026, 3, 1});
    ASSERT_TRUE(bytes);
    auto reader = formats::dbf_reader::open_bytes("u.dbf", *bytes);
    ASSERT_TRUE(reader);
    auto db = f.open();
    ASSERT_TRUE(db);
    auto t = db->open("CENY_XX", store::access::shared);
    ASSERT_TRUE(t);
    pricelist::update_counts counts;
    ASSERT_TRUE(pricelist::merge_update(*t, **reader, {"CENAS"}, counts, 2));
    EXPECT_EQ(counts.read, 5);
    EXPECT_EQ(counts.added, 5);
    EXPECT_EQ(counts.updated, 0);
    EXPECT_EQ(t->reccount(), 6);
    // Run again: every record now updates its item.
    auto again = formats::dbf_reader::open_bytes("u.dbf", *bytes);
    ASSERT_TRUE(again);
    pricelist::update_counts second;
    ASSERT_TRUE(pricelist::merge_update(*t, **again, {"CENAS"}, second, 2));
    EXPECT_EQ(second.updated, 5);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(t->reccount(), 6);
}

TEST_F(read_uzup_test, leaves_the_screens_work_areas_as_they_were) {
    // List 0 shown: CENY_XX is open as CEN_ZEW in the current area.
    f.ctx.glob_open = "SELECT";
    ASSERT_TRUE(store::open_dbc(f.ctx, "CEN", "CENY_XX", "S", "CEN_ZEW"));
    const int area = f.ctx.areas.current_area();
    write_pair("20260310120000_info", "NAZWA\r\n", {rec(9, "CD-9", "NOWY", 1, 1)});
    ASSERT_TRUE(pricelist::read_uzup(f.ctx));
    EXPECT_EQ(f.ctx.areas.current_area(), area);
    EXPECT_EQ(f.ctx.areas.alias_of(area), "CEN_ZEW");
    EXPECT_EQ(f.ctx.glob_open, "SELECT");
    EXPECT_EQ(f.ctx.areas.lowest_free_area(), area + 1);
    store::table* shown = f.ctx.areas.at("CEN_ZEW");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->set_order(3));
    EXPECT_TRUE(shown->seek("       9"));
}

TEST_F(read_uzup_test, a_list_held_by_another_copy_is_left_alone) {
    auto other = f.open();
    ASSERT_TRUE(other);
    auto held = other->open("CENY_XX", store::access::exclusive);
    ASSERT_TRUE(held);
    write_pair("20260310120000_info", "NAZWA\r\n", {rec(9, "CD-9", "NOWY", 1, 1)});
    EXPECT_FALSE(pricelist::read_uzup(f.ctx));
    EXPECT_FALSE(f.note.messages().empty());              // the handler told the user
    EXPECT_TRUE(set_aside_files(f.ctx.sys_dir).empty());  // the update is fine
    EXPECT_EQ(f.ctx.settings.text("akt_uzup"), std::string(14, ' '));
    held.reset();
    EXPECT_EQ(f.rows("CENY_XX").size(), 1u);
}

TEST(parse_companion, accepts_text_and_rejects_binary) {
    struct case_t {
        std::string bytes;
        bool ok;
        std::vector<std::string> names;
    };
    const case_t cases[] = {
        {"NAZWA\r\nCENAS\r\n", true, {"NAZWA", "CENAS"}},
        {"  nazwa \r\n\r\n \r\nWaga", true, {"NAZWA", "WAGA"}},
        {"NAZWA\nCENAS\n", true, {"NAZWA", "CENAS"}},
        {"", true, {}},
        {std::string(50, 'A'), true, {std::string(50, 'A')}},
        {std::string(51, 'A'), false, {}},
        {std::string("NAZ\0WA", 6), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto r = pricelist::parse_companion(c.bytes);
        ASSERT_EQ(r.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*r, c.names);
        }
    }
}

}  // namespace
}  // namespace orb::test
