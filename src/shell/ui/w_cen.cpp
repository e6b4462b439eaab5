// The desktop program's start-up and event loop.
#include "shell/ui/w_cen.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "shell/check_sys.h"
#include "shell/error_handler.h"
#include "shell/koniec_pracy.h"
#include "shell/main_cen.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_notifier.h"

namespace orb::shell::ui {

namespace {

std::string clock_text(const clock_source& c) {
    date_time t = c.now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

// The start-up splash: the product and its version for a moment; it closes
// by itself and nothing refers to it.
void show_splash(QWidget* owner) {
    auto* s = new QLabel(owner, Qt::SplashScreen | Qt::FramelessWindowHint);
    s->setObjectName(QStringLiteral("orb_splash"));
    s->setAttribute(Qt::WA_ShowWithoutActivating);
    s->setText(QString::fromUtf8(start_title().c_str()));
    s->setAlignment(Qt::AlignCenter);
    s->setMargin(24);
    s->setFrameStyle(QFrame::Box | QFrame::Plain);
    s->show();
    QTimer::singleShot(1500, s, &QObject::deleteLater);
}

}  // namespace

shell_app::shell_app(shell_options o) : opts_(std::move(o)) {}

shell_app::~shell_app() {
    close_run();
    ctx_.end_loop = nullptr;
    ctx_.close_work_screen = nullptr;
    window_.reset();
}

bool shell_app::start() {
    ctx_.glob_err = true;
    ctx_.glob_sys = "CEN";

    // What everything after this reports through: the notifier, the clock
    // and, before any other step, the global error handler.
    if (opts_.note) {
        ctx_.note = opts_.note;
    } else {
        auto q = std::make_unique<qt_notifier>();
        qt_note_ = q.get();
        ctx_.own_note = std::move(q);
        ctx_.note = ctx_.own_note.get();
    }
    ctx_.own_clock = opts_.clock ? std::move(opts_.clock) : make_system_clock();
    ctx_.clock = ctx_.own_clock.get();
    ctx_.own_errors = std::make_unique<error_handler>(ctx_);
    ctx_.errors = ctx_.own_errors.get();
    ctx_.end_loop = [this] { end_program(end_kind::failed); };
    ctx_.close_work_screen = [this] { screens_.close_open(); };
    all_sets(ctx_);

    // The window exists from the start (the messages of the start-up belong
    // to it), placed in the corner; it is shown once its place and title
    // are known, so the screen does not flash a window that moves at once.
    window_ = std::make_unique<main_window>();
    if (qt_note_) {
        qt_note_->set_parent(window_.get());
        qt_note_->set_status_bar(window_->statusBar());
    }
    window_->set_actions(menu_actions{
        [this](char tpc) { choose(tpc); },
        [this] { end_now(); },
        [this] {
            if (opts_.forms.info_prg && opts_.forms.info_prg(ctx_, window_.get()))
                end_program(end_kind::planned);
            after_action();
        },
        [this] {
            CHECK_SYS(ctx_);
            work_ended();
        },
        [this] {
            if (opts_.forms.com_line) opts_.forms.com_line(ctx_, window_.get());
            work_ended();
        },
        [this] {
            if (opts_.forms.game1) opts_.forms.game1(ctx_, window_.get());
        },
        [this] {
            if (opts_.forms.game2) opts_.forms.game2(ctx_, window_.get());
        },
        [this] { end_full(); },
    });
    window_->setGeometry(10, 10, 1, 1);

    std::string start = opts_.start_dir;
    if (start.empty()) {
        std::error_code ec;
        start = std::filesystem::current_path(ec).string();
    }
    startup_hooks hooks;
    hooks.change_dir = opts_.change_dir;
    hooks.get_sys_dir = [this](context& c) -> std::optional<std::string> {
        if (!opts_.forms.get_sys_dir) return std::nullopt;
        return opts_.forms.get_sys_dir(c, window_.get());
    };
    if (opts_.splash) show_splash(window_.get());
    startup_report rep = prepare_run(ctx_, start, hooks);
    if (rep.outcome != startup_outcome::ready || ctx_.ending) {
        test_end2_ = true;
        return false;
    }

    window_->setWindowTitle(QString::fromUtf8(rep.title.c_str()));
    window_->apply_geometry(rep.geometry);
    window_->set_clock([this] { return clock_text(*ctx_.clock); });
    window_->show();

    if (opts_.forms.monitor)
        opts_.forms.monitor(
            ctx_, [this] { end_program(end_kind::planned); }, window_.get());
    return true;
}

int shell_app::exec() {
    QApplication::setQuitOnLastWindowClosed(false);
    while (!test_end2_ && !ctx_.ending) {
        in_loop_ = true;
        QApplication::exec();
        in_loop_ = false;
    }
    close_run();
    return exit_status();
}

void shell_app::work_ended() {
    // Whatever way the work ended (done, refused, failed half way), its
    // waiting text goes with it.
    if (ctx_.note) ctx_.note->wait_clear();
    after_action();
}

int shell_app::exit_status() const {
    return failed_ || ctx_.ending ? 1 : 0;
}

void shell_app::end_program(end_kind how) {
    if (!test_end2_) {
        test_end2_ = true;
        failed_ = how == end_kind::failed;
    }
    // exit(), not quit(): quit() asks every window to close first and gives
    // up when one refuses (the main window always does). Outside the loop
    // there is nothing to end, and exit() would only make the next nested
    // loop of this thread return at once.
    if (in_loop_) QCoreApplication::exit(exit_status());
}

void shell_app::close_run() {
    if (closed_) return;
    closed_ = true;
    // The screen first, so that no window keeps a table released below.
    screens_.close_open();
    // The handler's last work may still show messages: it goes before the
    // tables close, while the notifier and the windows exist.
    if (auto* h = dynamic_cast<error_handler*>(ctx_.own_errors.get())) h->finish();
    ctx_.areas.close_all();
}

// Code that set ctx.ending without the handler (it answers end) still ends.
void shell_app::after_action() {
    if (ctx_.ending) end_program(end_kind::failed);
}

void shell_app::choose(char tpc) {
    main_cen_hooks hooks;
    hooks.ask_pas = [this](context& c) {
        return opts_.forms.ask_pas && opts_.forms.ask_pas(c, window_.get());
    };
    hooks.quit = [this] { end_program(end_kind::failed); };
    main_cen(ctx_, screens_, std::string_view(&tpc, 1), hooks);
    work_ended();
}

void shell_app::end_now() {
    end_program(end_kind::planned);
}

void shell_app::end_full() {
    if (test_end2_) return;  // the geometry is saved once, by the end that runs
    bool ending = false;
    koniec_pracy(ctx_, "FULL", window_->geometry_now(), ending,
                 [this] { end_program(end_kind::planned); });
}

int w_cen(shell_options o, const std::function<void(shell_app&)>& register_screens) {
    shell_app app(std::move(o));
    if (register_screens) register_screens(app);
    if (!app.start()) return 1;
    return app.exec();
}

}  // namespace orb::shell::ui
