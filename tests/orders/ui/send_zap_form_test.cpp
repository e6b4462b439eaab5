// The availability query form offscreen against a real FTP server, with a
// fixed clock: what it shows, sending, polling until the answer appears,
// one form at a time, the ten-minute end.
#include "orders/ui/send_zap_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "orders/ui/form_text.h"
#include "store/access.h"
#include "support/send_fixture.h"

namespace orb::orders::ui {
namespace {

namespace fs = std::filesystem;

struct query_folder : test::send_folder {
    query_folder() {
        add("CENY_XX", {{{"INDEKS", 41.0},
                         {"KOD_PROD", std::string("AA-1")},
                         {"NAZWA", std::string("Inna część")}},
                        {{"INDEKS", 42.0},
                         {"KOD_PROD", std::string("AB-12")},
                         {"NAZWA", std::string("Łożysko koła")}}});
        show_basic_list();
        store::table* cen = ctx.areas.at("CEN_ZEW");
        EXPECT_TRUE(cen && cen->go(2));  // the row current on the screen
    }
};

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::string box(const send_zap_form& f) {
    return ss(f.pole_odpowiedz()->toPlainText());
}

TEST(send_zap_form, shows_the_current_item_and_waits_for_a_query) {
    query_folder f;
    send_zap_form form(f.ctx, 42);
    form.show();
    settle();
    EXPECT_EQ(form.windowTitle(), "Zapytanie o dostępność");
    EXPECT_EQ(form.objectName(), "send_obj");
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.pole_indeks()->text(), "42");
    EXPECT_EQ(ss(form.pole_indeks()->inputMask()), "99999999");
    EXPECT_EQ(form.pole_oznaczenie()->text(), "AB-12");
    EXPECT_EQ(form.pole_nazwa()->text(), "Łożysko koła");
    for (QLineEdit* e : {form.pole_indeks(), form.pole_oznaczenie(), form.pole_nazwa()})
        EXPECT_TRUE(e->isReadOnly());
    EXPECT_TRUE(form.pole_odpowiedz()->isReadOnly());
    EXPECT_EQ(form.bt_wyslij()->text(), "Wyślij zapytanie");
    EXPECT_EQ(form.bt_archiwum()->text(), "Archiwum zapytań");
    EXPECT_EQ(form.bt_koniec()->text(), "Koniec pracy");
    EXPECT_TRUE(form.life_timer()->isActive());
    EXPECT_EQ(form.life_timer()->interval(), 600000);
    EXPECT_FALSE(form.poll_timer()->isActive());
    EXPECT_EQ(box(form), "");
    // "Archiwum zapytań" does nothing.
    QTest::mouseClick(form.bt_archiwum(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.note.messages().empty());
}

TEST(send_zap_form, a_query_answer_appears_in_the_form) {
    query_folder f;
    send_zap_form form(f.ctx, 42);
    form.show();
    settle();
    QTest::mouseClick(form.bt_wyslij(), Qt::LeftButton);
    EXPECT_EQ(box(form), "wysłano zapytanie, czekaj na odpowiedź...");
    EXPECT_TRUE(fs::exists(f.remote("20120702090000_00000042_000123.ask")));
    EXPECT_TRUE(form.poll_timer()->isActive());
    EXPECT_EQ(form.poll_timer()->interval(), 10000);
    EXPECT_EQ(form.focusWidget(), form.bt_koniec());

    // The poll timer drives the polls: at a short interval one runs at once.
    f.clock.set({2012, 7, 2, 9, 0, 10});
    form.poll_timer()->setInterval(1);
    for (int i = 0; i < 200 && box(form).rfind("2012.07.02 09:00:10", 0) != 0; ++i)
        QTest::qWait(10);
    form.poll_timer()->stop();
    EXPECT_EQ(box(form).rfind("2012.07.02 09:00:10\n", 0), 0u) << box(form);
    EXPECT_NE(box(form).find("\nwysłano zapytanie, czekaj na odpowiedź..."), std::string::npos);

    f.server.home().write("kat/000123/20120702090000_00000042_000123.ans",
                          "<?xml version=\"1.0\" encoding=\"Windows-1250\"?><x><t_ans><linia>"
                          "Dost\xEApne od r\xEAki</linia></t_ans><t_ans><linia>Cena 12,50 z\xB3"
                          "</linia></t_ans></x>");
    form.poll_timer()->start(10000);
    form.poll_once();
    EXPECT_EQ(box(form), "Dostępne od ręki\nCena 12,50 zł\n");
    EXPECT_FALSE(form.poll_timer()->isActive());
    EXPECT_TRUE(fs::exists(f.dir.path() / "ask_ans" / "20120702090000_00000042_000123.ans"));
}

TEST(send_zap_form, a_failed_probe_stops_polling_and_a_failed_send_changes_nothing) {
    query_folder f;
    send_zap_form form(f.ctx, 42);
    form.show();
    form.send_query();
    ASSERT_TRUE(form.poll_timer()->isActive());
    f.server.stop();
    form.send_query();  // fails: the earlier query's state stays
    EXPECT_EQ(box(form), "wysłano zapytanie, czekaj na odpowiedź...");
    EXPECT_TRUE(form.poll_timer()->isActive());
    form.poll_once();
    EXPECT_FALSE(form.poll_timer()->isActive());
    EXPECT_FALSE(form.session().polling());
}

TEST(send_zap_form, one_form_at_a_time_and_it_ends_by_itself) {
    query_folder f;
    send_zap_form* first = send_zap_form::open(f.ctx, 42);
    ASSERT_TRUE(first);
    EXPECT_EQ(send_zap_form::send_obj.data(), first);
    EXPECT_EQ(send_zap_form::open(f.ctx, 41), first);  // no second form
    EXPECT_EQ(first->pole_indeks()->text(), "42");
    EXPECT_EQ(first->focusWidget(), first->bt_koniec());

    // The life timer closes it (shortened here from its ten minutes).
    first->life_timer()->setInterval(1);
    for (int i = 0; i < 200 && send_zap_form::send_obj; ++i) QTest::qWait(10);
    EXPECT_TRUE(send_zap_form::send_obj.isNull());

    send_zap_form* second = send_zap_form::open(f.ctx, 41);
    ASSERT_TRUE(second);
    second->send_query();
    QTest::mouseClick(second->bt_koniec(), Qt::LeftButton);
    for (int i = 0; i < 50 && send_zap_form::send_obj; ++i) QTest::qWait(10);
    EXPECT_TRUE(send_zap_form::send_obj.isNull());
}

}  // namespace
}  // namespace orb::orders::ui
