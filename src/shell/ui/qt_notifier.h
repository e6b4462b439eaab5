// The notifier of the desktop program: message boxes with title, icon and
// buttons that close by themselves after their time-out (answer timed_out);
// the waiting text as a frameless window that does not block and does not
// take the focus, staying until replaced by another wait() or removed by
// wait_clear(); status-bar texts of the main window; the progress label of
// the running operation (the status bar when no label is set).
//
// Boxes and the waiting text belong to the window in use (the modal form on
// top, else the active window, else the window the last box belonged to,
// else the parent set here): a box is centred on it, modal and wide enough
// for its title, and when it closes the focus goes back to the widget that
// had it; the waiting text is centred on it, sized to its text and kept
// above that window only.
//
// Texts are UTF-8; a "\r" line break (the error report's) shows as a line
// break.
#pragma once

#include <QPointer>
#include <memory>

#include "common/notifier.h"

class QLabel;
class QStatusBar;
class QWidget;
class QMessageBox;

namespace orb::shell::ui {

class qt_notifier : public notifier {
  public:
    qt_notifier();
    ~qt_notifier() override;

    void set_parent(QWidget* parent);
    void set_status_bar(QStatusBar* bar);
    void set_progress_label(QLabel* label);

    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override;
    // The detail is the box's detail text, shown on request.
    msg_answer message_detail(const std::string& title, const std::string& text,
                              const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                              int timeout_ms) override;
    void wait(const std::string& text) override;
    void wait_clear() override;
    void status(const std::string& text) override;
    void progress(const std::string& text) override;

    // The waiting-text window (nullptr before the first wait()) and its label.
    QWidget* wait_window() const;
    QLabel* wait_label() const { return wait_label_; }

  private:
    QPointer<QWidget> parent_;
    QPointer<QWidget> last_owner_;  // the window the last box belonged to
    QPointer<QStatusBar> bar_;
    QPointer<QLabel> progress_;
    QWidget* window_in_use() const;
    QPointer<QWidget> wait_;  // a child of the window in use; deleted with it
    QLabel* wait_label_ = nullptr;
};

// A UTF-8 text for display: "\r\n" and lone "\r" become "\n".
QString display_text(const std::string& text);

}  // namespace orb::shell::ui
