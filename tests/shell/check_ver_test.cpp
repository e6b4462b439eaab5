#include "shell/check_ver.h"

#include <gtest/gtest.h>

#include "shell/settings_groups.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

struct run {
    test::temp_dir data;
    test::recording_notifier note;
    context ctx;
    run() {
        ctx.sys_dir = data.str() + "/";
        ctx.note = &note;
    }
    void version_file(const std::string& nr, const std::string& dat) {
        settings_store s;
        s.set("ver_nr", setting_value::of_text(nr));
        s.set("ver_dat", setting_value::of_text(dat));
        ASSERT_TRUE(s.save(data.str() + "/VERSION.MEM", "ver_").ok());
    }
    settings_store read_back() {
        settings_store s;
        EXPECT_TRUE(s.restore(data.str() + "/VERSION.MEM").ok());
        return s;
    }
};

TEST(check_ver, without_version_file_shows_the_new_version_message) {
    run r;
    EXPECT_FALSE(check_ver(r.ctx));
    ASSERT_EQ(r.note.messages().size(), 1u);
    const auto boxes = r.note.messages();
    const auto& m = boxes[0];
    EXPECT_EQ(m.title, "NOWA WERSJA PROGRAMU Dravel-ORB_TARIF");
    EXPECT_EQ(m.timeout_ms, 10000);
    EXPECT_EQ(m.text,
              "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga "
              "weryfikacji dotychczasowych baz danych.\n"
              "Uruchom program ponownie i zacznij od opcji 'narzędzia', 'weryfikacja "
              "struktur'...\n"
              "\n"
              "Poprzednia wersja:  z dnia: , aktualna: v.1.14 z dnia: 2012.06.28\n"
              "Folder podstawowy: " +
                  r.ctx.sys_dir);
    EXPECT_FALSE(std::filesystem::exists(r.data.path() / "VERSION.MEM"));
}

TEST(check_ver, an_older_version_names_it_in_the_message) {
    run r;
    r.version_file("v.1.13  ", "2011.01.02");
    r.ctx.settings.set("ver_nr", setting_value::of_text("stale"));
    EXPECT_FALSE(check_ver(r.ctx));
    ASSERT_EQ(r.note.messages().size(), 1u);
    EXPECT_NE(r.note.messages()[0].text.find(
                  "Poprzednia wersja: v.1.13 z dnia: 2011.01.02, aktualna: v.1.14"),
              std::string::npos);
    EXPECT_EQ(r.read_back().text("ver_nr"), "v.1.13  ") << "the file is left alone";
}

TEST(check_ver, the_same_version_with_another_date_is_brought_up_to_date) {
    run r;
    r.version_file("v.1.14", "2012.01.01");
    EXPECT_TRUE(check_ver(r.ctx));
    EXPECT_TRUE(r.note.calls.empty());
    EXPECT_EQ(r.read_back().text("ver_dat"), "2012.06.28");
    EXPECT_EQ(r.ctx.settings.text("ver_dat"), "2012.06.28");
}

TEST(check_ver, only_the_first_six_characters_decide) {
    run r;
    r.version_file("v.1.14b", "2012.06.28");
    EXPECT_TRUE(check_ver(r.ctx));
    EXPECT_TRUE(r.note.calls.empty());
    EXPECT_EQ(r.read_back().text("ver_nr"), "v.1.14");
}

TEST(check_ver, a_current_version_file_is_not_rewritten) {
    run r;
    r.version_file("v.1.14", "2012.06.28");
    // Content that a rewrite would change (key order, spacing) shows a rewrite.
    r.data.write(
        "VERSION.MEM",
        R"({"ver_nr":{"value":"v.1.14","type":"text"},"ver_dat":{"type":"text","value":"2012.06.28"}})");
    EXPECT_TRUE(check_ver(r.ctx));
    EXPECT_TRUE(r.note.calls.empty());
    EXPECT_EQ(
        test::temp_dir::read(r.data.path() / "VERSION.MEM"),
        R"({"ver_nr":{"value":"v.1.14","type":"text"},"ver_dat":{"type":"text","value":"2012.06.28"}})");
}

TEST(check_ver, a_damaged_version_file_counts_as_missing) {
    run r;
    r.data.write("VERSION.MEM", "garbage");
    EXPECT_FALSE(check_ver(r.ctx));
    ASSERT_EQ(r.note.messages().size(), 1u);
    EXPECT_EQ(r.note.messages()[0].title, "NOWA WERSJA PROGRAMU Dravel-ORB_TARIF");
}

}  // namespace
}  // namespace orb::shell
