// The quantity cell editor.
#include "orders/ui/quantity_delegate.h"

#include "orders/ui/decimal_spin_box.h"

namespace orb::orders::ui {

QWidget* quantity_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
    auto* e = new decimal_spin_box(parent);
    e->setDecimals(2);
    e->setRange(0, 999999999.99);
    e->setFrame(false);
    return e;
}

void quantity_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QDoubleSpinBox*>(editor);
    e->setValue(index.data(Qt::EditRole).toDouble());
    e->selectAll();
}

void quantity_delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* e = static_cast<QDoubleSpinBox*>(editor);
    e->interpretText();
    model->setData(index, e->value(), Qt::EditRole);
}

}  // namespace orb::orders::ui
