// One line of plain text painted from a table of glyphs kept per font, for
// grids that paint hundreds of short cells at a time. The toolkit's general
// text path shapes and lays out every string it draws; a price-list cell is
// a short run of Latin text, so each character's glyph and advance are
// looked up once per font and a cell becomes one glyph run.
//
// Text the table cannot serve the same way (a character the font has no
// glyph for, which needs a fallback font, or one of the scripts that need
// shaping: anything outside Latin, Greek and Cyrillic and their symbols) is
// drawn by the toolkit's own text path, so nothing is ever shown wrongly.
// Text wider than the rectangle ends in an ellipsis.
#pragma once

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

namespace orb::pricelist::ui {

class glyph_line {
  public:
    // Paints text in rect (already inside the cell's margins) with the
    // painter's pen, aligned as align says (left, right or centred;
    // vertically centred always), in font.
    void paint(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text,
               const QFont& font);

    // For tests: whether text would take the glyph table's path in font.
    bool fast_path(const QString& text, const QFont& font);

  private:
    struct glyph {
        quint32 index = 0;
        float advance = 0;
        uint8_t state = 0;  // 0 not looked up, 1 usable, 2 needs the toolkit's path
    };
    void use_font(const QFont& font);
    const glyph& lookup(char16_t c);

    QFont font_;
    bool have_font_ = false;
    QRawFont raw_;
    qreal ascent_ = 0, descent_ = 0;
    std::array<glyph, 0x500> low_{};  // U+0000 .. U+04FF
    QHash<char16_t, glyph> high_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};

}  // namespace orb::pricelist::ui
