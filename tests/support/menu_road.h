// Shared set-up of the tests that open a work screen from the main window's
// menu: a start folder whose ORB_CEN.MEM names the data folder "dane", a
// profile of customer 7 without operators, and the desktop run on a fixed
// clock (2024.05.17 09:30) whose login form counts its calls and signs in
// Jan Kowalski (JK). The test registers its screen's opener, then starts.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <functional>
#include <memory>

#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "shell/ui/main_window.h"
#include "shell/ui/w_cen.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

class menu_road {
  public:
    menu_road() {
        const std::filesystem::path data = start_.path() / "dane";
        std::filesystem::create_directories(data);
        shell::settings_store s;
        s.set("sys_dir", shell::setting_value::of_text(data.string()));
        EXPECT_TRUE(s.save(start_.str() + "/ORB_CEN.MEM", "sys_").ok());
        auto p = shell::profile_from_source(
            R"({"customer_number": 7, "supplier_lines": ["s1", "s2", "s3"],
                "customer_lines": ["Auto Serwis", "Nowak", "ul. Polna 1", "Żory"],
                "ftp": {"host": "h", "port": 21, "folder": "/k/", "user": "u", "password": "p"},
                "operators": [], "command_password": ""})");
        EXPECT_TRUE(p.ok());
        if (p.ok()) {
            EXPECT_TRUE(shell::save_profile(data.string(), *p).ok());
        }

        shell::ui::shell_options o;
        o.start_dir = start_.str();
        o.note = &note_;
        o.clock = std::make_unique<fixed_clock>(date_time{2024, 5, 17, 9, 30, 0});
        o.change_dir = false;
        o.splash = false;
        o.forms.ask_pas = [this](shell::context& c, QWidget*) {
            ++logins_;
            c.glob_log = "JK";
            c.glob_im = "Jan";
            c.glob_naz = "Kowalski";
            return true;
        };
        app_ = std::make_unique<shell::ui::shell_app>(std::move(o));
    }

    shell::ui::shell_app& app() { return *app_; }
    // How many times the login form has been shown.
    int logins() const { return logins_; }
    // Whether the screen's "Koniec pracy" has ended the run.
    bool ended() const { return ended_; }
    // The screen hook that ends the run as the desktop program wires it.
    std::function<void()> end_program() {
        return [this] {
            ended_ = true;
            app_->end_now();
        };
    }
    // Chooses entry k (from 0) of the menu "Program".
    void choose(int k) { app_->window()->pad_program()->actions()[k]->trigger(); }

  private:
    temp_dir start_;
    recording_notifier note_;
    int logins_ = 0;
    bool ended_ = false;
    std::unique_ptr<shell::ui::shell_app> app_;
};

// The visible top-level windows of type Screen: the first, and how many.
template <class Screen>
Screen* shown_screen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<Screen*>(w); s && s->isVisible()) return s;
    return nullptr;
}
template <class Screen>
int shown_screens() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<Screen*>(w) && w->isVisible()) ++n;
    return n;
}

}  // namespace orb::test
