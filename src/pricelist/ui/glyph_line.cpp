#include "pricelist/ui/glyph_line.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

namespace orb::pricelist::ui {

namespace {

// Characters drawn glyph by glyph without shaping: Latin, Greek, Cyrillic,
// their extensions and the common punctuation and symbol blocks. Controls,
// combining marks, zero-width and direction marks, surrogates and every
// other script go the toolkit's way.
bool plain_char(char16_t c) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad) return false;
    if (c < 0x300) return true;
    if (c < 0x370) return false;  // combining diacritical marks
    if (c < 0x483) return true;   // Greek, Cyrillic up to its combining marks
    if (c < 0x48a) return false;
    if (c < 0x500) return true;
    if (c >= 0x1e00 && c < 0x2000) return true;
    if (c >= 0x2010 && c < 0x2028) return true;
    if (c >= 0x2030 && c < 0x205f) return true;
    if (c >= 0x20a0 && c < 0x20c0) return true;
    if (c >= 0x2100 && c < 0x2150) return true;
    return false;
}

constexpr char16_t ellipsis = 0x2026;

}  // namespace

void glyph_line::use_font(const QFont& font) {
    if (have_font_ && font == font_) return;
    font_ = font;
    have_font_ = true;
    raw_ = QRawFont::fromFont(font);
    const QFontMetricsF fm(font);
    ascent_ = fm.ascent();
    descent_ = fm.descent();
    low_.fill(glyph{});
    high_.clear();
}

const glyph_line::glyph& glyph_line::lookup(char16_t c) {
    glyph* g = nullptr;
    if (c < low_.size()) {
        g = &low_[c];
    } else {
        auto it = high_.find(c);
        if (it == high_.end()) it = high_.insert(c, glyph{});
        g = &*it;
    }
    if (g->state != 0) return *g;
    g->state = 2;
    if (!raw_.isValid() || !plain_char(c)) return *g;
    const QChar ch(c);
    quint32 index = 0;
    int n = 1;
    if (!raw_.glyphIndexesForChars(&ch, 1, &index, &n) || n != 1 || index == 0) return *g;
    QPointF advance;
    if (!raw_.advancesForGlyphIndexes(&index, &advance, 1)) return *g;
    g->index = index;
    g->advance = static_cast<float>(advance.x());
    g->state = 1;
    return *g;
}

bool glyph_line::fast_path(const QString& text, const QFont& font) {
    use_font(font);
    for (const QChar ch : text)
        if (lookup(ch.unicode()).state != 1) return false;
    return true;
}

void glyph_line::paint(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text,
                       const QFont& font) {
    if (text.isEmpty() || rect.width() <= 0) return;
    use_font(font);
    indexes_.resize(0);
    positions_.resize(0);
    qreal x = 0;
    for (const QChar ch : text) {
        const glyph& g = lookup(ch.unicode());
        if (g.state != 1) {
            // The toolkit's path, with its own elision.
            const QString shown =
                QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
            p.save();
            p.setFont(font);
            p.drawText(rect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
            p.restore();
            return;
        }
        indexes_.push_back(g.index);
        positions_.push_back(QPointF(x, 0));
        x += g.advance;
    }
    if (x > rect.width()) {
        // Cut glyphs off the end until the ellipsis fits after them.
        const glyph& e = lookup(ellipsis);
        const qreal tail = e.state == 1 ? e.advance : 0;
        qreal end = x;  // where the glyphs kept end
        while (!indexes_.isEmpty() && end + tail > rect.width()) {
            end = positions_.back().x();
            indexes_.pop_back();
            positions_.pop_back();
        }
        x = end;
        if (e.state == 1 && x + tail <= rect.width()) {
            indexes_.push_back(e.index);
            positions_.push_back(QPointF(x, 0));
            x += tail;
        }
    }
    if (indexes_.isEmpty()) return;
    qreal left = rect.left();
    if (align & Qt::AlignRight)
        left = rect.right() - x;
    else if (align & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - x) / 2;
    const qreal baseline = rect.top() + (rect.height() - (ascent_ + descent_)) / 2 + ascent_;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    p.drawGlyphRun(QPointF(left, baseline), run);
}

}  // namespace orb::pricelist::ui
