// The small forms open in the middle of the screen, not over the strip in
// its corner: the login and the command line, whatever window opened them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <functional>
#include <memory>

#include "shell/ui/ask_has.h"
#include "shell/ui/command_line_form.h"
#include "shell/ui/tak_nie.h"

namespace orb::shell::ui {
namespace {

TEST(small_forms, open_centred_on_the_screen) {
    QMainWindow strip;
    strip.setGeometry(10, 10, 750, 50);
    strip.show();
    context ctx;
    customer_profile profile;
    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"login", [&] { return std::make_unique<ask_has>(profile, &strip); }},
        {"command line", [&] { return std::make_unique<command_line_form>(ctx, &strip); }},
        {"password prompt",
         [&] { return std::make_unique<tak_nie_form>("Obsługa wiersza polecenia", "", &strip); }},
    };
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = c.make();
        form->show();
        QApplication::processEvents();
        EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2);
        // Shown again after being moved, it is centred again.
        form->hide();
        form->move(0, 0);
        form->show();
        QApplication::processEvents();
        EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2);
    }
}

}  // namespace
}  // namespace orb::shell::ui
