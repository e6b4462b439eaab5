// The rate form as a window under the real event loop, opened from the
// price-list screen's "Tabela kursów", against a real web server on
// 127.0.0.1: the catch-up fills the previous and the current year, the
// buttons show the newest table's currencies, a list in EUR then converts at
// the newest mid rate; a server that never answers closes the form by
// itself; a refused connection leaves it usable. A screenshot of the form is
// kept in the build's screenshots folder.
#include "rates/ui/tab_nbp_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../../shell/ui/modal_driver.h"
#include "pricelist/ui/cen_zew.h"
#include "rates/nbp_docs.h"
#include "rates/ui/rate_grid_model.h"
#include "store/access.h"
#include "store/table.h"
#include "support/price_folder.h"

namespace orb::rates::ui {
namespace {

using test::day_of;

struct form_env : test::price_folder {
    form_env() {
        // What open_all leaves: TAB_KUR open under its alias with the four
        // undated start-up records.
        for (auto [code, r] : {std::pair{"PLN", 1.0}, {"ZLP", 1.0}, {"EUR", 4.0}, {"USD", 3.0}})
            add("TAB_KUR", {{{"WALUTA", std::string(code)}, {"KURS_SR", r}}});
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "TAB_KUR", "S", "TAB_KUR"));
        set("nbp_url", "http://127.0.0.1:9");
        set("cen_naz1", "Lista EUR");
        set("cen_frm1", "M");
        set("cen_wal1", "EUR");
        set("cen_trg1", "T");
        // "Pobierz / Wyślij dane" already used today: the screen asks nothing.
        ctx.settings.set("akt_uday", shell::setting_value::of_date({2012, 7, 2}));
    }
    // Records TAB_KUR (the session's cursor) lets through now.
    int visible() {
        store::table* t = ctx.areas.at("TAB_KUR");
        int n = 0;
        for (t->go_top(); !t->eof(); t->skip(1)) ++n;
        return n;
    }
};

bool painted(const QWidget* w, const QColor& c) {
    return w->styleSheet().contains(c.name());
}

// Runs fn on the form once its opening (question and download) has ended.
// The download repaints the form as it goes, so the form is up before it
// ends: fn waits without blocking, or the download below it could not go on.
void when_opened(std::function<void(tab_nbp_form*)> fn) {
    test::on_modal<tab_nbp_form>([fn](tab_nbp_form* f) {
        auto* t = new QTimer(f);
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, f, [t, f, fn] {
            if (!f->opening_done() || !f->isEnabled()) return;
            t->stop();
            t->deleteLater();
            fn(f);
        });
        t->start();
    });
}

