#include "shell/settings_store.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orb::shell {
namespace {

settings_store sample() {
    settings_store s;
    s.set("cen_naz1", setting_value::of_text("Cennik A  "));
    s.set("cen_dst1", setting_value::of_number(123456));
    s.set("cen_frac", setting_value::of_number(0.1 + 0.2));
    s.set("cen_flag", setting_value::of_logical(true));
    s.set("cen_day", setting_value::of_date({2012, 6, 28}));
    s.set("cen_none", setting_value::of_date({}));
    s.set("cen_at", setting_value::of_date_time({2012, 6, 28, 7, 8, 9}));
    s.set("scr_h", setting_value::of_number(60));
    return s;
}

TEST(settings_store, save_and_restore_keep_every_type_and_trailing_blanks) {
    test::temp_dir dir;
    std::string path = dir.str() + "/CEN_ZEW.MEM";
    settings_store a = sample();
    ASSERT_TRUE(a.save(path, "cen_").ok());

    settings_store b;
    ASSERT_TRUE(b.restore(path).ok());
    EXPECT_EQ(b.names(), a.names("cen_"));
    for (const auto& name : a.names("cen_")) {
        SCOPED_TRACE(name);
        ASSERT_NE(b.find(name), nullptr);
        EXPECT_EQ(*b.find(name), *a.find(name));
    }
    EXPECT_EQ(b.text("cen_naz1"), "Cennik A  ");
    EXPECT_EQ(b.number("cen_frac"), 0.1 + 0.2);
    EXPECT_FALSE(b.has("scr_h")) << "save writes only the prefix's group";
}

TEST(settings_store, save_replaces_the_previous_file_content) {
    test::temp_dir dir;
    std::string path = dir.str() + "/X.MEM";
    settings_store a;
    a.set("x_old", setting_value::of_text("a"));
    ASSERT_TRUE(a.save(path, "x_").ok());
    settings_store b;
    b.set("x_new", setting_value::of_text("b"));
    ASSERT_TRUE(b.save(path, "x_").ok());
    settings_store c;
    ASSERT_TRUE(c.restore(path).ok());
    EXPECT_FALSE(c.has("x_old"));
    EXPECT_EQ(c.text("x_new"), "b");
}

TEST(settings_store, restore_is_additive) {
    settings_store s;
    s.set("cen_naz0", setting_value::of_text("Podstawowy"));
    s.set("cen_naz1", setting_value::of_text("Cennik - 1"));
    ASSERT_TRUE(s.apply_json(R"({"cen_naz1": {"type": "text", "value": "Nowy"},
                                 "cen_extra": {"type": "number", "value": 5}})",
                             "CEN_ZEW.MEM")
                    .ok());
    EXPECT_EQ(s.text("cen_naz0"), "Podstawowy");
    EXPECT_EQ(s.text("cen_naz1"), "Nowy");
    EXPECT_EQ(s.number("cen_extra"), 5);
}

TEST(settings_store, a_damaged_file_changes_nothing) {
    const char* cases[] = {
        "",
        "not json",
        "{\"cen_naz1\": {\"type\": \"text\", \"value\": \"x\"}",  // cut short
        "[1, 2]",
        R"({"cen_naz1": "plain"})",
        R"({"cen_naz1": {"type": "text"}})",
        R"({"cen_naz1": {"type": "memo", "value": "x"}})",
        R"({"cen_naz1": {"type": "text", "value": 5}})",
        R"({"cen_naz0": {"type": "text", "value": "ok"}, "cen_dst0": {"type": "number", "value": "7"}})",
        R"({"cen_naz0": {"type": "text", "value": "ok"}, "cen_flag": {"type": "logical", "value": 1}})",
        R"({"cen_day": {"type": "date", "value": "2012-06-28"}})",
        R"({"cen_dst0": {"type": "number", "value": 1e400}})",
        R"({"cen_dst0": {"type": "number", "value": null}})",
        // A value of another type than the variable already has.
        R"({"cen_naz0": {"type": "text", "value": "ok"}, "cen_dst0": {"type": "text", "value": "7"}})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        settings_store s;
        s.set("cen_naz0", setting_value::of_text("Podstawowy"));
        s.set("cen_dst0", setting_value::of_number(0));
        status st = s.apply_json(json, "CEN_ZEW.MEM");
        EXPECT_FALSE(st.ok());
        EXPECT_NE(st.message().find("CEN_ZEW.MEM"), std::string::npos) << st.message();
        EXPECT_EQ(s.text("cen_naz0"), "Podstawowy");
        EXPECT_EQ(s.number("cen_dst0"), 0);
        EXPECT_EQ(s.names().size(), 2u);
    }
}

TEST(settings_store, restore_of_a_missing_file_fails_without_changes) {
    test::temp_dir dir;
    settings_store s = sample();
    EXPECT_FALSE(s.restore(dir.str() + "/NONE.MEM").ok());
    EXPECT_EQ(s.names(), sample().names());
}

TEST(settings_store, typed_reads_of_other_types_give_empty_values) {
    settings_store s = sample();
    EXPECT_EQ(s.text("cen_dst1"), "");
    EXPECT_EQ(s.number("cen_naz1"), 0);
    EXPECT_FALSE(s.logical("cen_naz1"));
    EXPECT_TRUE(s.date("cen_naz1").empty());
    EXPECT_EQ(s.date("cen_at"), (date_time{2012, 6, 28, 7, 8, 9}));
    EXPECT_EQ(s.text("nothing"), "");
}

TEST(settings_store, names_by_prefix_stop_at_the_prefix) {
    settings_store s;
    for (const char* n : {"cen_a", "ces_a", "cen_b", "ce", "cen"})
        s.set(n, setting_value::of_text(""));
    EXPECT_EQ(s.names("cen_"), (std::vector<std::string>{"cen_a", "cen_b"}));
}

}  // namespace
}  // namespace orb::shell
