#include "shell/ui/sys_dir_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "modal_driver.h"
#include "shell/ui/sys_dir_dialog.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell::ui {
namespace {

std::string saved_sys_dir(const std::filesystem::path& folder) {
    settings_store s;
    if (!s.restore((folder / "ORB_CEN.MEM").string())) return "<no file>";
    return s.text("sys_dir");
}

TEST(sys_dir_form, first_start_proposes_dane_and_saves_into_the_start_folder) {
    test::temp_dir start;
    context ctx;
    test::recording_notifier note;
    ctx.note = &note;
    ctx.cur_dir = start.str() + "/";
    ctx.settings.set("sys_dir", setting_value::of_text(""));
    test::on_modal<sys_dir_dialog>([&](sys_dir_dialog* f) {
        EXPECT_EQ(f->windowTitle(), "Parametry początkowe");
        EXPECT_EQ(f->field(), start.str() + "/dane");
        // Read-only at the first start: typing changes nothing.
        test::activate(f, f->pole_folder());
        QTest::keyClicks(f->pole_folder(), "xyz");
        EXPECT_EQ(f->field(), start.str() + "/dane");
        QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton);
    });
    const auto chosen = get_sys_dir(ctx, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, start.str() + "/dane");
    EXPECT_EQ(ctx.settings.text("sys_dir"), start.str() + "/dane");
    // Inside the start folder: kept relative to it, so both may move together.
    EXPECT_EQ(saved_sys_dir(start.path()), "dane");
    EXPECT_TRUE(note.calls.empty());
}

enum class act { gotowe, rezygnacja, escape };

struct folder_case {
    const char* name;
    bool sys_dir_set;  // sys_dir holds "/srv/old" before
    bool give_folder;  // the form is given the temporary folder (with a trailing "/")
    bool read_only;
    const char* typed;   // typed into the field after clearing it (nullptr: leave it)
    const char* picked;  // what the folder picker answers (nullptr: not pressed)
    act how;
    const char* result;  // expected return ("<none>" = nullopt; "<dane>" = folder + "/dane")
    const char* file;    // ORB_CEN.MEM afterwards ("<no file>" when none)
};

TEST(sys_dir_form, proposals_picker_and_buttons) {
    const folder_case cases[] = {
        {"set folder proposed, confirmed", true, true, false, nullptr, nullptr, act::gotowe,
         "/srv/old", "/srv/old"},
        {"typed folder", false, true, false, "/srv/nowy", nullptr, act::gotowe, "/srv/nowy",
         "/srv/nowy"},
        {"picker choice replaces the field", false, true, true, nullptr, "/srv/wybrany",
         act::gotowe, "/srv/wybrany", "/srv/wybrany"},
        {"picker cancelled empties the field", true, true, false, nullptr, "", act::gotowe, "", ""},
        {"no folder given: nothing is written", true, false, false, "/srv/inny", nullptr,
         act::gotowe, "/srv/inny", "<no file>"},
        {"Rezygnacja changes nothing", false, true, false, "/srv/nie", nullptr, act::rezygnacja,
         "<none>", "<no file>"},
        {"Escape changes nothing", true, true, false, nullptr, "/srv/x", act::escape, "<none>",
         "<no file>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_dir start;
        context ctx;
        test::recording_notifier note;
        ctx.note = &note;
        ctx.settings.set("sys_dir", setting_value::of_text(c.sys_dir_set ? "/srv/old" : ""));
        const std::string folder = c.give_folder ? start.str() + "/" : "";
        QString picker_start;
        test::on_modal<sys_dir_dialog>([&](sys_dir_dialog* f) {
            EXPECT_EQ(f->pole_folder()->isReadOnly(), c.read_only);
            if (!c.sys_dir_set) {
                EXPECT_EQ(f->field(), start.str() + "/dane");
            }
            test::activate(f, f->pole_folder());
            if (c.typed) {
                f->pole_folder()->selectAll();
                QTest::keyClicks(f->pole_folder(), c.typed);
            }
            if (c.picked) {
                f->picker = [&](QWidget*, const QString& from) {
                    picker_start = from;
                    return QString::fromUtf8(c.picked);
                };
                const QString before = f->pole_folder()->text();
                QTest::mouseClick(f->bt_przegladaj(), Qt::LeftButton);
                EXPECT_EQ(picker_start, before);  // the picker starts at the field's folder
            }
            switch (c.how) {
                case act::gotowe:
                    QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton);
                    break;
                case act::rezygnacja:
                    QTest::mouseClick(f->bt_rezygnacja(), Qt::LeftButton);
                    break;
                case act::escape:
                    QTest::keyClick(f, Qt::Key_Escape);
                    break;
            }
        });
        const auto got = get_sys_dir(ctx, nullptr, folder, c.read_only);
        EXPECT_EQ(got ? *got : std::string("<none>"), c.result);
        EXPECT_EQ(saved_sys_dir(start.path()), c.file);
        if (!got) {
            EXPECT_EQ(ctx.settings.text("sys_dir"), c.sys_dir_set ? "/srv/old" : "");
        }
    }
}

TEST(sys_dir_form, a_start_folder_that_cannot_be_written_is_said_and_the_choice_kept) {
    test::temp_dir start;
    const auto blocked = start.write("plik", "x");  // a file, not a folder
    context ctx;
    test::recording_notifier note;
    ctx.note = &note;
    test::on_modal<sys_dir_dialog>(
        [](sys_dir_dialog* f) { QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton); });
    const auto got = get_sys_dir(ctx, nullptr, blocked.string() + "/", false);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, blocked.string() + "/dane");
    ASSERT_EQ(note.messages().size(), 1u);
    EXPECT_EQ(note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(test::temp_dir::read(blocked), "x");
}

TEST(sys_dir_form, texts_of_the_form) {
    sys_dir_dialog f("/srv/dane", false, nullptr);
    QStringList labels;
    for (auto* l : f.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("Określ folder roboczy systemu Dravel-ORB_TARIF"));
    EXPECT_TRUE(labels.contains("Określ położenie foldera roboczego programu ORB_CEN"));
    EXPECT_TRUE(
        labels.contains("Podane informacje możesz później zmienić w opcji "
                        "\"narzędzia pomocnicze\", \"informacje o programie\""));
    EXPECT_EQ(f.bt_przegladaj()->text(), "Przeglądaj...");
    EXPECT_EQ(f.bt_gotowe()->text(), "Gotowe");
    EXPECT_EQ(f.bt_rezygnacja()->text(), "Rezygnacja");
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace orb::shell::ui
