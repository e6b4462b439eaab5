#include "shell/settings_groups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

// Runs the start-up pattern of every group, as the program does.
void start_all(settings_store& s, const std::string& start, const std::string& data,
               notifier& note) {
    // A group that fails has shown its message and kept its defaults; the
    // tests look at those, so the status itself is not needed here.
    for (const auto& g : settings_groups()) static_cast<void>(start_group(s, g, start, data, note));
}

struct folders {
    test::temp_dir start, data;
};

TEST(settings_groups, first_start_creates_only_the_restore_or_create_files) {
    folders f;
    settings_store s;
    test::recording_notifier note;
    start_all(s, f.start.str(), f.data.str(), note);
    EXPECT_TRUE(note.calls.empty());
    for (const char* file : {"CEN_ZEW.MEM", "WALUTY.MEM", "CES.MEM"}) {
        EXPECT_TRUE(fs::exists(f.data.path() / file)) << file;
    }
    for (const char* file : {"VERSION.MEM", "SCR.MEM", "AKT_UZUP.MEM", "ORB_CEN.MEM"}) {
        EXPECT_FALSE(fs::exists(f.data.path() / file)) << file;
    }
    EXPECT_FALSE(fs::exists(f.start.path() / "ORB_CEN.MEM"));
}

TEST(settings_groups, every_variable_has_its_default_after_the_first_start) {
    folders f;
    settings_store s;
    test::recording_notifier note;
    start_all(s, f.start.str(), f.data.str(), note);

    struct expect {
        const char* name;
        setting_value v;
    };
    using V = setting_value;
    const expect cases[] = {
        {"sys_dir", V::of_text("")},
        {"ver_nr", V::of_text("")},
        {"ver_dat", V::of_text("")},
        {"scr_h", V::of_number(60)},
        {"scr_w", V::of_number(750)},
        {"scr_t", V::of_number(100)},
        {"scr_l", V::of_number(10)},
        {"akt_uzup", V::of_text("              ")},
        {"akt_uday", V::of_date({})},
        {"cen_naz0", V::of_text("Podstawowy")},
        {"cen_naz1", V::of_text("Cennik - 1")},
        {"cen_naz4", V::of_text("Cennik - 4")},
        {"cen_src3", V::of_text("")},
        {"cen_plk2", V::of_text("")},
        {"cen_frm1", V::of_text("")},
        {"cen_wal1", V::of_text("PLN")},
        {"cen_wal4", V::of_text("PLN")},
        {"cen_dst0", V::of_number(0)},
        {"cen_dst4", V::of_number(0)},
        {"cen_trg2", V::of_text("")},
        {"wal_k1", V::of_text("")},
        {"wal_n48", V::of_text("")},
        {"ces_m_1", V::of_text("Pobieda")},
        {"ces_m_7", V::of_text("")},
        {"ces_k_1", V::of_text("POB")},
        {"ces_k_2", V::of_text("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(s.find(c.name), nullptr);
        EXPECT_EQ(*s.find(c.name), c.v);
    }
    EXPECT_EQ(s.text("akt_uzup").size(), 14u);
    // The files hold the groups whole: 1 + 1 + 4 * 7 list variables, 96 rate slots, 14 makes.
    EXPECT_EQ(s.names("cen_").size(), 30u);
    EXPECT_EQ(s.names("wal_").size(), 96u);
    EXPECT_EQ(s.names("ces_").size(), 14u);
    settings_store back;
    ASSERT_TRUE(back.restore((f.data.path() / "CEN_ZEW.MEM").string()).ok());
    EXPECT_EQ(back.names(), s.names("cen_"));
}

TEST(settings_groups, a_partial_file_leaves_the_others_at_their_defaults) {
    folders f;
    f.data.write("CEN_ZEW.MEM", R"({"cen_naz2": {"type": "text", "value": "Hurt  "},
                                   "cen_dst2": {"type": "number", "value": 42}})");
    f.data.write("SCR.MEM", R"({"scr_w": {"type": "number", "value": 1024}})");
    settings_store s;
    test::recording_notifier note;
    start_all(s, f.start.str(), f.data.str(), note);
    EXPECT_TRUE(note.calls.empty());
    EXPECT_EQ(s.text("cen_naz2"), "Hurt  ");
    EXPECT_EQ(s.number("cen_dst2"), 42);
    EXPECT_EQ(s.text("cen_naz1"), "Cennik - 1");
    EXPECT_EQ(s.text("cen_wal2"), "PLN");
    EXPECT_EQ(s.number("scr_w"), 1024);
    EXPECT_EQ(s.number("scr_h"), 60);
}

TEST(settings_groups, a_damaged_file_is_reported_once_keeps_defaults_and_stays_as_it_is) {
    const char* damaged[] = {
        "{ this is not json",
        R"({"cen_naz1": {"type": "text", "value": "Inna"}, "cen_dst1": {"type": "text", "value": "x"}})",
    };
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        folders f;
        f.data.write("CEN_ZEW.MEM", bytes);
        f.data.write("WALUTY.MEM", R"({"wal_k1": {"type": "text", "value": "EUR"}})");
        settings_store s;
        test::recording_notifier note;
        start_all(s, f.start.str(), f.data.str(), note);
        ASSERT_EQ(note.messages().size(), 1u);
        EXPECT_NE(note.messages()[0].text.find("CEN_ZEW.MEM"), std::string::npos);
        EXPECT_EQ(s.text("cen_naz1"), "Cennik - 1");
        EXPECT_EQ(s.number("cen_dst1"), 0);
        EXPECT_EQ(s.text("wal_k1"), "EUR") << "other groups are not touched";
        EXPECT_EQ(test::temp_dir::read(f.data.path() / "CEN_ZEW.MEM"), bytes);

        // Saving the group again replaces it with a sound file.
        ASSERT_TRUE(save_group_of(s, "cen_naz1", f.start.str(), f.data.str()).ok());
        settings_store back;
        EXPECT_TRUE(back.restore((f.data.path() / "CEN_ZEW.MEM").string()).ok());
    }
}

