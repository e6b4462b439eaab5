// A number field for quantities and prices as the dealer types them: a
// decimal comma (a point is taken as well), never a thousands separator,
// the value shown with a comma ("2,50"). Keystrokes that would make the text
// no number, or a number above the maximum, are refused; no spin arrows.
// The reading and writing rules are those of common/decimal_input.h.
#pragma once

#include <QDoubleSpinBox>

namespace orb::orders::ui {

class decimal_spin_box : public QDoubleSpinBox {
    Q_OBJECT
  public:
    explicit decimal_spin_box(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;
};

}  // namespace orb::orders::ui
