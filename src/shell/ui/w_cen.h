// w_cen: the start-up of the desktop program and its event loop. shell_app
// holds the run: the context with its Qt notifier, clock and error handler,
// the main window, the work-screen registry and the technical-break monitor.
//
// start() runs the start-up up to the shown main window (the event loop
// not yet entered) and answers false when the program is to end at once
// (no data folder chosen, a data folder that cannot be created or written:
// the reason has been shown). exec() waits in the event loop until the run
// ends, then runs the closing steps once and answers the exit status.
//
// Every road that ends the program goes through end_program: both menu
// entries, "Koniec pracy" of a work screen, the failed login, the technical
// break (at start, during the countdown and at its deadline), "zmień" of the
// information form and the error handler's end (ctx.end_loop). It sets
// test_end2 and ends the event loop at once, nested loops of open forms
// included, whatever a window's close handler would say (the main window's
// close box still does nothing); called before the loop runs, the loop is
// not entered. The first call decides the status: 0 for a planned end, 1 for
// an end after a failure; an end of the error handler is always 1. Later
// calls change nothing else.
//
// The closing steps after the loop: the open work screen is closed (its
// tables let go of), the error handler finishes (the tables it closed are
// released, a pending table repair runs with its closing message), and every
// table and container is closed.
//
// The forms other parts of the program supply are given as functions; one
// not given does nothing (get_sys_dir not given: no folder is chosen).
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.h"
#include "shell/context.h"
#include "shell/startup.h"
#include "shell/work_screens.h"

class QWidget;

namespace orb::shell::ui {

class main_window;
class qt_notifier;

struct shell_forms {
    std::function<std::optional<std::string>(context&, QWidget*)> get_sys_dir;
    std::function<bool(context&, QWidget*)> ask_pas;
    // The program information form; true when the program is to end ("zmień").
    std::function<bool(context&, QWidget*)> info_prg;
    std::function<void(context&, QWidget*)> com_line;
    std::function<void(context&, QWidget*)> game1;
    std::function<void(context&, QWidget*)> game2;
    // Starts the technical-break monitor as a child of the window; it calls
    // end_program to end the run.
    std::function<void(context&, std::function<void()> end_program, QObject* parent)> monitor;
};

struct shell_options {
    std::string start_dir;  // "" = the current folder
    shell_forms forms;
    std::unique_ptr<clock_source> clock;  // nullptr = the machine's clock
    notifier* note = nullptr;             // nullptr = the Qt notifier
    bool change_dir = true;               // the data folder becomes the current folder
    bool splash = true;                   // the start-up splash window
};

class shell_app {
  public:
    explicit shell_app(shell_options o);
    ~shell_app();
    shell_app(const shell_app&) = delete;
    shell_app& operator=(const shell_app&) = delete;

    bool start();
    int exec();

    context& ctx() { return ctx_; }
    main_window* window() { return window_.get(); }
    work_screens& screens() { return screens_; }
    qt_notifier* qt_note() { return qt_note_; }
    bool ended() const { return test_end2_; }
    // The exit status of the run as it stands: 0, or 1 after a failure.
    int exit_status() const;

    enum class end_kind { planned, failed };
    // The one way the run ends (above).
    void end_program(end_kind how);

    // The menu's choices.
    void choose(char tpc);  // main_cen
    void end_now();         // "Zakończenie pracy": ends the run without saving the geometry
    void end_full();        // "Zakończenie pracy programu": koniec_pracy "FULL"

  private:
    void after_action();
    void work_ended();  // after a menu choice's work: its waiting text removed
    void close_run();
    shell_options opts_;
    context ctx_;
    qt_notifier* qt_note_ = nullptr;  // owned by ctx_.own_note
    std::unique_ptr<main_window> window_;
    work_screens screens_;
    bool test_end2_ = false;
    bool failed_ = false;
    bool in_loop_ = false;
    bool closed_ = false;
};

// The whole program: start(), then exec(); the exit status (1 when the
// start-up refused to go on, otherwise exec's).
int w_cen(shell_options o, const std::function<void(shell_app&)>& register_screens);

}  // namespace orb::shell::ui
