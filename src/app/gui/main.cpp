// orb-tarif: the desktop program. It reads no command-line options (Qt's own
// pass through to QApplication); the start folder is the current folder.
// Here the shell's start-up gets the forms of the other parts of the program
// and the openers of the work screens.
#include <QApplication>

#include "app/gui/forms.h"
#include "app/gui/screens.h"
#include "shell/ui/toolkit_translations.h"
#include "shell/ui/w_cen.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orb-tarif"));
    orb::shell::ui::load_toolkit_translations(app);
    orb::shell::shell_options opts;
    opts.forms = orb::gui::program_forms();
    return orb::shell::w_cen(std::move(opts), orb::gui::register_screens);
}
