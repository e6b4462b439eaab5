// Small pieces the vehicle windows share: text conversion, the date field
// (mask "9999.99.99", YYYY.MM.DD; blank or incomplete reads as the empty
// date), the upper-case field that takes only letters, digits and blanks
// (typed or pasted), and a limit on what the user types into a field that
// the program may fill with longer text.
#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

#include "common/clock.h"

namespace orb::vehicles::ui {

inline QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

QString date_text(const date_time& d);

QLineEdit* make_date_field(const char* name, const date_time& value, QWidget* parent);
// The date the field holds; the empty date while it is blank, incomplete or
// names no real day.
date_time field_date(const QLineEdit* field);
void set_field_date(QLineEdit* field, const date_time& value);

// Forces upper case; with alnum_only also refuses anything but letters,
// digits and blanks.
void force_upper(QLineEdit* field, bool alnum_only);

// Cuts what the user types to n characters; text the program sets stays whole.
void limit_typed(QLineEdit* field, int n);

}  // namespace orb::vehicles::ui
