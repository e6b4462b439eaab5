#include "pastimes/ui/games1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "common/dates.h"
#include "pastimes/ui/date_field.h"
#include "pastimes/ui/game1.h"
#include "pastimes/ui/games2.h"
#include "support/screenshot.h"

namespace orb::pastimes::ui {
namespace {

const date_time today{2026, 12, 22, 15, 30, 0};

// Types a date into a masked field the way a user does: from its start,
// digits only (the mask steps over the dots).
void type_date(QLineEdit* field, const QString& digits) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, digits);
}

std::vector<bio_element> dots_of(const games1& f) {
    std::vector<bio_element> out;
    for (const auto& e : f.baza()->elements())
        if (e.what == bio_element::kind::dot) out.push_back(e);
    return out;
}

TEST(games1, opens_on_today_with_its_captions) {
    fixed_clock clock(today);
    games1 f(clock, nullptr);
    EXPECT_EQ(f.windowTitle(), "Biorytmy");
    EXPECT_TRUE(f.isModal());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.birth_field()->text(), "2026.12.22");
    EXPECT_EQ(f.day_field()->text(), "2026.12.22");
    QStringList labels;
    for (auto* l : f.findChildren<QLabel*>()) labels << l->text();
    for (const char* c : {"Dla osoby urodzonej:", "Na dzień:"})
        EXPECT_TRUE(labels.contains(c)) << c;
    for (const char* c : {"Cykl fizyczny", "Cykl psychiczny", "Cykl intelektualny"})
        EXPECT_EQ(labels.filter(c).size(), 1) << c;
    auto* back = f.findChild<QPushButton*>("bt_powrot");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "Powrót do pracy");
    // Born today, looked at today: the three dots of the day on the zero line.
    const auto dots = dots_of(f);
    ASSERT_EQ(dots.size(), 150u);
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(dots[19 * 3 + c].y, bio_zero_line);
}

TEST(games1, typing_a_valid_date_redraws_and_an_invalid_one_keeps_the_drawing) {
    fixed_clock clock(today);
    games1 f(clock, nullptr);
    f.show();
    type_date(f.birth_field(), "20261216");  // six days before the day
    ASSERT_EQ(f.birth_field()->text(), "2026.12.16");
    auto drawn = f.baza()->elements();
    EXPECT_EQ(dots_of(f)[19 * 3].y, bio_zero_line - 150);

    struct row {
        QLineEdit* (games1::*field)() const;
        const char* digits;
    };
    const row rows[] = {
        {&games1::birth_field, "20261223"},  // born after today
        {&games1::birth_field, "20260230"},  // no such day
        {&games1::day_field, "20271301"},    // no thirteenth month
        {&games1::birth_field, "14100715"},  // not after 15 July 1410
        {&games1::day_field, "20261215"},    // day before the birth date
        {&games1::day_field, "20991231"},    // not before 31 December 2099
    };
    // Every keystroke is a change, so the drawing before the last digit is
    // what an invalid final date must leave in place.
    for (const auto& r : rows) {
        QLineEdit* field = (f.*r.field)();
        const QString digits(r.digits);
        type_date(field, digits.left(7));
        const auto before_last = f.baza()->elements();
        QTest::keyClicks(field, digits.right(1));
        ASSERT_EQ(field->text().remove('.'), digits);
        EXPECT_TRUE(f.baza()->elements() == before_last) << r.digits;
        // The refusal shows: the date typed is red and says so.
        EXPECT_TRUE(date_marked_refused(field)) << r.digits;
        EXPECT_FALSE(field->toolTip().isEmpty()) << r.digits;
        // Put back the valid dates: both black again.
        type_date(f.birth_field(), "20261216");
        type_date(f.day_field(), "20261222");
        EXPECT_TRUE(f.baza()->elements() == drawn) << r.digits;
        EXPECT_FALSE(date_marked_refused(f.birth_field())) << r.digits;
        EXPECT_FALSE(date_marked_refused(f.day_field())) << r.digits;
    }
    // A later day looked at moves the curves.
    type_date(f.day_field(), "20270115");
    EXPECT_FALSE(f.baza()->elements() == drawn);
    EXPECT_TRUE(f.baza()->elements() ==
                draw_bio({2026, 12, 16}, {2027, 1, 15}, 0, 0, bio_canvas::area_width));
}

TEST(games1, the_drawing_is_painted) {
    fixed_clock clock(today);
    games1 f(clock, nullptr);
    f.show();
    type_date(f.birth_field(), "19800315");
    const QImage img = f.baza()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    test::screenshot(&f, "games1");

    // The zero line is black between the ticks.
    EXPECT_EQ(img.pixelColor(30, bio_zero_line), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(30, bio_zero_line + 1), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(30, bio_zero_line + 2), QColor(Qt::white));
    // The day's tick is tall; the others short.
    EXPECT_EQ(img.pixelColor(401, bio_zero_line - 29), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(380, bio_zero_line - 29), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(380, bio_zero_line - 4), QColor(Qt::black));

    // Every dot that no other element covers shows its cycle's colour.
    const auto& all = f.baza()->elements();
    int checked = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& d = all[i];
        if (d.what != bio_element::kind::dot) continue;
        const QRect box(d.x, d.y, d.w, d.h);
        bool alone = true;
        for (size_t j = 0; j < all.size() && alone; ++j)
            if (j != i && QRect(all[j].x, all[j].y, all[j].w, all[j].h).intersects(box))
                alone = false;
        if (!alone) continue;
        EXPECT_EQ(img.pixelColor(box.center()), QColor(d.colour.r, d.colour.g, d.colour.b))
            << d.x << "," << d.y;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// Both pastimes open in the middle of the screen, as the small forms do,
// not over the strip their menu belongs to.
TEST(games1, both_pastimes_open_centred_on_the_screen) {
    fixed_clock clock(today);
    QWidget strip(nullptr, Qt::Window);
    strip.setGeometry(10, 10, 750, 50);
    strip.show();
    games1 bio(clock, &strip);
    games2 pow(clock, &strip);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (QDialog* f : {static_cast<QDialog*>(&bio), static_cast<QDialog*>(&pow)}) {
        SCOPED_TRACE(f->windowTitle().toStdString());
        f->show();
        QApplication::processEvents();
        EXPECT_LE((f->frameGeometry().center() - centre).manhattanLength(), 2);
        f->hide();
    }
}

TEST(games1, the_entry_point_shows_the_form_modally_until_powrot) {
    fixed_clock clock(today);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        seen = f->windowTitle() == "Biorytmy";
        QTest::mouseClick(f->findChild<QPushButton*>("bt_powrot"), Qt::LeftButton);
    });
    game1(nullptr, clock);  // returns only when the form is closed
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace orb::pastimes::ui
