#include "pricelist/ui/list_grid.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>

namespace orb::pricelist::ui {

void list_cell_painter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QStyle::State s = option.state;
    const QPalette::ColorGroup group = !(s & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (s & QStyle::State_Active) ? QPalette::Active
                                                                    : QPalette::Inactive;
    const bool selected = s & QStyle::State_Selected;
    std::array<QModelRoleData, 4> roles{
        {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
         QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::TextAlignmentRole)}};
    index.multiData(roles);
    const QVariant& back = roles[1].data();
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (back.isValid() && back.userType() != QMetaType::QColor) {
        painter->fillRect(option.rect, back.value<QBrush>());
    } else {
        const QColor c =
            back.isValid() ? back.value<QColor>() : option.palette.color(group, QPalette::Base);
        if (!row_fill_.isValid() || c != row_fill_) painter->fillRect(option.rect, c);
    }

    const QString text = roles[0].data().toString();
    if (!text.isEmpty()) {
        QColor ink =
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const QVariant& fore = roles[2].data();
        if (!selected && fore.isValid())
            ink = fore.userType() == QMetaType::QColor ? fore.value<QColor>()
                                                       : fore.value<QBrush>().color();
        const QVariant& a = roles[3].data();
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
    // paintEvent fills every pixel itself, the cells with their own colours.
    viewport()->setAutoFillBackground(false);
    verticalHeader()->setDefaultSectionSize(row_height());
    painter_ = new list_cell_painter(this);
    setItemDelegate(painter_);
}

// Paints the cells in view row by row: one option per row, the row's
// selection looked up once, each cell through the cell painter; then the
// grid lines along the right and bottom edges of the cells, as far as the
// last row and column shown reach. The viewport's own background is
// already filled with the base colour.
void list_grid::paintEvent(QPaintEvent* e) {
    QAbstractItemModel* m = model();
    const QModelIndex root = rootIndex();
    if (!m || m->rowCount(root) == 0 || m->columnCount(root) == 0) {
        {
            QPainter p(viewport());
            p.fillRect(e->rect(), palette().brush(QPalette::Base));
        }
        QTableView::paintEvent(e);
        return;
    }
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    const QRect area = e->rect();
    int first_row = rows->visualIndexAt(area.top());
    int last_row = rows->visualIndexAt(area.bottom());
    int first_col = cols->visualIndexAt(isRightToLeft() ? area.right() : area.left());
    int last_col = cols->visualIndexAt(isRightToLeft() ? area.left() : area.right());
    QPainter p(viewport());
    if (first_row < 0 || first_col < 0) {
        p.fillRect(area, palette().brush(QPalette::Base));
        return;
    }
    if (last_row < 0) last_row = rows->count() - 1;
    if (last_col < 0) last_col = cols->count() - 1;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();

    int bottom = area.top(), left = area.right(), right = area.left();
    for (int v = first_col; v <= last_col; ++v) {
        const int c = cols->logicalIndex(v);
        if (cols->isSectionHidden(c)) continue;
        left = std::min(left, columnViewportPosition(c));
        right = std::max(right, columnViewportPosition(c) + columnWidth(c));
    }
    for (int vr = first_row; vr <= last_row; ++vr) {
        const int r = rows->logicalIndex(vr);
        if (rows->isSectionHidden(r)) continue;
        const int y = rowViewportPosition(r), h = rowHeight(r);
        bottom = std::max(bottom, y + h);
        const bool in_selection = selection && selection->rowIntersectsSelection(r, root);
        // The row's background at once, in the colour of its first cell.
        const QVariant back =
            m->index(r, cols->logicalIndex(first_col), root).data(Qt::BackgroundRole);
        QColor fill = option.palette.color(QPalette::Base);
        if (back.userType() == QMetaType::QColor) fill = back.value<QColor>();
        if (back.isValid() && back.userType() != QMetaType::QColor) fill = QColor();
        if (fill.isValid()) p.fillRect(QRect(left, y, right - left, h), fill);
        painter_->set_row_fill(fill);
        for (int vc = first_col; vc <= last_col; ++vc) {
            const int c = cols->logicalIndex(vc);
            if (cols->isSectionHidden(c)) continue;
            const QModelIndex index = m->index(r, c, root);
            if (!index.isValid()) continue;
            QStyle::State state = option.state;
            if (in_selection && selection->isSelected(index)) state |= QStyle::State_Selected;
            if (!(m->flags(index) & Qt::ItemIsEnabled)) state &= ~QStyle::State_Enabled;
            if (focus && index == current) state |= QStyle::State_HasFocus;
            QStyleOptionViewItem cell = option;
            cell.state = state;
            cell.rect = QRect(columnViewportPosition(c), y, columnWidth(c), h);
            painter_->paint(&p, cell, index);
        }
    }

    painter_->set_row_fill(QColor());
    // The rows filled their own background; the rest of the area gets the
    // base colour the viewport would have been filled with.
    const QRegion rest =
        QRegion(area) - QRegion(QRect(QPoint(left, area.top()), QPoint(right - 1, bottom - 1)));
    for (const QRect& r : rest) p.fillRect(r, palette().brush(QPalette::Base));

    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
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

}  // namespace orb::pricelist::ui
