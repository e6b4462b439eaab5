// orb-tarif: the desktop program. It reads no command-line options (Qt's own
// pass through to QApplication); the start folder is the current folder.
// Here the shell's start-up gets the forms of the other parts of the program
// and the openers of the work screens. Its exit status is the run's: 0 after
// a planned end, 1 when the start-up refused to go on or the run ended after
// a failure (shell/ui/w_cen.h).
#include <QApplication>
#include <clocale>

#include "app/gui/forms.h"
#include "app/gui/screens.h"
#include "app/gui/test_hooks.h"
#include "shell/ui/toolkit_translations.h"
#include "shell/ui/w_cen.h"

int main(int argc, char** argv) {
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
