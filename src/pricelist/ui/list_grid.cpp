#include "pricelist/ui/list_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

namespace orb::pricelist {

void list_cell_painter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QStyle::State s = option.state;
    const QPalette::ColorGroup group = !(s & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (s & QStyle::State_Active) ? QPalette::Active
                                                                    : QPalette::Inactive;
    const bool selected = s & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else {
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.isValid()) painter->fillRect(option.rect, back.value<QBrush>());
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        QColor ink =
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        if (!selected) {
            const QVariant fore = index.data(Qt::ForegroundRole);
            if (fore.isValid()) ink = fore.value<QBrush>().color();
        }
        const QVariant a = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment align =
            a.isValid() ? Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        const QWidget* w = option.widget;
        const QStyle* style = w ? w->style() : nullptr;
        const int margin =
            (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) : 2) + 1;
        const QRectF box = QRectF(option.rect).adjusted(margin, 0, -margin, 0);
        painter->setPen(ink);
        text_.paint(*painter, box, align, text, option.font);
    }

    if ((s & QStyle::State_HasFocus) && option.widget) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = option.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                              option.widget);
    }
}

list_grid::list_grid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    setWordWrap(false);
    setShowGrid(false);  // paintEvent draws the lines
    verticalHeader()->setDefaultSectionSize(row_height());
    painter_ = new list_cell_painter(this);
    setItemDelegate(painter_);
}

void list_grid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    QAbstractItemModel* m = model();
    if (!m || m->rowCount(rootIndex()) == 0) return;
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    const QRect area = viewport()->rect();
    int first_row = rows->visualIndexAt(area.top());
    int last_row = rows->visualIndexAt(area.bottom());
    if (first_row < 0) return;
    if (last_row < 0) last_row = rows->count() - 1;
    int first_col = cols->visualIndexAt(isRightToLeft() ? area.right() : area.left());
    int last_col = cols->visualIndexAt(isRightToLeft() ? area.left() : area.right());
    if (first_col < 0) return;
    if (last_col < 0) last_col = cols->count() - 1;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter p(viewport());
    // The lines run along the right and bottom edges of the cells shown,
    // as far as the last row and column reach.
    int bottom = area.top(), left = area.right(), right = area.left();
    for (int v = first_col; v <= last_col; ++v) {
        const int c = cols->logicalIndex(v);
        if (cols->isSectionHidden(c)) continue;
        const int x = columnViewportPosition(c), w = columnWidth(c);
        left = std::min(left, x);
        right = std::max(right, x + w);
    }
    for (int v = first_row; v <= last_row; ++v) {
        const int r = rows->logicalIndex(v);
        if (rows->isSectionHidden(r)) continue;
        bottom = std::max(bottom, rowViewportPosition(r) + rowHeight(r));
    }
    for (int v = first_row; v <= last_row; ++v) {
        const int r = rows->logicalIndex(v);
        if (rows->isSectionHidden(r)) continue;
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        p.fillRect(QRect(left, y, right - left, 1), colour);
    }
    for (int v = first_col; v <= last_col; ++v) {
        const int c = cols->logicalIndex(v);
        if (cols->isSectionHidden(c)) continue;
        const int x = isRightToLeft() ? columnViewportPosition(c)
                                      : columnViewportPosition(c) + columnWidth(c) - 1;
        p.fillRect(QRect(x, area.top(), 1, bottom - area.top()), colour);
    }
}

int list_grid::row_height() const {
    return fontMetrics().height() + 6;
}

}  // namespace orb::pricelist
