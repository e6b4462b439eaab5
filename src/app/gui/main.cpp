// orb-tarif: the desktop program. Its only options are --help and --version,
// answered on standard output before any window (or display) is needed; the
// toolkit's own options pass through to QApplication. The start folder is
// the current folder.
// Here the shell's start-up gets the forms of the other parts of the program
// and the openers of the work screens. Its exit status is the run's: 0 after
// a planned end, 1 when the start-up refused to go on or the run ended after
// a failure (shell/ui/w_cen.h).
#include <QApplication>
#include <clocale>
#include <cstring>
#include <iostream>

#include "app/gui/forms.h"
#include "app/gui/screens.h"
#include "app/gui/test_hooks.h"
#include "shell/ui/toolkit_translations.h"
#include "shell/ui/w_cen.h"

namespace {

// What --help prints; the manual page is made from it.
constexpr const char* help_text =
    "usage: orb-tarif [--help | --version]\n"
    "\n"
    "The price-list and ordering program of the supplier's dealers and workshops (Polish\n"
    "interface). Started without arguments in the folder holding ORB_CEN.MEM, it opens\n"
    "the data folder that file names; in a folder without one it asks for the data folder.\n"
    "A data folder is set up with \"orb-tarif-cli setup DIR --profile SOURCE.json\".\n"
    "\n"
    "Options:\n"
    "  --help\n"
    "      print this text and end\n"
    "  --version\n"
    "      print the program's version and end\n"
    "\n"
    "Exit status: 0 after a planned end, 1 when the start-up could not go on or the run\n"
    "ended after a failure.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << help_text;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "orb-tarif " << ORB_VERSION << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The toolkit takes the machine's locale for the C library as well; on a
    // Polish system that would make the C library write and read "2,5",
    // and the core's number texts (SQL, files, keys) need "2.5". Numbers of
    // the C library stay in the C form; the windows format their own.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("orb-tarif"));
    orb::shell::ui::load_toolkit_translations(app);
    const orb::gui::test_hooks hooks = orb::gui::read_test_hooks();
    orb::shell::ui::shell_options opts;
    opts.forms = orb::gui::program_forms(1000 / hooks.time_scale);
    if (hooks.time_scale > 1) opts.clock = orb::gui::make_scaled_clock(hooks.time_scale);
    if (!hooks.keys.empty()) orb::gui::play_keys(hooks.keys);
    return orb::shell::ui::w_cen(std::move(opts), orb::gui::register_screens);
}
