#include "pricelist/update/read_zami.h"

#include <gtest/gtest.h>

#include <set>

#include "support/bad_folder.h"
#include "support/update_folder.h"

namespace orb::test {
namespace {

using formats::dbf_field;
using formats::dbf_record;

const std::vector<dbf_field> k_zami_fields = {{"KOD_PROD", 'C', 20, 0}, {"KOD_PROD_Z", 'C', 20, 0}};

std::set<std::pair<std::string, std::string>> pairs(update_folder& f) {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& r : f.rows("ZAMIEN")) {
        // Stored padded to 20: the key of tag 1 is the two codes side by side.
        EXPECT_EQ(std::get<std::string>(r.at("KOD_PROD")).size(), 20u);
        out.insert({trim_text(r.at("KOD_PROD")), trim_text(r.at("KOD_PROD_Z"))});
    }
    return out;
}

TEST(read_zami, adds_new_pairs_and_keeps_the_old_ones) {
    update_folder f;
    f.add("ZAMIEN", {{"KOD_PROD", std::string("A-1")}, {"KOD_PROD_Z", std::string("B-1")}});
    f.add("ZAMIEN", {{"KOD_PROD", std::string("OLD")}, {"KOD_PROD_Z", std::string("GONE")}});
    // An older file that must not be read.
    f.write_table("20260101000000_zami.dbf", k_zami_fields,
                  {{false, {std::string("STARY"), std::string("PLIK")}}});
    f.write_text("20260101000000_zami.drl", "");
    f.write_table("20260310120000_zami.dbf", k_zami_fields,
                  {{false, {std::string("A-1"), std::string("B-1")}},
                   {false, {std::string("  A-1"), std::string("B-1 ")}},
                   {false, {std::string("A-1"), std::string("C-2")}},
                   {false, {std::string("  D-3"), std::string("E-4")}},
                   {false, {std::string("D-3"), std::string("E-4")}},
                   {true, {std::string("USUN"), std::string("TY")}}});
    f.write_text("20260310120000_zami.drl", "");
    EXPECT_TRUE(pricelist::read_zami(f.ctx));
    EXPECT_TRUE(f.note.messages().empty());
    const std::set<std::pair<std::string, std::string>> want = {
        {"A-1", "B-1"}, {"OLD", "GONE"}, {"A-1", "C-2"}, {"D-3", "E-4"}};
    EXPECT_EQ(pairs(f), want);
    EXPECT_EQ(f.rows("ZAMIEN").size(), 4u);
}

TEST(read_zami, silent_without_a_complete_pair_and_loud_on_a_damaged_table) {
    struct case_t {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // "" = a valid table
        bool message;
    };
    const case_t cases[] = {
        {"no files", {}, false},
        {"companion missing", {{"20260310120000_zami.dbf", ""}}, false},
        {"table missing", {{"20260310120000_ZAMI.DRL", "x"}}, false},
        {"damaged table",
         {{"20260310120000_zami.dbf", "garbage"}, {"20260310120000_zami.drl", ""}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        update_folder f;
        for (const auto& [name, bytes] : c.files) {
            if (bytes.empty() && name.ends_with(".dbf"))
                f.write_table(name, k_zami_fields, {{false, {std::string("X"), std::string("Y")}}});
            else
                f.write_text(name, bytes);
        }
        EXPECT_FALSE(pricelist::read_zami(f.ctx));
        EXPECT_FALSE(f.ctx.ending);
        if (c.message) {
            ASSERT_EQ(f.note.messages().size(), 1u);
            EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
            const std::string text = f.note.messages()[0].text;
            EXPECT_EQ(text.substr(0, text.find('\n')), "Błąd otwarcia pliku źródłowego...");
            EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
            // The damaged pair is set aside, so it is never read again.
            EXPECT_EQ(set_aside_files(f.ctx.sys_dir),
                      (std::vector<std::string>{"20260310120000_zami.dbf.20260314100000",
                                                "20260310120000_zami.drl.20260314100000"}));
        } else {
            EXPECT_TRUE(f.note.calls.empty());
        }
        EXPECT_TRUE(f.rows("ZAMIEN").empty());
    }
}

TEST(read_zami, cuts_codes_to_twenty_characters) {
    update_folder f;
    const std::vector<dbf_field> wide = {{"KOD_PROD", 'C', 30, 0}, {"KOD_PROD_Z", 'C', 30, 0}};
    f.write_table("20260310120000_zami.dbf", wide,
                  {{false, {std::string(25, 'A'), std::string("ŻÓŁW-ĄĘ")}}});
    f.write_text("20260310120000_zami.drl", "");
    EXPECT_TRUE(pricelist::read_zami(f.ctx));
    const std::set<std::pair<std::string, std::string>> want = {{std::string(20, 'A'), "ŻÓŁW-ĄĘ"}};
    EXPECT_EQ(pairs(f), want);
}

}  // namespace
}  // namespace orb::test
