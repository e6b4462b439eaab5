// The Polish texts of the toolkit's own buttons and dialogs ("Tak", "Nie",
// "Anuluj", "Drukuj" ...), read from the toolkit's translation files
// (Debian's qt6-translations-l10n) and installed for the whole run. Call it
// once after the application object exists. False when no Polish file was
// found: the program goes on with the toolkit's English texts.
#pragma once

class QCoreApplication;

namespace orb::shell::ui {

bool load_toolkit_translations(QCoreApplication& app);

}  // namespace orb::shell::ui
