// Pictures of the windows the tests open, kept by the test run in the build
// folder's "screenshots" folder (next to the test programs' folder), for a
// person to compare with what the forms should look like.
//
// screenshot(w, name) saves one picture now as screenshots/<name>.png. The
// window tests' main() also keeps every top-level window a test shows,
// as it looks when it is hidden or when the test ends, under
// screenshots/forms/<suite>.<test>-<n>-<window>.png (forms_recorder).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace orb::test {

inline QString screenshot_dir(const QString& sub = QString()) {
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    if (!sub.isEmpty()) path += QLatin1Char('/') + sub;
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

inline void screenshot(QWidget* w, const char* name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString file = screenshot_dir() + QLatin1Char('/') + QString::fromUtf8(name) + ".png";
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
}

}  // namespace orb::test
