// The main window of the desktop program: a strip with the menu bar (pads
// "Program", "Narzędzia pomocnicze", "Koniec" and their pop-ups) and a status
// bar with a clock. It only collects the user's choices and hands them to
// the actions it is given; an action not given does nothing. The window
// cannot be closed through its close box; the program ends only through
// its menu or its work screens.
//
// Shortcuts: a pad's shortcut opens its pop-up from anywhere in the window;
// an item's shortcut (shown beside it) works while its pop-up is open, and
// where several items of one pop-up share a key, the first of them answers.
// Access letters are the underlined letters. From a work screen (any
// modeless window of the program) the pads' keys Alt+S / Alt+P, Alt+N and
// Alt+K, and F10 for "Program", bring this window forward with the pad open.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "shell/startup.h"

class QAction;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QMenu;
class QTimer;

namespace orb::shell::ui {

struct menu_actions {
    std::function<void(char)> main_cen;  // "1 - CZĘŚCI " 'C', "2 - POJAZDY" 'P', "3 - SERWIS" 'S'
    std::function<void()> end_now;       // "Zakończenie pracy": no geometry saved
    std::function<void()> info_prg;      // "Informacje o programie"
    std::function<void()> check_sys;     // "Struktura baz danych"
    std::function<void()> com_line;      // "Wiersz  polecenia"
    std::function<void()> game1;         // "Biorytmy"
    std::function<void()> game2;         // "Powinowactwa"
    std::function<void()> end_full;      // "Zakończenie pracy programu": koniec_pracy "FULL"
};

class main_window : public QMainWindow {
    Q_OBJECT
  public:
    explicit main_window(QWidget* parent = nullptr);
    ~main_window() override;

    void set_actions(menu_actions a) { actions_ = std::move(a); }
    // The status bar's clock text ("hh:mm:ss"), refreshed every second.
    void set_clock(std::function<std::string()> now_text);

    // The pads' pop-ups, in bar order, and the two sub-pop-ups.
    QMenu* pad_program() const { return program_; }
    QMenu* pad_tools() const { return tools_; }
    QMenu* pad_end() const { return end_; }
    QMenu* pop_verify() const { return verify_; }
    QMenu* pop_games() const { return games_; }

    // An item's shortcut (shown after its prompt) and its prompt alone.
    static QKeySequence item_key(const QAction* a);
    static QString item_prompt(const QAction* a);

    // Geometry as top, left, height, width, all of the client area (the
    // frame around it is the window manager's), so a saved place given back
    // puts the strip exactly where it was.
    window_geometry geometry_now() const;
    void apply_geometry(const window_geometry& g);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build_menu();
    void run(const std::function<void()>& f);
    QMenu* pad_of_key(const QKeyEvent* e) const;
    QMenu* program_ = nullptr;
    QMenu* tools_ = nullptr;
    QMenu* end_ = nullptr;
    QMenu* verify_ = nullptr;
    QMenu* games_ = nullptr;
    QLabel* clock_label_ = nullptr;
    QTimer* clock_timer_ = nullptr;
    std::function<std::string()> clock_text_;
    menu_actions actions_;
};

}  // namespace orb::shell::ui
