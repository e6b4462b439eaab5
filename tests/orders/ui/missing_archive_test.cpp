// The order forms on a data folder whose container lacks the order archive:
// nothing crashes, the archive opens empty, and a registration that cannot
// be written keeps the customer's lines.
#include <QPushButton>
#include <QTest>

#include "orders/current_order.h"
#include "orders/ui/zam_akt_form.h"
#include "orders/ui/zam_arch_form.h"
#include "support/forms_fixture.h"
#include "support/price_folder.h"

namespace orb::orders::ui {
namespace {

struct no_archive : ::testing::Test {
    test::price_folder f;  // list tables, TAB_KUR and ZAMIEN; no ZAM_ARCH or ZAM_PART
    void SetUp() override {
        ASSERT_TRUE(store::open_dbc(f.ctx, "CEN", "CENY_XX", "S", "CEN_ZEW"));
        ASSERT_TRUE(load_current_order(f.ctx, "X"));
    }
};

TEST_F(no_archive, the_archive_form_opens_empty) {
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    EXPECT_FALSE(form.shown());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    EXPECT_FALSE(form.bt_ustaw()->isEnabled());
    EXPECT_FALSE(form.bt_wydrukuj()->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(no_archive, a_registration_that_cannot_be_written_keeps_the_lines) {
    new_line l;
    l.kod_prod = "A-1";
    l.nazwa = "Część";
    l.cena = 4;
    l.ilosc = 3;
    ASSERT_TRUE(add_line(f.ctx, "X", l));
    zam_akt_form form(f.ctx, "X", 5);
    form.show();
    test::settle();
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    EXPECT_TRUE(form.bt_zarejestruj()->isEnabled());  // nothing was registered
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "A-1");
    EXPECT_DOUBLE_EQ(lines[0].ilosc, 3);
}

}  // namespace
}  // namespace orb::orders::ui
