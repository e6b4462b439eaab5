// w_cen: the start-up of the desktop program and its event loop. shell_app
// holds the run: the context with its Qt notifier, clock and error handler,
// the main window, the work-screen registry and the technical-break monitor.
//
// start() runs the start-up up to the shown main window (the event loop
// not yet entered) and answers false when the program is to end at once
// (no data folder chosen, a data folder that cannot be created or written:
// the reason has been shown). exec() waits in the event loop until the run
// ends (test_end2, or the error handler ending the run), then lets the
// error handler finish and closes every table.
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

namespace orb::shell {

class main_window;
class qt_notifier;

struct shell_forms {
    std::function<std::optional<std::string>(context&, QWidget*)> get_sys_dir;
    std::function<bool(context&, QWidget*)> ask_pas;
    std::function<void(context&, QWidget*)> info_prg;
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

    // The menu's choices.
    void choose(char tpc);  // main_cen
    void end_now();         // ends the run without saving the geometry
    void end_full();        // koniec_pracy "FULL"

  private:
    void after_action();
    void work_ended();  // after a menu choice's work: its waiting text removed
    shell_options opts_;
    context ctx_;
    qt_notifier* qt_note_ = nullptr;  // owned by ctx_.own_note
    std::unique_ptr<main_window> window_;
    work_screens screens_;
    bool test_end2_ = false;
    bool finished_ = false;
};

// The whole program: start(), then exec(); the exit status (1 when the
// start-up refused to go on).
int w_cen(shell_options o, const std::function<void(shell_app&)>& register_screens);

}  // namespace orb::shell
