#include "pricelist/screen/screen_settings.h"

#include <gtest/gtest.h>

#include "support/price_folder.h"

namespace orb::pricelist {
namespace {

TEST(screen_settings, target_follows_the_type_letter) {
    const struct {
        const char* letter;
        const char* target;
    } cases[] = {
        {"P", "CENY_PG"},
        {"c", "CENY_PG"},
        {"M", "CENY_MB"},
        {"D", "CENY_DB"},
        {"N", "CENY_NS"},
        {"S", "CENY_SB"},
        {"Z", "CENY_MZ"},
        {"V", "CENY_VL"},
        {"U", "CENY_SU"},
        {"F", "CENY_FI"},
        {"", ""},
        {" ", ""},
        // A letter the screen does not know still opens, to name the format.
        {"Q", "Q"},
        {"g", "G"},
    };
    for (const auto& c : cases) EXPECT_EQ(list_target(c.letter), c.target) << c.letter;
}

TEST(screen_settings, supplier_digits_rule) {
    EXPECT_EQ(supplier_digits(""), "");
    EXPECT_EQ(supplier_digits("12a3"), "123");
    EXPECT_EQ(supplier_digits("1234567"), "123456");
    EXPECT_EQ(supplier_digits("-5"), "5");
}

TEST(screen_settings, save_round_trip_keeps_unshown_settings) {
    test::price_folder f;
    f.set("cen_trg3", "CENY_MB");
    f.set("cen_frm3", "M");
    all_list_settings l = current_list_settings(f.ctx);
    l[1].frm = "v";
    l[1].wal = "eur";
    l[1].dst = "42";
    l[0].dst = "";
    ASSERT_TRUE(save_list_settings(f.ctx, l));
    shell::context other;
    other.sys_dir = f.ctx.sys_dir;
    other.cur_dir = f.ctx.cur_dir;
    other.note = &f.note;
    const all_list_settings back = load_list_settings(other);
    EXPECT_EQ(back[1].frm, "V");
    EXPECT_EQ(back[1].wal, "EUR");
    EXPECT_EQ(back[1].dst, "42");
    EXPECT_EQ(back[0].dst, "");
    EXPECT_EQ(back[3].frm, "M");
    EXPECT_EQ(other.settings.text("cen_trg1"), "CENY_VL");
    EXPECT_EQ(other.settings.text("cen_trg3"), "CENY_MB");
    EXPECT_EQ(other.settings.number("cen_dst0"), 0);
}

}  // namespace
}  // namespace orb::pricelist
