// The substitutes viewer: caption, numbering with a repeated pair, colours,
// the choice through glob_kdp, a substitute missing from the catalogue, Esc.
#include "orders/ui/zam_show_form.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "orders/ui/substitutes_model.h"
#include "support/forms_fixture.h"

namespace orb::orders::ui {
namespace {

struct zam_show_fixture : ::testing::Test {
    test::forms_folder f;
    void SetUp() override {
        auto pair = [](const std::string& a, const std::string& b) -> store::record {
            return {{"KOD_PROD", a}, {"KOD_PROD_Z", b}};
        };
        f.add("ZAMIEN", {pair("A-1", "Q-9"), pair("A-1", "B-2"), pair("A-1", "B-2"),
                         pair("A-1", "M-5"), pair("B-2", "A-1")});
        f.add("CENY_XX", {{{"KOD_PROD", std::string("B-2")}, {"NAZWA", std::string("Bęben")}},
                          {{"KOD_PROD", std::string("Q-9")}, {"NAZWA", std::string("Śruba")}}});
        f.ctx.glob_kdp.clear();
    }
    static void double_click(zam_show_form& form, int row) {
        QTableView* g = form.grid();
        const QRect r = g->visualRect(form.model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        test::settle();
    }
};

TEST_F(zam_show_fixture, lists_the_substitutes_numbered_and_coloured) {
    zam_show_form form(f.ctx, "A-1");
    form.show();
    test::settle();
    EXPECT_EQ(form.windowTitle(), "Zamienniki kodu: A-1");
    EXPECT_EQ(form.lab_hint()->text(), "podwójny klik - skok do zamiennika");
    auto* m = form.model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Lp.");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Oznaczenie");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Nazwa");
    const struct {
        const char* lp;
        const char* code;
        const char* name;
        QColor colour;
    } rows[] = {{"1", "B-2", "Bęben", test_yellow()},  // its repeated pair used up 2
                {"3", "M-5", "", test_grey()},
                {"4", "Q-9", "Śruba", test_yellow()}};
    ASSERT_EQ(m->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].code);
        EXPECT_EQ(m->data(m->index(r, 0), Qt::DisplayRole).toString(), rows[r].lp);
        EXPECT_EQ(m->data(m->index(r, 1), Qt::DisplayRole).toString(), rows[r].code);
        EXPECT_EQ(m->data(m->index(r, 2), Qt::DisplayRole).toString(),
                  QString::fromUtf8(rows[r].name));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m->data(m->index(r, c), Qt::BackgroundRole).value<QBrush>().color(),
                      rows[r].colour);
    }
    test::shoot(&form, "zam_show");
}

TEST_F(zam_show_fixture, a_missing_substitute_cannot_be_chosen) {
    zam_show_form form(f.ctx, "A-1");
    form.show();
    test::settle();
    double_click(form, 1);  // M-5 is not in the list on display
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.ctx.glob_kdp.empty());
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Przykro mi...");
    EXPECT_EQ(f.note.messages()[0].text, "Tego zamiennika nie ma w katalogu...");
    EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
}

TEST_F(zam_show_fixture, a_double_click_hands_the_code_back_and_closes) {
    zam_show_form form(f.ctx, "A-1");
    form.show();
    test::settle();
    double_click(form, 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(f.ctx.glob_kdp, "Q-9");
    EXPECT_TRUE(f.note.messages().empty());
    // The catalogue is left in its first order.
    EXPECT_EQ(f.ctx.areas.at("CEN_ZEW")->order(), 1);
}

TEST_F(zam_show_fixture, enter_chooses_the_current_row) {
    zam_show_form form(f.ctx, "A-1");
    form.show();
    test::settle();
    QTest::keyClick(form.grid(), Qt::Key_Return);  // the first row, B-2
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(f.ctx.glob_kdp, "B-2");
}

TEST_F(zam_show_fixture, esc_closes_without_a_choice) {
    zam_show_form form(f.ctx, "A-1");
    form.show();
    test::settle();
    QTest::keyClick(form.grid(), Qt::Key_Down);
    QTest::keyClick(form.grid(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(f.ctx.glob_kdp.empty());
}

}  // namespace
}  // namespace orb::orders::ui
