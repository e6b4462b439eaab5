#include "shell/ui/command_line_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "modal_driver.h"
#include "shell/error_handler.h"
#include "shell/password_hash.h"
#include "shell/ui/command_line_form.h"
#include "shell/ui/tak_nie.h"
#include "store/database.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell::ui {
namespace {

class command_line_window : public ::testing::Test {
  protected:
    void SetUp() override {
        null_error_sink quiet;
        auto db = store::database::open_container(dir.str(), "CEN", store::access::exclusive, true,
                                                  quiet);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec_sql("CREATE TABLE T_KUR (KOD TEXT, KURS REAL)", nullptr));
        ASSERT_TRUE(db->exec_sql("INSERT INTO T_KUR VALUES ('EUR', 4.25)", nullptr));
        db.reset();
        ctx.sys_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.clock = &clock;
        ctx.errors = &handler;
        handler.pause = [](int) {};
        ctx.profile.command_password_hash = hash_password("ABC DEF", 20);
        // A work screen's container is open when the command line is chosen.
        ctx.areas.set_container(store::database::open_container(
            dir.str(), "CEN", store::access::shared, false, *ctx.errors));
        ASSERT_TRUE(ctx.areas.container());
    }
    // Types the password into the prompt and presses "Gotowe".
    static void give_password(tak_nie_form* p, const char* password) {
        EXPECT_EQ(p->windowTitle(), "Obsługa wiersza polecenia");
        p->pole_haslo()->clear();
        test::type_text(p->pole_haslo(), QString::fromUtf8(password));
        QTest::mouseClick(p->bt_gotowe(), Qt::LeftButton);
    }
    static void run(command_line_form* w, const char* line) {
        w->pole_polecenie()->setEditText(QString::fromUtf8(line));
        QTest::mouseClick(w->bt_wykonaj(), Qt::LeftButton);
    }

    test::temp_dir dir;
    test::recording_notifier note;
    fixed_clock clock{{2026, 3, 14, 9, 30, 0}};
    context ctx;
    error_handler handler{ctx};
};

TEST_F(command_line_window, wrong_passwords_keep_the_prompt_open_and_no_window_opens) {
    test::show_counter<command_line_form> windows;
    test::on_modal<tak_nie_form>([&](tak_nie_form* p) {
        for (const char* wrong : {"ABC DE", "", "XABC DEF", "ABCDEF"}) {
            give_password(p, wrong);
            EXPECT_TRUE(p->isVisible()) << wrong;
        }
        EXPECT_EQ(p->pole_haslo()->displayText(), "******");
        QTest::mouseClick(p->bt_rezygnacja(), Qt::LeftButton);
    });
    com_line(ctx, nullptr);
    EXPECT_EQ(windows.count, 0);
    EXPECT_TRUE(note.calls.empty());  // no message, whatever was typed
    EXPECT_EQ(ctx.areas.container(), nullptr);
    EXPECT_FALSE(ctx.ending);
}

TEST_F(command_line_window, commands_run_and_a_bad_one_leaves_the_window_usable) {
    test::on_modal<tak_nie_form>([](tak_nie_form* p) { give_password(p, "abc defgh"); });
    test::on_modal<command_line_form>([&](command_line_form* w) {
        EXPECT_EQ(w->windowTitle(), "Wiersz poleceń");
        EXPECT_EQ(ctx.areas.container(), nullptr);  // closed before the window opened
        test::activate(w, w->pole_polecenie());
        run(w, "SELECT KOD, KURS FROM T_KUR");
        EXPECT_EQ(
            w->pole_log()->toPlainText().toStdString(),
            "\nSELECT KOD, KURS FROM T_KUR\nKOD | KURS\n----+-----\nEUR | 4.25\n(wierszy: 1)");
        EXPECT_TRUE(w->pole_polecenie()->lineEdit()->hasFocus());

        run(w, "SELEC KURS FROM T_KUR");  // a syntax error: to the handler
        ASSERT_EQ(note.messages().size(), 1u);
        EXPECT_NE(note.messages()[0].text.find("SELEC KURS FROM T_KUR"), std::string::npos);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(ctx.ending);

        // Enter in the field runs the line too: Return and the keypad's
        // Enter, pressed on the combo box, where the keyboard sends them.
        w->pole_polecenie()->setEditText("UPDATE T_KUR SET KURS = 4.5");
        QTest::keyClick(w->pole_polecenie(), Qt::Key_Return);
        w->pole_polecenie()->setEditText("SELECT KURS FROM T_KUR");
        QTest::keyClick(w->pole_polecenie(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(w->pole_log()->toPlainText().endsWith("\n4.5\n(wierszy: 1)"))
            << w->pole_log()->toPlainText().toStdString();
        EXPECT_TRUE(w->isVisible());

        QStringList items;
        for (int i = 0; i < w->pole_polecenie()->count(); ++i)
            items << w->pole_polecenie()->itemText(i);
        EXPECT_EQ(items, (QStringList{"SELECT KOD, KURS FROM T_KUR", "SELEC KURS FROM T_KUR",
                                      "UPDATE T_KUR SET KURS = 4.5", "SELECT KURS FROM T_KUR"}));
        QTest::mouseClick(w->bt_koniec(), Qt::LeftButton);
    });
    com_line(ctx, nullptr);
    EXPECT_EQ(ctx.areas.container(), nullptr);
    EXPECT_FALSE(ctx.ending);
    // The update reached the container.
    null_error_sink quiet;
    auto db =
        store::database::open_container(dir.str(), "CEN", store::access::shared, false, quiet);
    ASSERT_TRUE(db);
    std::vector<std::string> kurs;
    ASSERT_TRUE(db->exec_sql("SELECT KURS FROM T_KUR", [&](const auto& r) { kurs = r; }));
    EXPECT_EQ(kurs, std::vector<std::string>{"4.5"});
}

TEST_F(command_line_window, escape_closes_the_window) {
    test::on_modal<tak_nie_form>([](tak_nie_form* p) { give_password(p, "ABC DEF"); });
    bool closed = false;
    test::on_modal<command_line_form>([&](command_line_form* w) {
        test::activate(w, w->pole_polecenie());
        QTest::keyClick(w->pole_polecenie()->lineEdit(), Qt::Key_Escape);
        closed = !w->isVisible();
        if (!closed) w->reject();
    });
    com_line(ctx, nullptr);
    EXPECT_TRUE(closed);
}

TEST_F(command_line_window, the_window_closes_when_the_handler_ends_the_program) {
    note.answer(msg_answer::cancel);  // Cancel of the general message ends the program
    test::on_modal<tak_nie_form>([](tak_nie_form* p) { give_password(p, "ABC DEF"); });
    bool closed_itself = false;
    test::on_modal<command_line_form>([&](command_line_form* w) {
        run(w, "DROP TABLE NIE_MA");
        closed_itself = !w->isVisible();
        if (!closed_itself) w->reject();
    });
    com_line(ctx, nullptr);
    EXPECT_TRUE(closed_itself);
    EXPECT_TRUE(ctx.ending);
    EXPECT_EQ(ctx.areas.container(), nullptr);
}

}  // namespace
}  // namespace orb::shell::ui
