// The date fields of the pastime forms: a line edit with the mask
// "9999.99.99" holding a date as YYYY.MM.DD, and reading it back.
#pragma once

#include <QLineEdit>
#include <optional>

#include "common/clock.h"

namespace orb::pastimes::ui {

// A new date field (object name `name`) showing `value`.
QLineEdit* make_date_field(const char* name, const date_time& value, QWidget* parent);

// The date the field holds; nullopt while it is incomplete or names no real day.
std::optional<date_time> field_date(const QLineEdit* field);

// Shows whether the form accepts the field's date: refused dates are written
// in red (and say why in the field's tool tip), accepted ones in black.
void mark_date(QLineEdit* field, bool accepted);
bool date_marked_refused(const QLineEdit* field);

}  // namespace orb::pastimes::ui
