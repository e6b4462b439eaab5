// The current-order form: the grid (grey, "Ilość" yellow and the only
// editable column), editing a quantity in the grid, the totals, zeroing,
// registration (also of a quantity edited to 0), the button states, sending
// and closing.
#include "orders/ui/zam_akt_form.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "formats/xls_read.h"
#include "orders/ui/order_lines_model.h"
#include "shell/ui/modal_driver.h"
#include "support/forms_fixture.h"

namespace orb::orders::ui {
namespace {

using test::num;
using test::txt;

struct zam_akt_fixture : ::testing::Test {
    test::forms_folder f;

    // Edits "Ilość" of a row in the grid as the user does: opens the
    // editor, types the value and presses Enter. Answers what the editor
    // showed before the typing.
    static QString edit_quantity(zam_akt_form& form, int row, const char* text) {
        QTableView* g = form.grid();
        const QModelIndex i = form.model()->index(row, order_lines_model::ilosc_column);
        g->setCurrentIndex(i);
        g->edit(i);
        test::settle();
        auto* editor = g->viewport()->findChild<QDoubleSpinBox*>();
        EXPECT_TRUE(editor);
        if (!editor) return {};
        QLineEdit* e = editor->findChild<QLineEdit*>();
        const QString shown = e->text();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        test::settle();
        return shown;
    }
    size_t sheet_rows() {
        auto s = formats::read_xls_first_sheet(f.file("X"), 9);
        return s ? s->rows.size() : 0;
    }
};

TEST_F(zam_akt_fixture, grid_columns_colours_and_totals) {
    f.line("A-1", 2, 10.5);
    f.line("B-2", 1500, 3.25);
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    EXPECT_EQ(form.windowTitle(), "Bieżące zamówienie");
    EXPECT_EQ(form.lab_naglowek()->text(), "Aktualne zamówienie");
    const char* headers[] = {"Indeks", "Oznaczenie", "Nazwa", "Jed.miary",
                             "Cena",   "VAT",        "Ilość", "Dat.rej."};
    auto* m = form.model();
    ASSERT_EQ(m->columnCount(), 8);
    ASSERT_EQ(m->rowCount(), 2);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(headers[c]));
        const QModelIndex i = m->index(0, c);
        const bool ilosc = c == order_lines_model::ilosc_column;
        EXPECT_EQ(bool(m->flags(i) & Qt::ItemIsEditable), ilosc);
        EXPECT_EQ(m->data(i, Qt::BackgroundRole).value<QBrush>().color(),
                  ilosc ? test_yellow() : test_grey());
    }
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), "B-2");
    EXPECT_EQ(m->data(m->index(1, 6), Qt::DisplayRole).toString(), "1500.00");
    EXPECT_EQ(m->data(m->index(0, 7), Qt::DisplayRole).toString(), "2012.07.02 09:00:00");
    EXPECT_EQ(form.lab_pozycji()->text(), "ilość pozycji: 2");
    EXPECT_EQ(form.lab_sztuk()->text(), "ilość sztuk: 1,502.00 szt.");
    EXPECT_EQ(form.lab_wartosc()->text(), "wartość zamówienia: 4,896.00 zł");
    EXPECT_TRUE(form.bt_wyzeruj()->isEnabled());
    EXPECT_TRUE(form.bt_wydrukuj()->isEnabled());
    EXPECT_TRUE(form.bt_zarejestruj()->isEnabled());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    test::shoot(&form, "zam_akt");
}

TEST_F(zam_akt_fixture, an_empty_order_disables_zeroing_and_printing) {
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    EXPECT_FALSE(form.bt_wyzeruj()->isEnabled());
    EXPECT_FALSE(form.bt_wydrukuj()->isEnabled());
    EXPECT_TRUE(form.bt_zarejestruj()->isEnabled());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    // Registering nothing is refused with its message, and nothing is written.
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(f.note.messages()[0].text, "A co właściwie chciałbyś zarejestrować?!");
    EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
    EXPECT_TRUE(f.rows("ZAM_ARCH").empty());
    EXPECT_TRUE(form.bt_zarejestruj()->isEnabled());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
}

