// The small forms' common window behaviour.
#include "shell/ui/maly_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace orb::shell::ui {

maly_form::maly_form(QWidget* parent, Qt::WindowFlags extra)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | extra) {
    setWindowTitle(QStringLiteral("..."));
}

void maly_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centre_on_screen(this);
}

void centre_on_screen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = w->frameGeometry();
    frame.moveCenter(area.center());
    w->move(frame.topLeft());
}

namespace {

class centre_on_show : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched == parent())
            centre_on_screen(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void centre_when_shown(QWidget* w) {
    w->installEventFilter(new centre_on_show(w));
}

QString qs(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ss(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace orb::shell::ui
