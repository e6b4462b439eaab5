#include "pastimes/ui/games2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "pastimes/ui/date_field.h"
#include "pastimes/ui/game2.h"
#include "support/screenshot.h"

namespace orb::pastimes::ui {
namespace {

const date_time today{2026, 12, 22, 9, 15, 0};

void type_date(QLineEdit* field, const QString& digits) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, digits);
}

struct shown {
    QString caption;
    int bar;
};

shown of(const games2& f, int c) {
    return {f.caption(c)->text(), f.bar(c)->width()};
}

TEST(games2, opens_with_the_preset_dates_and_their_agreement) {
    fixed_clock clock(today);
    games2 f(clock, nullptr);
    f.show();
    test::screenshot(&f, "games2");
    EXPECT_EQ(f.windowTitle(), "Powinowactwa");
    EXPECT_TRUE(f.isModal());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.first_field()->text(), "2026.12.12");
    EXPECT_EQ(f.second_field()->text(), "2026.12.02");
    EXPECT_EQ(of(f, 0).caption, "Cykl fizyczny -  13 %");
    EXPECT_EQ(of(f, 0).bar, 122);
    EXPECT_EQ(of(f, 1).caption, "Cykl psychiczny -  29 %");
    EXPECT_EQ(of(f, 1).bar, 267);
    EXPECT_EQ(of(f, 2).caption, "Cykl intelektualny -  39 %");
    EXPECT_EQ(of(f, 2).bar, 369);

    QStringList labels;
    for (auto* l : f.findChildren<QLabel*>()) labels << l->text();
    for (const char* c : {"Osoba pierwsza:", "Osoba druga:",
                          "Zgodność cykli psychicznych oznacza potencjalną możliwość dobrego "
                          "rozumienia siebie nawzajem",
                          "Zgodność cykli intelektualnych to szansa na współpracę tam gdzie "
                          "właśnie intelekt ma znaczenie (czyli dla osób płci przeciwnej "
                          "ważniejsze jest jednak to zielone u góry)"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c))) << c;
    EXPECT_EQ(labels
                  .filter(QString::fromUtf8("Zgodność cykli fizycznych jest przydatna "
                                            "zwłaszcza... u osób płci przeciwnej ("))
                  .size(),
              1);
    // The physical bar is at the top, then the psychical, then the intellectual.
    EXPECT_LT(f.caption(0)->y(), f.caption(1)->y());
    EXPECT_LT(f.caption(1)->y(), f.caption(2)->y());
    EXPECT_EQ(f.findChild<QPushButton*>("bt_powrot")->text(), "Powrót do pracy");
}

TEST(games2, typing_recomputes_unless_a_date_lies_after_today) {
    fixed_clock clock(today);
    games2 f(clock, nullptr);
    f.show();
    // Same birthday: full agreement, full bars.
    type_date(f.second_field(), "20261212");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(of(f, c).bar, 936) << c;
    EXPECT_EQ(of(f, 1).caption, "Cykl psychiczny - 100 %");

    // Fourteen days apart: opposite psychical phases.
    type_date(f.second_field(), "20261128");
    EXPECT_EQ(of(f, 1).caption, "Cykl psychiczny -   0 %");
    EXPECT_EQ(of(f, 1).bar, 0);

    // A date after today, reached by the last keystroke, changes nothing.
    // So does a date that names no day; either shows in red in its field.
    for (const char* typed : {"20261223", "20271301"}) {
        for (QLineEdit* field : {f.first_field(), f.second_field()}) {
            SCOPED_TRACE(typed);
            const QString digits = QString::fromLatin1(typed);
            type_date(field, digits.left(7));
            shown before[3] = {of(f, 0), of(f, 1), of(f, 2)};
            QTest::keyClicks(field, digits.right(1));
            ASSERT_EQ(field->text().remove('.'), digits);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(of(f, c).caption, before[c].caption);
                EXPECT_EQ(of(f, c).bar, before[c].bar);
            }
            EXPECT_TRUE(date_marked_refused(field));
            type_date(field, field == f.first_field() ? "20261212" : "20261128");
            EXPECT_FALSE(date_marked_refused(f.first_field()));
            EXPECT_FALSE(date_marked_refused(f.second_field()));
        }
    }
    EXPECT_EQ(of(f, 1).caption, "Cykl psychiczny -   0 %");
    // Today itself is allowed.
    type_date(f.first_field(), "20261222");
    type_date(f.second_field(), "20261222");
    EXPECT_EQ(of(f, 2).caption, "Cykl intelektualny - 100 %");
}

TEST(games2, the_entry_point_shows_the_form_modally_until_powrot) {
    fixed_clock clock(today);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        seen = f->windowTitle() == "Powinowactwa";
        QTest::mouseClick(f->findChild<QPushButton*>("bt_powrot"), Qt::LeftButton);
    });
    game2(nullptr, clock);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace orb::pastimes::ui
