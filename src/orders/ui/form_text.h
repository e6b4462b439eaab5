// Small helpers shared by the order forms: UTF-8 texts to and from Qt, the
// colours of their grids, and the number texts of the masks they use.
#pragma once

#include <QColor>
#include <QString>
#include <string>

#include "common/clock.h"

namespace orb::orders::ui {

inline QString qs(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

inline QColor grid_grey() {
    return QColor(192, 192, 192);
}
inline QColor edit_yellow() {
    return QColor(255, 255, 128);
}
inline QColor confirmed_green() {
    return QColor(128, 255, 128);
}

// A number by a picture ("999,999.99"); blanks for 0, as the masks show it.
QString masked(double v, const char* picture);
// "YYYY.MM.DD hh:mm:ss" / "YYYY.MM.DD"; "" for the empty date.
QString date_time_text(const date_time& t);
QString date_text(const date_time& t);

}  // namespace orb::orders::ui
