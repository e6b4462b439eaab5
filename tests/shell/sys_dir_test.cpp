#include "shell/sys_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/settings_groups.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

TEST(sys_dir, proposal_prefers_the_set_folder_else_adds_dane) {
    struct row {
        const char* sys_dir;
        const char* folder;
        const char* proposed;
    };
    const row cases[] = {
        {"", "/home/jan/orb/", "/home/jan/orb/dane"},  // the trailing separator is dropped
        {"", "/home/jan/orb", "/home/jan/orb/dane"},
        {"   ", "/opt", "/opt/dane"},  // a blank sys_dir counts as not set
        {"", "/", "/dane"},
        {"", "", ""},
        {"/srv/cen/", "/home/jan/orb/", "/srv/cen/"},
        {"/srv/cen", "", "/srv/cen"},
    };
    for (const auto& c : cases) {
        settings_store s;
        s.set("sys_dir", setting_value::of_text(c.sys_dir));
        EXPECT_EQ(sys_dir_proposal(s, c.folder), c.proposed) << c.sys_dir << "|" << c.folder;
    }
    settings_store none;  // the variable does not exist at all
    EXPECT_EQ(sys_dir_proposal(none, "/a/"), "/a/dane");
}

TEST(sys_dir, confirming_saves_orb_cen_mem_in_the_given_folder) {
    test::temp_dir start;
    settings_store s;
    s.set("sys_dir", setting_value::of_text(""));
    s.set("cen_naz0", setting_value::of_text("Podstawowy"));
    ASSERT_TRUE(confirm_sys_dir(s, " /srv/dane ", start.str()));
    EXPECT_EQ(s.text("sys_dir"), "/srv/dane");

    settings_store back;
    ASSERT_TRUE(back.restore((start.path() / "ORB_CEN.MEM").string()));
    EXPECT_EQ(back.text("sys_dir"), "/srv/dane");
    EXPECT_FALSE(back.has("cen_naz0"));  // only the sys_dir group goes there
}

TEST(sys_dir, confirming_without_a_folder_writes_no_file) {
    test::temp_dir start;
    settings_store s;
    ASSERT_TRUE(confirm_sys_dir(s, "/srv/dane", ""));
    EXPECT_EQ(s.text("sys_dir"), "/srv/dane");
    EXPECT_TRUE(std::filesystem::is_empty(start.path()));
}

TEST(sys_dir, a_folder_that_cannot_be_written_fails_and_keeps_the_value) {
    test::temp_dir start;
    const auto blocked = start.write("not_a_folder", "x");  // a file where a folder should be
    settings_store s;
    const status st = confirm_sys_dir(s, "/srv/dane", blocked.string());
    EXPECT_FALSE(st);
    EXPECT_FALSE(st.message().empty());
    EXPECT_EQ(s.text("sys_dir"), "/srv/dane");
    EXPECT_EQ(test::temp_dir::read(blocked), "x");
}

}  // namespace
}  // namespace orb::shell
