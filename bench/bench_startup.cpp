// Start-up of the desktop program up to its shown main window, against a
// bare Qt main window with a menu, in the same process on the same
// platform (offscreen unless QT_QPA_PLATFORM says otherwise). The data
// folder is a verified one with a customer profile and every settings
// file, as on a normal day. The start-up includes the splash window and
// the technical-break monitor's first check; the figure without the splash
// is printed too. Both sides are timed alternately, after one
// warm-up each; the figures are medians. The last line is
// "startup: ratio X (goal <= 1.5)".
//
// The ratio is taken over whole processes, as the user meets start-up: from
// starting the process to the shown main window, each side in a fresh child
// of this benchmark (the same binary, so both pay the same loading of Qt and
// of the program). The in-process figures, without process start and Qt's
// own initialisation, are printed above it for comparison.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWindow>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/error_sink.h"
#include "shell/check_sys.h"
#include "shell/console_notifier.h"
#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "shell/ui/main_window.h"
#include "shell/ui/stop_sys_timer.h"
#include "shell/ui/w_cen.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using namespace orb;

constexpr int rounds = 25;

void wait_shown(QWidget& w) {
    QWindow* h = w.windowHandle();
    auto until = clock_type::now() + std::chrono::seconds(5);
    while ((!h || !h->isExposed()) && clock_type::now() < until) {
        QApplication::processEvents();
        h = w.windowHandle();
    }
    QApplication::processEvents();
}

double bare_window() {
    auto t0 = clock_type::now();
    {
        QMainWindow w;
        w.setWindowTitle(QStringLiteral("bare"));
        QMenu* m = w.menuBar()->addMenu(QStringLiteral("&Program"));
        m->addAction(QStringLiteral("&Jeden"));
        m->addAction(QStringLiteral("&Dwa"));
        w.menuBar()->addMenu(QStringLiteral("&Koniec"))->addAction(QStringLiteral("&Koniec"));
        w.statusBar();
        w.resize(750, 50);
        w.show();
        wait_shown(w);
    }
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double program_start(const std::string& start_dir, bool splash = true) {
    auto t0 = clock_type::now();
    {
        shell::ui::shell_options o;
        o.start_dir = start_dir;
        o.change_dir = false;
        o.splash = splash;
        o.forms.monitor = [](shell::context& ctx, std::function<void()> end, QObject* parent) {
            new shell::ui::stop_sys_timer(ctx, std::move(end), parent);
        };
        shell::ui::shell_app app(std::move(o));
        if (!app.start()) {
            std::fprintf(stderr, "startup: the start-up refused the data folder\n");
            std::exit(1);
        }
        wait_shown(*app.window());
    }
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// A start folder whose ORB_CEN.MEM names a verified data folder.
std::string make_folder(const fs::path& root) {
    fs::path data = root / "dane";
    fs::create_directories(data);
    shell::settings_store s;
    s.set("sys_dir", shell::setting_value::of_text(data.string()));
    if (!s.save((root / "ORB_CEN.MEM").string(), "sys_")) std::exit(1);

    shell::context ctx;
    shell::console_notifier note(true);
    null_error_sink errors;
    auto clk = make_system_clock();
    ctx.note = &note;
    ctx.errors = &errors;
    ctx.clock = clk.get();
    ctx.sys_dir = data.string() + "/";
    ctx.cur_dir = root.string() + "/";
    ctx.glob_open = "NOSELECT";
    if (!shell::CHECK_SYS(ctx)) std::exit(1);
    for (const auto& g : shell::settings_groups()) {
        if (g.in_start_folder) continue;
        shell::set_group_defaults(ctx.settings, g);
        if (!ctx.settings.save(shell::group_path(g, ctx.cur_dir, ctx.sys_dir), g.prefix))
            std::exit(1);
    }
    auto p = shell::profile_from_source(
        R"({"customer_number": 123, "supplier_lines": ["Dostawca", "ul. Długa 1", "Warszawa"],
            "customer_lines": ["Auto Serwis", "Nowak", "ul. Polna 1", "00-950 Warszawa"],
            "ftp": {"host": "ftp.example.com", "port": 21, "folder": "/kat/", "user": "u",
                    "password": "p"},
            "operators": [{"code": "AB", "password": "XYZ123", "first_name": "Jan",
                           "surname": "Kowalski"}],
            "command_password": "ABC DEF"})");
    if (!p || !shell::save_profile(data.string(), *p)) std::exit(1);
    return root.string();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs this program again as "--child MODE [START]" and times it from the
// fork to its exit; the child exits as soon as its window is shown.
double child_process(const char* self, const char* mode, const std::string& start) {
    auto t0 = clock_type::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, "--child", mode, start.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup: the %s child failed\n", mode);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

int run_child(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string mode = argv[2];
    if (mode == "bare") {
        bare_window();
    } else {
        program_start(argc > 3 ? argv[3] : "");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string(argv[1]) == "--child") return run_child(argc, argv);
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    char tmpl[] = "/tmp/orb_bench_startup_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    fs::path root(tmpl);
    std::string start = make_folder(root);

    bare_window();
    program_start(start);
    std::vector<double> bare, ours, plain;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(bare_window());
        ours.push_back(program_start(start));
        plain.push_back(program_start(start, false));
    }
    std::vector<double> bare_proc, ours_proc;
    child_process(argv[0], "bare", start);
    child_process(argv[0], "program", start);
    for (int i = 0; i < rounds; ++i) {
        bare_proc.push_back(child_process(argv[0], "bare", start));
        ours_proc.push_back(child_process(argv[0], "program", start));
    }
    std::error_code ec;
    fs::remove_all(root, ec);

    double b = median(bare), o = median(ours);
    std::printf("bare Qt window with a menu, shown: median %.3f ms (%d runs)\n", b, rounds);
    std::printf("program start-up to the shown main window: median %.3f ms (%d runs)\n", o, rounds);
    std::printf("the same without the splash window: median %.3f ms (ratio %.2f)\n", median(plain),
                median(plain) / b);
    std::printf("in process: ratio %.2f\n", o / b);
    const double bp = median(bare_proc), op = median(ours_proc);
    std::printf("process start to the shown window, bare Qt window with a menu: median %.3f ms\n",
                bp);
    std::printf("process start to the shown main window, this program: median %.3f ms\n", op);
    std::printf("startup: ratio %.2f (goal <= 1.5)\n", op / bp);
    return 0;
}
