// The toolkit's own buttons and dialogs speak Polish once the translations
// are loaded, as the program does at start.
#include "shell/ui/toolkit_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace orb::shell::ui {
namespace {

QString plain(QString s) {
    return s.remove(QLatin1Char('&'));
}

TEST(toolkit_translations, standard_buttons_and_dialogs_read_polish) {
    ASSERT_TRUE(load_toolkit_translations(*QCoreApplication::instance()))
        << "the Polish toolkit texts (package qt6-translations-l10n) were not found";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tak?!"), QStringLiteral("Czy?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } cases[] = {{QMessageBox::Yes, "Tak"},
                 {QMessageBox::No, "Nie"},
                 {QMessageBox::Cancel, "Anuluj"},
                 {QMessageBox::Ok, "OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(plain(box.button(c.button)->text()), QString::fromUtf8(c.text));
    }
    // The print dialog's button and the print preview's action (the
    // toolkit's Polish for them is "Wydrukuj").
    EXPECT_EQ(plain(QCoreApplication::translate("QPrintDialog", "&Print")),
              QStringLiteral("Wydrukuj"));
    EXPECT_EQ(plain(QCoreApplication::translate("QPrintPreviewDialog", "Print")),
              QStringLiteral("Wydrukuj"));
}

}  // namespace
}  // namespace orb::shell::ui
