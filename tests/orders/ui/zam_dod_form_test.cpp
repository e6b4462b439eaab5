// The add-to-order form: what it shows, the quantity input, adding (also
// with quantity 0 and the same product twice), ZM not open, Esc.
#include "orders/ui/zam_dod_form.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <filesystem>

#include "support/forms_fixture.h"
#include "support/temp_dir.h"

namespace orb::orders::ui {
namespace {

new_line item(const std::string& code = "AB-12") {
    new_line a;
    a.indeks = 4711;
    a.kod_prod = code;
    a.nazwa = "Łożysko koła";
    a.jedn_miary = "szt";
    a.cena = 1234.5;
    a.vat = 8;  // gross 1333.26
    return a;
}

void type_quantity(zam_dod_form& form, const char* text) {
    QLineEdit* e = form.pole_ilosc()->findChild<QLineEdit*>();
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, text);
}

TEST(zam_dod_form, shows_the_item_read_only_with_its_masks) {
    test::forms_folder f;
    zam_dod_form form(f.ctx, "X", item());
    form.show();
    test::settle();
    EXPECT_EQ(form.windowTitle(), "Dodaj do zamówienia");
    EXPECT_EQ(form.pole_nazwa()->text(), "Łożysko koła");
    EXPECT_EQ(form.pole_oznaczenie()->text(), "AB-12");
    EXPECT_EQ(form.pole_jedn()->text(), "szt");
    EXPECT_EQ(form.pole_vat()->text(), " 8");               // two digits
    EXPECT_EQ(form.pole_netto()->text(), "  1,234.50");     // "999,999.99"
    EXPECT_EQ(form.pole_brutto()->text(), "    1,333.26");  // "9,999,999.99"
    for (QLineEdit* e : {form.pole_nazwa(), form.pole_oznaczenie(), form.pole_jedn(),
                         form.pole_vat(), form.pole_netto(), form.pole_brutto()}) {
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
    }
    // "Ilość" preset to 1 and selected, so typing replaces it.
    EXPECT_DOUBLE_EQ(form.pole_ilosc()->value(), 1);
    EXPECT_EQ(form.pole_ilosc()->maximum(), 9999.99);
    EXPECT_EQ(form.pole_ilosc()->decimals(), 2);
    QLineEdit* e = form.pole_ilosc()->findChild<QLineEdit*>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->selectedText(), "1,00");  // a decimal comma, as it is typed
    EXPECT_EQ(form.bt_dodaj()->text(), "Dodaj do zamówienia");
    EXPECT_EQ(form.bt_rezygnacja()->text(), "Rezygnacja");
    test::shoot(&form, "zam_dod");
}

// The read-only fields show their longest values whole: a 50-character
// name, a 20-character code, the largest prices (a gross price past a
// million in its digits, not as the mask's overflow stars).
TEST(zam_dod_form, no_field_cuts_off_its_longest_value) {
    test::forms_folder f;
    new_line a = item("0986494294-BOSCH-PL1");
    a.nazwa = "Zestaw naprawczy zacisku hamulcowego przedniego le";  // 50 characters
    a.jedn_miary = "opak.";
    a.cena = 999999.99;
    a.vat = 23;
    zam_dod_form form(f.ctx, "X", a);
    form.show();
    test::settle();
    EXPECT_EQ(form.pole_netto()->text(), "999,999.99");
    EXPECT_EQ(form.pole_brutto()->text(), "1,229,999.99");
    for (QLineEdit* e : {form.pole_nazwa(), form.pole_oznaczenie(), form.pole_jedn(),
                         form.pole_vat(), form.pole_netto(), form.pole_brutto()}) {
        SCOPED_TRACE(e->text().toStdString());
        QStyleOptionFrame opt;
        opt.initFrom(e);
        const QRect inside = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        EXPECT_GE(inside.width() - 4, e->fontMetrics().horizontalAdvance(e->text()));
    }
    test::shoot(&form, "zam_dod_longest");
}

