// The base of the small forms (data folder, information, password prompt):
// a desktop window, always on top, centred on the screen when it is shown,
// with the caption "..." until its user sets another.
#pragma once

#include <QDialog>

namespace orb::shell::ui {

class maly_form : public QDialog {
    Q_OBJECT
  public:
    explicit maly_form(QWidget* parent, Qt::WindowFlags extra = {});

  protected:
    void showEvent(QShowEvent* e) override;
};

// Centres a window on its screen's available area, as the small forms sit.
void centre_on_screen(QWidget* w);
// Makes a window centre itself on its screen every time it is shown (for the
// small forms that are not maly_form: the login, the command line).
void centre_when_shown(QWidget* w);

// A UTF-8 std::string as a QString, and back.
QString qs(const std::string& utf8);
std::string ss(const QString& text);

}  // namespace orb::shell::ui
