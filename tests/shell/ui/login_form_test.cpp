#include "shell/ui/login_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "modal_driver.h"
#include "shell/password_hash.h"
#include "shell/ui/ask_has.h"
#include "support/recording_notifier.h"

namespace orb::shell::ui {
namespace {

customer_profile accounts() {
    customer_profile p;
    p.tbh[0] = {"AB", hash_password("XYZ123", 20), "Jan", "Kowalski"};
    p.tbh[1] = {"AB", hash_password("QQQ", 20), "Anna", "Nowak"};
    p.tbh[2] = {"ŁK", hash_password("ŻÓŁW", 20), "Łucja", "Kęs"};
    p.tbh[3] = {"EF", hash_password("E1", 20), "Olga", "Wiśniewska"};
    p.tbh[4] = {"GH", hash_password("G1", 20), "Piotr", "Zieliński"};
    return p;
}

enum class leave { enter, tab, escape, click_login };

struct login_case {
    const char* name;
    const char* code;      // typed into the login field
    const char* password;  // typed into the password field
    leave how;
    const char *log, *im, *naz;  // expected operator; log "" = failed
};

TEST(login_form, one_attempt_against_the_accounts) {
    const login_case cases[] = {
        {"lower-case typing", "ab", "xyz123", leave::enter, "AB", "Jan", "Kowalski"},
        {"second account of a shared code", "AB", "qqq", leave::tab, "AB", "Anna", "Nowak"},
        {"trailing blank in the code", "AB ", "XYZ123", leave::click_login, "AB", "Jan",
         "Kowalski"},
        {"Polish letters", "łk", "żółw", leave::enter, "ŁK", "Łucja", "Kęs"},
        {"Escape still checks what was typed", "EF", "e1", leave::escape, "EF", "Olga",
         "Wiśniewska"},
        {"wrong password", "AB", "XYZ124", leave::enter, "", "", ""},
        {"password of another code", "GH", "E1", leave::tab, "", "", ""},
        {"nothing typed", "", "", leave::escape, "", "", ""},
        {"too long password is cut at six", "AB", "XYZ1234", leave::enter, "AB", "Jan", "Kowalski"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context ctx;
        test::recording_notifier note;
        ctx.note = &note;
        ctx.profile = accounts();
        ctx.glob_log = "OLD";  // cleared by every login
        test::on_modal<ask_has>([&](ask_has* f) {
            test::activate(f, f->pole_login());
            test::type_text(f->pole_login(), QString::fromUtf8(c.code));
            QTest::keyClick(f->pole_login(), Qt::Key_Return);  // on to the password
            EXPECT_TRUE(f->pole_haslo()->hasFocus());
            test::type_text(f->pole_haslo(), QString::fromUtf8(c.password));
            switch (c.how) {
                case leave::enter:
                    QTest::keyClick(f->pole_haslo(), Qt::Key_Return);
                    break;
                case leave::tab:
                    QTest::keyClick(f->pole_haslo(), Qt::Key_Tab);
                    break;
                case leave::escape:
                    QTest::keyClick(f->pole_haslo(), Qt::Key_Escape);
                    break;
                case leave::click_login:
                    QTest::mouseClick(f->pole_login(), Qt::LeftButton);
                    break;
            }
            if (f->isVisible()) {
                ADD_FAILURE() << "the form stayed open";
                f->reject();
            }
        });
        const bool ok = ask_pas(ctx, nullptr);
        EXPECT_EQ(ok, *c.log != 0);
        EXPECT_EQ(ctx.glob_log, c.log);
        EXPECT_EQ(ctx.glob_im, c.im);
        EXPECT_EQ(ctx.glob_naz, c.naz);
        // The caller tells a failure and ends the run; the form says nothing.
        EXPECT_TRUE(note.calls.empty());
        EXPECT_FALSE(ctx.ending);
    }
}

TEST(login_form, name_label_follows_every_keystroke) {
    const customer_profile p = accounts();
    ask_has f(p, nullptr);
    f.show();
    test::activate(&f, f.pole_login());
    EXPECT_EQ(f.lab_nazwisko()->text(), "Imię i nazwisko");
    const std::pair<int, const char*> steps[] = {
        {Qt::Key_A, "???"},
        {Qt::Key_B, "Jan Kowalski"},
        {Qt::Key_Space, "Jan Kowalski"},
        {Qt::Key_C, "???"},
        {Qt::Key_Backspace, "Jan Kowalski"},
        {Qt::Key_Backspace, "Jan Kowalski"},
        {Qt::Key_Backspace, "???"},
    };
    for (const auto& [key, label] : steps) {
        QTest::keyClick(f.pole_login(), Qt::Key(key));
        EXPECT_EQ(f.lab_nazwisko()->text().toStdString(), label)
            << "after " << f.pole_login()->text().toStdString();
    }
    // The name shows while the password is still missing; the form is open.
    QTest::keyClicks(f.pole_login(), "b");
    EXPECT_EQ(f.pole_login()->text(), "AB");
    EXPECT_EQ(f.lab_nazwisko()->text(), "Jan Kowalski");
    EXPECT_TRUE(f.isVisible());
}

TEST(login_form, fields_are_upper_case_fixed_width_and_the_password_shows_stars) {
    const customer_profile p = accounts();
    ask_has f(p, nullptr);
    f.show();
    test::activate(&f, f.pole_login());
    QTest::keyClicks(f.pole_login(), "abcdef");
    EXPECT_EQ(f.pole_login()->text(), "ABCD");
    f.pole_haslo()->setFocus();
    test::type_text(f.pole_haslo(), QString::fromUtf8("ąbc12xyz"));
    EXPECT_EQ(f.password_text(), QString::fromUtf8("ĄBC12X"));
    EXPECT_EQ(f.pole_haslo()->displayText(), "******");
    EXPECT_TRUE(f.isVisible());  // typing does not close the form
    f.forget_password();
    EXPECT_TRUE(f.password_text().isEmpty());
}

}  // namespace
}  // namespace orb::shell::ui