TEST(settings_groups, saving_after_one_edit_writes_the_whole_group) {
    folders f;
    settings_store s;
    test::recording_notifier note;
    start_all(s, f.start.str(), f.data.str(), note);
    s.set("cen_naz3", setting_value::of_text("Trzeci "));
    ASSERT_TRUE(save_group_of(s, "cen_naz3", f.start.str(), f.data.str() + "/").ok());
    settings_store back;
    ASSERT_TRUE(back.restore((f.data.path() / "CEN_ZEW.MEM").string()).ok());
    EXPECT_EQ(back.names(), s.names("cen_"));
    EXPECT_EQ(back.text("cen_naz3"), "Trzeci ");
    EXPECT_EQ(back.text("cen_naz4"), "Cennik - 4");
}

TEST(settings_groups, orb_cen_lives_in_the_start_folder) {
    folders f;
    settings_store s;
    s.set("sys_dir", setting_value::of_text(f.data.str()));
    ASSERT_TRUE(save_group_of(s, "sys_dir", f.start.str(), f.data.str()).ok());
    EXPECT_TRUE(fs::exists(f.start.path() / "ORB_CEN.MEM"));
    EXPECT_FALSE(fs::exists(f.data.path() / "ORB_CEN.MEM"));
    settings_store t;
    test::recording_notifier note;
    ASSERT_TRUE(start_group(t, *find_group("orb_cen.mem"), f.start.str(), "", note).ok());
    EXPECT_EQ(t.text("sys_dir"), f.data.str());
}

TEST(settings_groups, an_unwritable_data_folder_is_reported) {
    folders f;
    fs::path ro = f.data.path() / "missing_sub";  // a folder that does not exist
    settings_store s;
    test::recording_notifier note;
    status st = start_group(s, *find_group("CES.MEM"), f.start.str(), ro.string(), note);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(note.messages().size(), 1u);
    EXPECT_EQ(s.text("ces_k_1"), "POB");
}

