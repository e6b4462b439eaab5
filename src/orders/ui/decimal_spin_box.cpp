// The number field with a decimal comma.
#include "orders/ui/decimal_spin_box.h"

#include "common/decimal_input.h"

namespace orb::orders::ui {

namespace {

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

}  // namespace

decimal_spin_box::decimal_spin_box(QWidget* parent) : QDoubleSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State decimal_spin_box::validate(QString& text, int&) const {
    // A blank is no part of a typed number ("1 000" is typed as 1000).
    if (text.contains(QLatin1Char(' '))) return QValidator::Invalid;
    const std::string t = utf8(text);
    switch (classify_decimal(t, decimals(), minimum() < 0)) {
        case decimal_state::invalid:
            return QValidator::Invalid;
        case decimal_state::partial:
            return QValidator::Intermediate;
        case decimal_state::complete:
            break;
    }
    const double v = *parse_decimal(t, decimals(), minimum() < 0);
    if (v > maximum()) return QValidator::Invalid;
    if (v < minimum()) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double decimal_spin_box::valueFromText(const QString& text) const {
    return parse_decimal(utf8(text), decimals(), minimum() < 0).value_or(value());
}

QString decimal_spin_box::textFromValue(double value) const {
    return QString::fromStdString(decimal_edit_text(value, decimals()));
}

void decimal_spin_box::fixup(QString& text) const {
    // A text left on the way to a number ("", ",") falls back to the value.
    if (classify_decimal(utf8(text), decimals(), minimum() < 0) != decimal_state::complete)
        text = textFromValue(value());
}

}  // namespace orb::orders::ui