TEST(tab_nbp_form, opened_from_the_price_list_it_fills_both_years_and_eur_prices_at_the_newest) {
    test::http_server srv;
    form_env env;
    env.set("nbp_url", srv.url());
    test::put_pair(srv, 1, day_of(2011, 1, 3), "3,9000");
    test::put_pair(srv, 1, day_of(2012, 1, 2), "4,4000");
    test::put_pair(srv, 2, day_of(2012, 1, 3), "4,4640");

    pricelist::ui::cen_zew_hooks hooks;
    hooks.tab_nbp = [](shell::context& c, QWidget* parent) { open_tab_nbp(c, parent); };
    pricelist::ui::cen_zew screen(env.ctx, hooks);
    screen.show();
    QApplication::processEvents();
    QTest::mouseClick(screen.bt_list(1), Qt::LeftButton);
    EXPECT_EQ(screen.lab_kurs()->text(), QStringLiteral("4.000000 zł / EUR"));

    env.note.answer(msg_answer::yes);
    bool seen = false;
    when_opened([&](tab_nbp_form* f) {
        seen = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabela kursów NBP"));
        EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
        // The currencies of the newest table, codes descending, names from it.
        EXPECT_EQ(f->bt_waluta(0)->text(), QStringLiteral("  USD  -  dolar amerykański"));
        EXPECT_EQ(f->bt_waluta(1)->text(), QStringLiteral("  HUF  -  forint (Węgry)"));
        EXPECT_EQ(f->bt_waluta(2)->text(), QStringLiteral("  EUR  -  euro"));
        EXPECT_TRUE(f->bt_waluta(0)->font().bold());
        EXPECT_FALSE(f->bt_waluta(1)->font().bold());
        EXPECT_TRUE(f->bt_waluta(2)->font().bold());
        for (int k = 3; k < 48; ++k) {
            EXPECT_TRUE(f->bt_waluta(k)->text().isEmpty()) << k;
            EXPECT_FALSE(f->bt_waluta(k)->isEnabled()) << k;
        }
        EXPECT_TRUE(painted(f->bt_waluta(2), tab_nbp_form::green()));
        EXPECT_TRUE(painted(f->bt_waluta(0), tab_nbp_form::grey()));
        // EUR newest first: both years, then the undated start-up record.
        ASSERT_EQ(f->model()->rowCount(), 4);
        std::vector<std::string> heads;
        for (int c = 0; c < 6; ++c)
            heads.push_back(f->model()
                                ->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                .toString()
                                .toStdString());
        EXPECT_EQ(heads, (std::vector<std::string>{"Data tabeli", "Tabela", "Średni", "Kupno",
                                                   "Sprzedaż", "Waluta"}));
        EXPECT_EQ(f->model()->index(0, 0).data().toString(), QStringLiteral("2012.01.03"));
        EXPECT_EQ(f->model()->index(2, 0).data().toString(), QStringLiteral("2011.01.03"));
        EXPECT_EQ(f->model()->index(0, 4).data().toString(), QStringLiteral("4.20000000"));
        EXPECT_EQ(f->lab_kod()->text(), QStringLiteral("EUR"));
        EXPECT_EQ(f->pole_nazwa()->text(), QStringLiteral("euro"));
        EXPECT_EQ(f->pole_tabela()->text(), QStringLiteral("002/A/NBP/2012"));
        EXPECT_EQ(f->pole_data()->text(), QStringLiteral("2012.01.03"));
        EXPECT_EQ(f->pole_kurs()->text(), QStringLiteral(" 4.46400000"));
        EXPECT_EQ(f->lab_jednostka()->text(), QStringLiteral("zł / EUR"));
        EXPECT_TRUE(f->pole_postep()->text().isEmpty());
        EXPECT_TRUE(f->pole_licznik()->text().isEmpty());
        // Another row's details.
        QTest::mouseClick(f->grid()->viewport(), Qt::LeftButton, {},
                          f->grid()->visualRect(f->model()->index(2, 1)).center());
        EXPECT_EQ(f->pole_data()->text(), QStringLiteral("2011.01.03"));
        EXPECT_EQ(f->pole_kurs()->text(), QStringLiteral(" 3.90000000"));

        QTest::mouseClick(f->bt_waluta(1), Qt::LeftButton);
        EXPECT_EQ(f->chosen(), "HUF");
        EXPECT_TRUE(painted(f->bt_waluta(1), tab_nbp_form::green()));
        EXPECT_TRUE(painted(f->bt_waluta(2), tab_nbp_form::grey()));
        ASSERT_EQ(f->model()->rowCount(), 3);
        EXPECT_EQ(f->pole_kurs()->text(), QStringLiteral(" 0.01250000"));

        f->resize(1000, 700);
        const QString dir =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        QApplication::processEvents();
        EXPECT_TRUE(f->grab().save(dir + QStringLiteral("/tab_nbp.png")));

        // Esc and the title bar do not close it; "Rezygnacja" does.
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->bt_rezygnacja(), Qt::LeftButton);
    });
    QTest::mouseClick(screen.bt_kursy(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The filter is gone: the shared TAB_KUR shows every record again.
    EXPECT_EQ(env.visible(), 4 + 9);
    // The list in EUR converts at the newest mid rate.
    QTest::mouseClick(screen.bt_list(0), Qt::LeftButton);
    QTest::mouseClick(screen.bt_list(1), Qt::LeftButton);
    EXPECT_EQ(screen.lab_kurs()->text(), QStringLiteral("4.464000 zł / EUR"));
    EXPECT_EQ(screen.lab_tabela()->text(), QStringLiteral("tab.002/A/NBP/2012 z dn.2012.01.03"));
}

TEST(tab_nbp_form, refresh_from_the_year_start_shows_every_currency) {
    test::http_server srv;
    form_env env;
    env.set("nbp_url", srv.url());
    test::put_pair(srv, 1, day_of(2012, 1, 2), "4,4000");
    env.note.answer(msg_answer::no);  // the opening question
    tab_nbp_form f(env.ctx);
    when_opened([&](tab_nbp_form* w) {
        EXPECT_TRUE(w->last_download().read.empty());
        // Only undated records: no currency button.
        EXPECT_FALSE(w->bt_waluta(0)->isEnabled());
        env.note.answer(msg_answer::yes);
        QTest::mouseClick(w->bt_odswiez(), Qt::LeftButton);
        const auto boxes = env.note.messages();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, "Wymagane połączenie z internetem");
        EXPECT_EQ(boxes[1].text, "Sprawdzić tabele kursów od dnia: 2012.01.01?");
        EXPECT_EQ(w->model()->rowCount(), 4 + 3);
        EXPECT_TRUE(w->bt_waluta(0)->isEnabled());
        EXPECT_TRUE(w->isEnabled());
        QTest::mouseClick(w->bt_rezygnacja(), Qt::LeftButton);
    });
    f.exec();
    EXPECT_EQ(env.visible(), 4 + 3);
}

TEST(tab_nbp_form, a_server_that_never_answers_closes_the_form_with_the_message) {
    test::silent_listener silent;
    form_env env;
    env.set("nbp_url", silent.url());
    env.note.answer(msg_answer::yes);
    tab_nbp_form f(env.ctx);
    QElapsedTimer clock;
    clock.start();
    f.exec();  // the 4-second watch of the real form ends it
    EXPECT_TRUE(f.closed_by_timeout());
    EXPECT_GE(clock.elapsed(), 3900);
    EXPECT_LT(clock.elapsed(), 9000);
    const auto boxes = env.note.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Nic z tego...");
    EXPECT_EQ(boxes[1].text, "Problemy z połączeniem internetowym, spróbuj ponownie za chwilę...");
    EXPECT_EQ(env.visible(), 4);
}

TEST(tab_nbp_form, a_refused_connection_leaves_the_form_usable) {
    form_env env;
    env.set("nbp_url", "http://127.0.0.1:" + std::to_string(test::closed_port()));
    env.note.answer(msg_answer::yes);
    tab_nbp_form f(env.ctx);
    bool usable = false;
    when_opened([&](tab_nbp_form* w) {
        usable = w->isEnabled() && w->isVisible();
        const auto boxes = env.note.messages();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[1].text.find("Brak połączenia z serwerem kursów"), std::string::npos);
        // The start-up EUR record is still there and shown.
        EXPECT_EQ(w->model()->rowCount(), 1);
        QTest::mouseClick(w->bt_rezygnacja(), Qt::LeftButton);
    });
    f.exec();
    EXPECT_TRUE(usable);
    EXPECT_FALSE(f.closed_by_timeout());
}

}  // namespace
}  // namespace orb::rates::ui