TEST(settings_groups, value_for_converts_to_the_variables_type_and_checks_width) {
    struct c {
        const char* name;
        const char* text;
        bool ok;
        const char* shown;
    };
    const c cases[] = {
        {"cen_naz1", "Cennik A  ", true, "Cennik A  "},
        {"scr_h", "480", true, "480"},
        {"scr_h", "wide", false, ""},
        {"cen_dst1", "999999", true, "999999"},
        {"cen_dst1", "1000000", false, ""},
        {"cen_wal1", "EUR", true, "EUR"},
        {"cen_wal1", "EURO", false, ""},
        {"cen_frm2", "Ż", true, "Ż"},
        {"cen_frm2", "XY", false, ""},
        {"akt_uzup", "20120628101500", true, "20120628101500"},
        {"akt_uzup", "201206281015001", false, ""},
        {"akt_uday", "2012.06.28", true, "2012.06.28"},
        {"akt_uday", "", true, ""},
        {"akt_uday", "28.06.2012", false, ""},
        {"no_such", "x", false, ""},
        {"cen_naz9", "x", false, ""},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.name) + " = [" + x.text + "]");
        auto v = value_for(x.name, x.text);
        ASSERT_EQ(v.ok(), x.ok) << v.message();
        if (x.ok) {
            EXPECT_EQ(format_setting(*v), x.shown);
        }
    }
}

TEST(settings_groups, folders_inside_their_folder_are_kept_relative_so_a_copied_folder_works) {
    folders f;
    settings_store s;
    test::recording_notifier note;
    start_all(s, f.start.str(), f.data.str(), note);
    const std::string inside = f.data.str() + "/cenniki/", outside = f.start.str() + "/listy/";
    s.set("cen_src1", setting_value::of_text(inside));
    s.set("cen_src2", setting_value::of_text(outside));
    s.set("cen_plk1",
          setting_value::of_text(f.data.str() + "/x.txt"));  // a file name, not a folder
    ASSERT_TRUE(save_group_of(s, "cen_src1", f.start.str(), f.data.str()).ok());
    // The data folder naming itself.
    s.set("sys_dir", setting_value::of_text(f.data.str() + "/"));
    ASSERT_TRUE(save_group_of(s, "sys_dir", f.data.str(), f.data.str()).ok());

    settings_store raw;
    ASSERT_TRUE(raw.restore((f.data.path() / "CEN_ZEW.MEM").string()).ok());
    EXPECT_EQ(raw.text("cen_src1"), "cenniki/");
    EXPECT_EQ(raw.text("cen_src2"), outside);
    EXPECT_EQ(raw.text("cen_plk1"), f.data.str() + "/x.txt");
    ASSERT_TRUE(raw.restore((f.data.path() / "ORB_CEN.MEM").string()).ok());
    EXPECT_EQ(raw.text("sys_dir"), "./");

    // The whole folder copied elsewhere reads its own sub-folder and itself.
    test::temp_dir moved;
    fs::copy(f.data.path(), moved.path(), fs::copy_options::recursive);
    settings_store t;
    start_all(t, moved.str(), moved.str(), note);
    EXPECT_EQ(t.text("cen_src1"), moved.str() + "/cenniki/");
    EXPECT_EQ(t.text("cen_src2"), outside);
    EXPECT_EQ(t.text("sys_dir"), moved.str() + "/");
    EXPECT_TRUE(note.messages().empty());

    // A file written before, with a full path inside the folder, reads as written.
    settings_store old;
    old.set("cen_src3", setting_value::of_text(f.data.str() + "/stare/"));
    ASSERT_TRUE(old.save((moved.path() / "CEN_ZEW.MEM").string(), "cen_").ok());
    settings_store u;
    start_all(u, moved.str(), moved.str(), note);
    EXPECT_EQ(u.text("cen_src3"), f.data.str() + "/stare/");
}

}  // namespace
}  // namespace orb::shell
