// Message boxes, the waiting-text window, status and progress in Qt widgets.
#include "shell/ui/qt_notifier.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orb::shell::ui {

namespace {

QMessageBox::Icon box_icon(msg_icon i) {
    switch (i) {
        case msg_icon::information:
            return QMessageBox::Information;
        case msg_icon::exclamation:
            return QMessageBox::Warning;
        case msg_icon::question:
            return QMessageBox::Question;
        case msg_icon::stop:
            return QMessageBox::Critical;
        case msg_icon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons box_buttons(msg_buttons b) {
    switch (b) {
        case msg_buttons::ok:
            return QMessageBox::Ok;
        case msg_buttons::ok_cancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case msg_buttons::yes_no:
            return QMessageBox::Yes | QMessageBox::No;
        case msg_buttons::yes_no_cancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case msg_buttons::retry_cancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer of a box closed without a button (Escape where the box allows
// it): the refusing button of its set.
msg_answer refusal(msg_buttons b) {
    switch (b) {
        case msg_buttons::ok:
            return msg_answer::ok;
        case msg_buttons::yes_no:
            return msg_answer::no;
        default:
            return msg_answer::cancel;
    }
}

msg_answer answer_of(QMessageBox::StandardButton b, msg_buttons set) {
    switch (b) {
        case QMessageBox::Ok:
            return msg_answer::ok;
        case QMessageBox::Cancel:
            return msg_answer::cancel;
        case QMessageBox::Yes:
            return msg_answer::yes;
        case QMessageBox::No:
            return msg_answer::no;
        case QMessageBox::Retry:
            return msg_answer::retry;
        default:
            return refusal(set);
    }
}

}  // namespace

QString display_text(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

qt_notifier::qt_notifier() = default;
qt_notifier::~qt_notifier() {
    delete wait_.data();
}

void qt_notifier::set_parent(QWidget* parent) {
    parent_ = parent;
}
void qt_notifier::set_status_bar(QStatusBar* bar) {
    bar_ = bar;
}
void qt_notifier::set_progress_label(QLabel* label) {
    progress_ = label;
}

QWidget* qt_notifier::window_in_use() const {
    // The modal form on top, or else the active window; the strip when the
    // program has no active window of its own (or only the waiting text).
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (w && w == wait_.data()) w = wait_->parentWidget();  // it sits on the window in use
    // Nor the start-up splash: it deletes itself after a moment, and a box
    // that is its child would go with it while still open.
    const Qt::WindowType type = w ? w->windowType() : Qt::Widget;
    if (w && (type == Qt::Popup || type == Qt::SplashScreen || !w->isVisible())) w = nullptr;
    // Between two boxes the window system may not have given the window
    // back its activation yet: the window the last box belonged to is still
    // the one in use.
    if (!w && last_owner_ && last_owner_->isVisible()) w = last_owner_.data();
    if (!w && parent_ && parent_->isVisible()) w = parent_.data();
    return w;
}

msg_answer qt_notifier::message(const std::string& title, const std::string& text, msg_icon icon,
                                msg_buttons buttons, int timeout_ms) {
    return message_detail(title, text, msg_detail{}, icon, buttons, timeout_ms);
}

msg_answer qt_notifier::message_detail(const std::string& title, const std::string& text,
                                       const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                                       int timeout_ms) {
    // The box belongs to the window in use: centred on it and modal; the
    // keyboard goes back where it was when the box closes.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(box_icon(icon), display_text(title), display_text(text), box_buttons(buttons),
                    window_in_use());
    box.setObjectName(QStringLiteral("orb_message_box"));
    if (!detail.text.empty()) box.setDetailedText(display_text(detail.text));
    // Wide enough for its title, which the window frame would cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int title = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120;
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (QWidget* owner = box.parentWidget()) {
        // Centred on the window in use at its final size.
        box.ensurePolished();
        box.layout()->activate();
        box.adjustSize();
        box.move(owner->frameGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
        last_owner_ = owner;
    }
    bool timed_out = false;
    QTimer timer;
    if (timeout_ms > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &box, [&] {
            timed_out = true;
            box.done(QMessageBox::NoButton);
        });
        timer.start(timeout_ms);
    }
    box.exec();
    if (focus && focus->isVisible()) {
        focus->window()->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    if (timed_out) return msg_answer::timed_out;
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked) return refusal(buttons);
    return answer_of(box.standardButton(clicked), buttons);
}

void qt_notifier::wait(const std::string& text) {
    // A frameless tool window of the window in use: shown without taking
    // the focus, so the operation that runs under it keeps the keyboard, and
    // above that window only, not above every other program.
    QWidget* owner = window_in_use();
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (!wait_) {
        auto* frame = new QFrame(owner, flags);
        wait_ = frame;
        frame->setObjectName(QStringLiteral("orb_wait_window"));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* lay = new QVBoxLayout(frame);
        lay->setSizeConstraint(QLayout::SetFixedSize);  // always as large as its text
        lay->setContentsMargins(16, 12, 16, 12);
        wait_label_ = new QLabel(frame);
        wait_label_->setAlignment(Qt::AlignCenter);
        lay->addWidget(wait_label_);
    } else if (wait_->parentWidget() != owner) {
        wait_->setParent(owner, flags);
    }
    wait_label_->setText(display_text(text));
    wait_->layout()->activate();
    wait_->adjustSize();
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isEmpty()) {
        if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    }
    wait_->move(area.center() - QPoint(wait_->width() / 2, wait_->height() / 2));
    wait_->show();
    wait_->raise();
    // Painted now: the operation that follows keeps the event loop busy.
    wait_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void qt_notifier::wait_clear() {
    if (wait_) wait_->hide();
}

QWidget* qt_notifier::wait_window() const {
    return wait_.data();
}

void qt_notifier::status(const std::string& text) {
    if (bar_) {
        bar_->showMessage(display_text(text));
        bar_->repaint();
    }
}

void qt_notifier::progress(const std::string& text) {
    if (progress_) {
        progress_->setText(display_text(text));
        progress_->repaint();
    } else if (bar_) {
        bar_->showMessage(display_text(text));
        bar_->repaint();
    }
}

}  // namespace orb::shell::ui