TEST(zam_dod_form, adds_the_typed_quantity_and_closes) {
    test::forms_folder f;
    f.clock.set({2012, 7, 2, 10, 11, 12});
    zam_dod_form form(f.ctx, "X", item());
    form.show();
    test::settle();
    type_quantity(form, "2,5");
    QTest::mouseClick(form.bt_dodaj(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "AB-12");
    EXPECT_EQ(lines[0].nazwa, "Łożysko koła");
    EXPECT_EQ(lines[0].jedn_miary, "szt");
    EXPECT_DOUBLE_EQ(lines[0].cena, 1234.5);
    EXPECT_DOUBLE_EQ(lines[0].vat, 8);
    EXPECT_DOUBLE_EQ(lines[0].ilosc, 2.5);
    EXPECT_DOUBLE_EQ(lines[0].indeks, 4711);
    EXPECT_EQ(lines[0].prior, "S");
    EXPECT_EQ(lines[0].time_rej, (date_time{2012, 7, 2, 10, 11, 12}));
    EXPECT_TRUE(std::filesystem::exists(f.file("X")));
}

// A quantity reads as a Polish clerk types it: a decimal comma or point,
// never a thousands separator (a comma taken for one ordered ten times the
// goods). Keystrokes that make no number are refused as they are typed.
TEST(zam_dod_form, quantities_typed_with_a_comma_or_a_point) {
    struct c {
        const char* typed;
        const char* shown;  // the field's text before the click
        double stored;
    } cases[] = {
        {"2,5", "2,5", 2.5},     {"2.5", "2.5", 2.5},     {"0,75", "0,75", 0.75},
        {",5", ",5", 0.5},       {"12", "12", 12},        {"1,234", "1,23", 1.23},
        {"1.2,3", "1.23", 1.23}, {"1 000", "1000", 1000}, {"9999,99", "9999,99", 9999.99},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.typed);
        test::forms_folder f;
        zam_dod_form form(f.ctx, "X", item());
        form.show();
        test::settle();
        type_quantity(form, x.typed);
        EXPECT_EQ(form.pole_ilosc()->findChild<QLineEdit*>()->text(), x.shown);
        QTest::keyClick(form.pole_ilosc(), Qt::Key_Return);  // the default button
        EXPECT_FALSE(form.isVisible());
        const auto lines = current_lines(f.ctx);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_DOUBLE_EQ(lines[0].ilosc, x.stored);
    }
}

TEST(zam_dod_form, quantity_above_the_limit_is_held_at_it) {
    test::forms_folder f;
    zam_dod_form form(f.ctx, "X", item());
    form.show();
    test::settle();
    type_quantity(form, "123456");
    QTest::keyClick(form.pole_ilosc(), Qt::Key_Return);  // Enter presses the default button
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].ilosc, 9999.99);
}

TEST(zam_dod_form, quantity_zero_adds_nothing_but_rewrites_the_workbook) {
    test::forms_folder f;
    ASSERT_FALSE(std::filesystem::exists(f.file("X")));
    zam_dod_form form(f.ctx, "X", item());
    form.show();
    test::settle();
    type_quantity(form, "0");
    QTest::mouseClick(form.bt_dodaj(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_TRUE(std::filesystem::exists(f.file("X")));
}

TEST(zam_dod_form, the_same_product_twice_gives_two_lines) {
    test::forms_folder f;
    const struct {
        const char* qty;
        date_time at;
    } adds[] = {{"3", {2012, 7, 2, 9, 0, 1}}, {"4.25", {2012, 7, 2, 9, 5, 0}}};
    for (const auto& a : adds) {
        f.clock.set(a.at);
        zam_dod_form form(f.ctx, "X", item());
        form.show();
        test::settle();
        type_quantity(form, a.qty);
        QTest::mouseClick(form.bt_dodaj(), Qt::LeftButton);
    }
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kod_prod, lines[1].kod_prod);
    EXPECT_DOUBLE_EQ(lines[0].ilosc, 3);
    EXPECT_DOUBLE_EQ(lines[1].ilosc, 4.25);
    EXPECT_EQ(lines[0].time_rej, adds[0].at);
    EXPECT_EQ(lines[1].time_rej, adds[1].at);
}

TEST(zam_dod_form, without_the_work_table_it_stays_open_and_adds_nothing) {
    test::forms_folder f;
    f.ctx.areas.close(zm_alias);
    zam_dod_form form(f.ctx, "X", item());
    form.show();
    test::settle();
    QTest::mouseClick(form.bt_dodaj(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(f.file("X")));
}

TEST(zam_dod_form, esc_and_rezygnacja_close_without_adding) {
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "Rezygnacja");
        test::forms_folder f;
        zam_dod_form form(f.ctx, "X", item());
        form.show();
        test::settle();
        if (esc)
            QTest::keyClick(form.pole_ilosc(), Qt::Key_Escape);
        else
            QTest::mouseClick(form.bt_rezygnacja(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_TRUE(current_lines(f.ctx).empty());
        EXPECT_FALSE(std::filesystem::exists(f.file("X")));
    }
}

}  // namespace
}  // namespace orb::orders::ui
