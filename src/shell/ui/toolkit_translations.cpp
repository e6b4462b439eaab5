// The toolkit's Polish texts.
#include "shell/ui/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orb::shell::ui {

bool load_toolkit_translations(QCoreApplication& app) {
    // The interface is Polish whatever the machine's language is.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    auto* t = new QTranslator(&app);
    if (!t->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    return true;
}

}  // namespace orb::shell::ui