TEST_F(zam_akt_fixture, editing_a_quantity_stamps_the_line_and_recalculates) {
    f.line("A-1", 2, 10);
    f.line("B-2", 1, 5);
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    f.clock.set({2012, 7, 2, 11, 30, 0});
    edit_quantity(form, 1, "7");
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].ilosc, 7);
    EXPECT_EQ(lines[1].time_rej, (date_time{2012, 7, 2, 11, 30, 0}));
    EXPECT_EQ(lines[0].time_rej, (date_time{2012, 7, 2, 9, 0, 0}));  // the other line untouched
    EXPECT_EQ(form.model()->data(form.model()->index(1, 7), Qt::DisplayRole).toString(),
              "2012.07.02 11:30:00");
    EXPECT_EQ(form.lab_sztuk()->text(), "ilość sztuk: 9.00 szt.");
    EXPECT_EQ(form.lab_wartosc()->text(), "wartość zamówienia: 55.00 zł");
    EXPECT_EQ(form.grid()->currentIndex().row(), 1);  // the row is kept
    // Closing writes the changed quantity to the workbook.
    QTest::keyClick(form.grid(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    ASSERT_EQ(current_lines(f.ctx).size(), 2u);
    EXPECT_DOUBLE_EQ(current_lines(f.ctx)[1].ilosc, 7);
}

// The cell's editor reads a decimal comma as the decimal separator, never as
// a thousands separator, and shows the quantity with a comma.
TEST_F(zam_akt_fixture, a_cell_quantity_typed_with_a_comma_or_a_point) {
    for (const char* typed : {"2,5", "2.5"}) {
        SCOPED_TRACE(typed);
        test::forms_folder g;
        g.line("A-1", 3, 10);
        zam_akt_form form(g.ctx, "X", 12);
        form.show();
        test::settle();
        EXPECT_EQ(edit_quantity(form, 0, typed), "3,00");
        ASSERT_EQ(current_lines(g.ctx).size(), 1u);
        EXPECT_DOUBLE_EQ(current_lines(g.ctx)[0].ilosc, 2.5);
        EXPECT_EQ(form.lab_wartosc()->text(), "wartość zamówienia: 25.00 zł");
    }
}

TEST_F(zam_akt_fixture, a_quantity_edited_to_zero_goes_when_the_form_closes) {
    f.line("A-1", 2, 10);
    f.line("B-2", 1, 5);
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    edit_quantity(form, 0, "0");
    EXPECT_EQ(form.model()->rowCount(), 2);  // still shown until closing
    EXPECT_EQ(form.lab_pozycji()->text(), "ilość pozycji: 2");
    QTest::mouseClick(form.bt_rezygnacja(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(current_lines(f.ctx).size(), 1u);
    EXPECT_EQ(current_lines(f.ctx)[0].kod_prod, "B-2");
    EXPECT_EQ(sheet_rows(), 2u);  // header + B-2
}

TEST_F(zam_akt_fixture, a_quantity_edited_to_zero_is_registered_before_closing) {
    f.line("A-1", 2, 10);
    f.line("B-2", 1, 5);
    zam_akt_form form(f.ctx, "X", 31);
    form.show();
    test::settle();
    edit_quantity(form, 0, "0");
    f.clock.set({2012, 7, 3, 8, 0, 0});
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    EXPECT_FALSE(form.bt_zarejestruj()->isEnabled());
    EXPECT_TRUE(form.bt_wyslij()->isEnabled());
    const auto lines = f.rows("ZAM_PART", 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(txt(lines[0], "KOD_PROD"), "A-1");
    EXPECT_EQ(num(lines[0], "ILOSC"), 0);
    EXPECT_EQ(num(lines[1], "ILOSC"), 1);
    const auto heads = f.rows("ZAM_ARCH");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(num(heads[0], "NUM_EWID"), 1);
    EXPECT_EQ(num(heads[0], "DOSTAWCA"), 31);
    EXPECT_EQ(num(heads[0], "WARTOSC"), 5);
    // A second press is impossible for the rest of this opening.
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    EXPECT_EQ(f.rows("ZAM_ARCH").size(), 1u);
    // Closing empties the working set; the workbook keeps its header only.
    QTest::keyClick(form.grid(), Qt::Key_Escape);
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_EQ(sheet_rows(), 1u);
    // The next opening starts with the register button enabled, on an empty set.
    zam_akt_form again(f.ctx, "X", 31);
    again.show();
    test::settle();
    EXPECT_EQ(again.model()->rowCount(), 0);
    EXPECT_TRUE(again.bt_zarejestruj()->isEnabled());
    EXPECT_FALSE(again.bt_wyslij()->isEnabled());
}

TEST_F(zam_akt_fixture, an_open_edit_counts_when_zarejestruj_is_clicked) {
    f.line("A-1", 2, 10);
    zam_akt_form form(f.ctx, "X", 31);
    form.show();
    test::activate(&form, form.grid());
    const QModelIndex i = form.model()->index(0, order_lines_model::ilosc_column);
    form.grid()->setCurrentIndex(i);
    form.grid()->edit(i);
    test::settle();
    auto* editor = form.grid()->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_TRUE(editor);
    QLineEdit* e = editor->findChild<QLineEdit*>();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "5");  // no Enter: the click on the button ends the edit
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    test::settle();
    const auto lines = f.rows("ZAM_PART", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(num(lines[0], "ILOSC"), 5);
    EXPECT_EQ(num(f.rows("ZAM_ARCH")[0], "WARTOSC"), 50);
}

TEST_F(zam_akt_fixture, zeroing_asks_and_only_yes_empties_the_order) {
    f.line("A-1", 2, 10);
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    f.note.answer(msg_answer::no);
    QTest::mouseClick(form.bt_wyzeruj(), Qt::LeftButton);
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Tak?!");
    EXPECT_EQ(f.note.messages()[0].text, "Czy rzeczywiście chcesz wyzerować bieżące zamówienie?");
    EXPECT_EQ(f.note.messages()[0].buttons, msg_buttons::yes_no);
    EXPECT_EQ(form.model()->rowCount(), 1);

    EXPECT_EQ(form.lab_pozycji()->text(), "ilość pozycji: 1");

    f.note.answer(msg_answer::yes);
    QTest::mouseClick(form.bt_wyzeruj(), Qt::LeftButton);
    EXPECT_EQ(form.model()->rowCount(), 0);
    EXPECT_EQ(form.core().totals().count, 0);
    EXPECT_EQ(form.lab_pozycji()->text().toStdString(), form.core().totals().count_caption);
    EXPECT_EQ(form.lab_sztuk()->text().toStdString(), form.core().totals().quantity_caption);
    EXPECT_FALSE(form.bt_wyzeruj()->isEnabled());
    EXPECT_FALSE(form.bt_wydrukuj()->isEnabled());
    form.close();  // the title bar's close runs the same closing
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_EQ(sheet_rows(), 1u);
}

TEST_F(zam_akt_fixture, sending_reports_and_closes_leaving_the_order_unsent) {
    f.line("A-1", 2, 10);
    zam_akt_form form(f.ctx, "X", 12);
    form.show();
    test::settle();
    QTest::mouseClick(form.bt_zarejestruj(), Qt::LeftButton);
    ASSERT_TRUE(form.bt_wyslij()->isEnabled());
    QTest::mouseClick(form.bt_wyslij(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // With no server configured the sending fails and says so itself.
    EXPECT_FALSE(f.note.messages().empty());
    const auto heads = f.rows("ZAM_ARCH");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_TRUE(test::when(heads[0], "TIME_WYS").empty());
    EXPECT_TRUE(current_lines(f.ctx).empty());  // emptied all the same
}

}  // namespace
}  // namespace orb::orders::ui
