// The small forms' common window behaviour.
#include "shell/ui/maly_form.h"

#include <QGuiApplication>
#include <QScreen>

namespace orb::shell::ui {

maly_form::maly_form(QWidget* parent, Qt::WindowFlags extra)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | extra) {
    setWindowTitle(QStringLiteral("..."));
}

void maly_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

QString qs(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ss(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace orb::shell::ui
