// The editor of a quantity cell: two decimals with a decimal comma (a point
// taken as well), 0 up to what a 12,2 field holds, no spin arrows.
#pragma once

#include <QStyledItemDelegate>

namespace orb::orders::ui {

class quantity_delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

}  // namespace orb::orders::ui
