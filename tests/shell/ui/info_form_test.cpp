#include "shell/ui/info_form.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "modal_driver.h"
#include "shell/ui/info_window.h"
#include "shell/ui/sys_dir_dialog.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell::ui {
namespace {

class info_form : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx.note = &note;
        ctx.cur_dir = start.str() + "/";
        ctx.sys_dir = "/Srv/Dane_CEN/";
        ctx.settings.set("sys_dir", setting_value::of_text("/Srv/Dane_CEN"));
        ctx.profile.caption = {" Auto-Serwis ", " Nowak ", " ul. Długa 5 ", " 00-950 Łódź "};
        build_caption_lines(ctx.profile);
    }
    QStringList labels(QWidget* w) {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    }
    test::temp_dir start;
    test::recording_notifier note;
    context ctx;
};

TEST_F(info_form, shows_the_program_folder_and_customer) {
    info_window w(ctx, "OBSŁUGA CENNIKÓW DOSTAWCÓW", nullptr);
    const QStringList l = labels(&w);
    for (const char* text :
         {"OBSŁUGA CENNIKÓW DOSTAWCÓW", "Dravel-ORB_TARIF  v.1.14  z dnia 2012.06.28",
          "Położenie foldera danych", "/srv/dane_cen/", "Dane adresowe użytkownika",
          "Auto-Serwis Nowak", "ul. Długa 5", "00-950 Łódź", "AUTOR"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(text))) << text << "\n"
                                                         << l.join("\n").toStdString();
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.bt_wroc()->text(), "Wystarczy, wróć do programu");
    EXPECT_EQ(w.bt_zmien()->text(), "zmień");
}

TEST_F(info_form, closes_by_itself_after_ten_seconds) {
    // The real form: its timer runs for 10 s once it is shown.
    test::on_modal<info_window>([](info_window* w) {
        EXPECT_TRUE(w->close_timer()->isActive());
        EXPECT_TRUE(w->close_timer()->isSingleShot());
        EXPECT_EQ(w->close_timer()->interval(), 10000);
        QTest::mouseClick(w->bt_wroc(), Qt::LeftButton);
    });
    EXPECT_FALSE(info_prg(ctx, nullptr));
    EXPECT_FALSE(ctx.ending);

    // Nothing pressed: the window closes when its time is up.
    info_window w(ctx, "OBSŁUGA CENNIKÓW DOSTAWCÓW", nullptr, 200);
    QElapsedTimer t;
    t.start();
    w.exec();
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(w.ends_program());
}

TEST_F(info_form, zmien_saves_the_new_folder_and_ends_the_program) {
    test::on_modal<info_window>(
        [](info_window* w) { QTest::mouseClick(w->bt_zmien(), Qt::LeftButton); });
    test::on_modal<sys_dir_dialog>([](sys_dir_dialog* f) {
        EXPECT_FALSE(f->pole_folder()->isReadOnly());  // no folder given: editable
        EXPECT_EQ(f->field(), "/Srv/Dane_CEN");
        f->pole_folder()->setText("/srv/nowe_dane");
        QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(info_prg(ctx, nullptr));  // the program is to end
    EXPECT_LT(t.elapsed(), 9000);         // closed by "zmień", not by its timer
    EXPECT_FALSE(ctx.ending) << "a planned end, not the error handler's";
    settings_store back;
    ASSERT_TRUE(back.restore((start.path() / "ORB_CEN.MEM").string()));
    EXPECT_EQ(back.text("sys_dir"), "/srv/nowe_dane");
    EXPECT_EQ(ctx.sys_dir, "/Srv/Dane_CEN/");  // this run keeps its data folder
}

TEST_F(info_form, zmien_cancelled_still_ends_the_program_with_the_folder_unchanged) {
    test::on_modal<info_window>(
        [](info_window* w) { QTest::mouseClick(w->bt_zmien(), Qt::LeftButton); });
    test::on_modal<sys_dir_dialog>(
        [](sys_dir_dialog* f) { QTest::mouseClick(f->bt_rezygnacja(), Qt::LeftButton); });
    EXPECT_TRUE(info_prg(ctx, nullptr));
    settings_store back;
    ASSERT_TRUE(back.restore((start.path() / "ORB_CEN.MEM").string()));
    EXPECT_EQ(back.text("sys_dir"), "/Srv/Dane_CEN");
}

}  // namespace
}  // namespace orb::shell::ui
