// The grid's text painter against the toolkit's own text path: the same
// text lands on the same pixels' extent, aligned alike; long text ends
// inside its cell; text the glyph table cannot serve still appears.
#include "pricelist/ui/glyph_line.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

namespace orb::pricelist::ui {
namespace {

// The bounding box of the pixels that are not white.
QRect ink(const QImage& img) {
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

template <class F>
QImage draw(QSize size, F&& f) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    f(p);
    return img;
}

QFont grid_font() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

TEST(glyph_line, same_extent_as_the_toolkit_text_path) {
    struct case_t {
        const char* text;
        Qt::Alignment align;
    } cases[] = {
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", Qt::AlignLeft},
        {"filtr oleju 1.6 TDI", Qt::AlignLeft},
        {"12,345.67", Qt::AlignRight},
        {"PLN", Qt::AlignHCenter},
    };
    const QFont font = grid_font();
    const QRectF box(4, 2, 300, 24);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        glyph_line line;
        EXPECT_TRUE(line.fast_path(text, font));
        const QRect ours = ink(
            draw(QSize(320, 30), [&](QPainter& p) { line.paint(p, box, c.align, text, font); }));
        const QRect theirs = ink(draw(QSize(320, 30), [&](QPainter& p) {
            p.setFont(font);
            p.drawText(box, int(c.align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        }));
        ASSERT_FALSE(theirs.isNull());
        ASSERT_FALSE(ours.isNull());
        // Kerning may move a glyph by a pixel or two over a whole line.
        EXPECT_NEAR(ours.left(), theirs.left(), 3);
        EXPECT_NEAR(ours.right(), theirs.right(), 3);
        EXPECT_NEAR(ours.top(), theirs.top(), 1);
        EXPECT_NEAR(ours.bottom(), theirs.bottom(), 1);
    }
}

TEST(glyph_line, long_text_ends_inside_its_box) {
    const QFont font = grid_font();
    const QString text = QStringLiteral("AMORTYZATOR PRZEDNI LEWY GAZOWY WZMOCNIONY DO SAMOCHODÓW");
    const QRectF box(10, 2, 80, 24);
    for (const Qt::Alignment a : {Qt::AlignLeft, Qt::AlignRight}) {
        glyph_line line;
        const QRect r =
            ink(draw(QSize(200, 30), [&](QPainter& p) { line.paint(p, box, a, text, font); }));
        ASSERT_FALSE(r.isNull());
        EXPECT_GE(r.left(), 10);
        EXPECT_LE(r.right(), 90);
        EXPECT_GT(r.width(), 50);  // cut, not dropped
    }
}

TEST(glyph_line, text_needing_shaping_or_another_font_takes_the_toolkit_path) {
    const QFont font = grid_font();
    glyph_line line;
    // A combining mark, a right-to-left letter and a control character.
    for (const QString& text :
         {QStringLiteral("e\u0301"), QStringLiteral("A\u05D0"), QStringLiteral("A\tB")}) {
        EXPECT_FALSE(line.fast_path(text, font));
        const QRect r = ink(draw(QSize(200, 30), [&](QPainter& p) {
            line.paint(p, QRectF(2, 2, 190, 24), Qt::AlignLeft, text, font);
        }));
        EXPECT_FALSE(r.isNull());
    }
    // A table filled for one font is not used for another.
    QFont big = font;
    big.setPixelSize(40);
    const QString text = QStringLiteral("KLOCKI");
    const QRect small_ink = ink(draw(QSize(400, 60), [&](QPainter& p) {
        line.paint(p, QRectF(2, 2, 390, 56), Qt::AlignLeft, text, font);
    }));
    const QRect big_ink = ink(draw(QSize(400, 60), [&](QPainter& p) {
        line.paint(p, QRectF(2, 2, 390, 56), Qt::AlignLeft, text, big);
    }));
    EXPECT_GT(big_ink.width(), small_ink.width() * 3 / 2);
}

}  // namespace
}  // namespace orb::pricelist::ui
