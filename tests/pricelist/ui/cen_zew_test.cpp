// The price-list screen as a window: search at every keystroke, the list
// switch per type, row colours, the update prompt, "opcje", substitutes,
// Esc and "Koniec pracy", and screenshots of two lists.
#include "pricelist/ui/cen_zew.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <memory>
#include <set>

#include "../../shell/ui/modal_driver.h"
#include "orders/current_order.h"
#include "pricelist/ui/cen_zew_opc.h"
#include "pricelist/ui/list_model.h"
#include "store/access.h"
#include "support/price_folder.h"

namespace orb::pricelist::ui {
namespace {

struct screen_env : test::price_folder {
    cen_zew_hooks hooks;
    int transfers = 0;
    bool ended = false;
    std::vector<std::string> viewer_codes;

    screen_env() {
        ctx.profile.glob_adr1 = "AUTO-SERWIS";
        ctx.profile.glob_adr2 = "ul. Długa 5";
        ctx.profile.glob_adr3 = "Kraków";
        ctx.has_status = true;
        set_number("cen_dst0", 123);
        set("akt_uzup", "20120701103000");
        ctx.settings.set("akt_uday", shell::setting_value::of_date({2012, 7, 2}));  // today
        add("CENY_XX",
            {{{"KOD_PROD", "B-7"}, {"NAZWA", "Amortyzator"}, {"CENA", 100.0}, {"INDEKS", 7.0}},
             {{"KOD_PROD", "A-100"}, {"NAZWA", "Wałek"}, {"CENA", 10.0}, {"INDEKS", 100.0}},
             {{"KOD_PROD", "AB-20"}, {"NAZWA", "Łożysko"}, {"CENA", 20.5}, {"INDEKS", 20.0}},
             {{"KOD_PROD", "C-1"}, {"NAZWA", "Bęben"}, {"CENA", 1.0}, {"INDEKS", 1.0}}});
        add("ZAMIEN", {{{"KOD_PROD", "A-100"}, {"KOD_PROD_Z", "C-1"}}});
        add("CENY_MB", {{{"KOD_PROD", "M-1"}, {"NAZWA", "Filtr"}, {"CENA_D", 5.0}},
                        {{"KOD_PROD", "M-2"}, {"NAZWA", "Pasek"}, {"CENA_D", 2.5}}});
        add("CENY_MZ", {{{"KOD_PROD", "Z-1"},
                         {"NAZWA", "Świeca"},
                         {"CENA", 9.0},
                         {"CENA_D", 10.0},
                         {"VAT", 8.0}}});
        add("CENY_VL", {{{"KOD_PROD", "V-1"},
                         {"NAZWA", "Olej..  "},
                         {"CENA", 3.0},
                         {"JEDN_MIARY", "l"},
                         {"VAT", -1.0}}});
        add_rate("EUR", {2012, 6, 29}, 4.0, "125/A/NBP/2012");
        list(1, "M", "EUR");
        list(2, "V", "PLN");
        list(3, "Z", "ZL ");
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "ZAMIEN", "S", "ZMM"));
        hooks.transfer = [this](shell::context&, QWidget*) { ++transfers; };
        hooks.end_program = [this] { ended = true; };
        hooks.zam_show = [this](shell::context& c, QWidget*, const std::string& code) {
            viewer_codes.push_back(code);
            c.glob_kdp = "C-1";
        };
    }
    void list(int n, const std::string& letter, const std::string& currency) {
        const std::string k = std::to_string(n);
        set("cen_naz" + k, "Lista " + k);
        set("cen_frm" + k, letter);
        set("cen_wal" + k, currency);
        set("cen_trg" + k, "T");
        set_number("cen_dst" + k, 42);
    }
    std::unique_ptr<cen_zew> open() {
        auto w = std::make_unique<cen_zew>(ctx, hooks);
        w->show();
        QApplication::processEvents();
        return w;
    }
};

// The code in the grid's current row ("" when none).
std::string current_code(const cen_zew& w) {
    const QModelIndex i = w.grid()->currentIndex();
    if (!i.isValid()) return "";
    const int col = w.state().type_letter == "D" || w.state().type_letter == "F" ? 1 : 0;
    return w.model()->index(i.row(), col).data().toString().trimmed().toStdString();
}

std::vector<std::string> headers(const cen_zew& w) {
    std::vector<std::string> out;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        out.push_back(w.model()->headerData(c, Qt::Horizontal).toString().toStdString());
    return out;
}

bool painted(const QWidget* w, const QColor& c) {
    return w->styleSheet().contains(c.name());
}

TEST(cen_zew, opening_shows_the_basic_list) {
    screen_env env;
    env.set("cen_frm4", "P");  // shown, but no target: disabled, default caption
    auto w = env.open();
    EXPECT_EQ(w->windowTitle().toStdString(),
              "Cennik dostawcy: AUTO-SERWIS ul. Długa 5 Kraków  nr: [000123]   Kod cennika: "
              "20120701103000");
    EXPECT_EQ(w->pole_num(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->pole_szukaj());
    EXPECT_EQ(w->bt_list(0)->text(), QStringLiteral("Podstawowy"));
    EXPECT_EQ(w->bt_list(1)->text(), QStringLiteral("Lista 1"));
    EXPECT_TRUE(w->bt_list(1)->isEnabled());
    EXPECT_EQ(w->bt_list(4)->text(), QStringLiteral("Cennik - 4"));
    EXPECT_FALSE(w->bt_list(4)->isEnabled());
    EXPECT_FALSE(w->bt_list(4)->isHidden());
    EXPECT_TRUE(painted(w->bt_list(0), cen_zew::green()));
    EXPECT_TRUE(painted(w->bt_list(1), cen_zew::grey()));
    // First item in code order, shown in the details.
    EXPECT_EQ(current_code(*w), "A-100");
    EXPECT_EQ(w->pole_oznaczenie()->text(), QStringLiteral("A-100               "));
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Wałek"));
    EXPECT_EQ(w->pole_indeks()->text(), QStringLiteral("100"));
    EXPECT_TRUE(w->pole_indeks()->isHidden());
    EXPECT_EQ(w->pole_jedn()->text(), QStringLiteral("szt."));
    EXPECT_EQ(w->pole_vat()->text(), QStringLiteral("23"));
    EXPECT_EQ(w->pole_netto()->text(), QStringLiteral("10,00"));
    EXPECT_EQ(w->lab_brutto()->text(), QStringLiteral("12.30 zł"));
    EXPECT_TRUE(w->bt_zapytanie()->isEnabled());
    EXPECT_TRUE(w->bt_opcje()->isEnabled());
    EXPECT_TRUE(w->bt_kursy()->isEnabled());
    EXPECT_EQ(w->bt_transfer()->toolTip(),
              QStringLiteral("Transfer katalogu towarów, zamówień i plików z fakturami zakupu"));
    EXPECT_TRUE(w->lab_postep()->isHidden());
    EXPECT_TRUE(w->pole_zam()->toPlainText().startsWith(QStringLiteral(
        "Bieżące zamówienie: \nPozycji: 0, Ilość: 0.00 szt.\nWartość netto: 0.00 zł")));
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(cen_zew, button_of_a_list_without_type_is_hidden) {
    screen_env env;
    env.set("cen_frm2", "");
    auto w = env.open();
    EXPECT_TRUE(w->bt_list(2)->isHidden());
    EXPECT_FALSE(w->bt_list(3)->isHidden());
}

TEST(cen_zew, search_moves_the_grid_at_every_keystroke) {
    screen_env env;
    auto w = env.open();
    test::activate(w.get(), w->pole_szukaj());
    struct step {
        const char* typed;  // typed (a character) or "\b" for backspace
        const char* code;   // the grid's current item after it
        bool red;
        int order;
    };
    const step steps[] = {
        {"a", "A-100", false, 1},   // found by code
        {"b", "AB-20", false, 1},   // "AB"
        {"x", "AB-20", true, 2},    // "ABX": neither, grid stays, name order
        {"\b", "AB-20", false, 1},  // back to "AB"
        {"\b", "A-100", false, 1},  // "A"
        {"m", "B-7", false, 2},     // "AM": no code, the name "Amortyzator"
        {"\b", "A-100", false, 1},
        {"\b", "A-100", false, 1},  // empty text: the first item in code order
        {"ł", "AB-20", false, 2},   // a Polish letter upper-cased: "Łożysko"
    };
    const QPalette::ColorRole text = QPalette::Text;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        if (std::string(s.typed) == "\b")
            QTest::keyClick(w->pole_szukaj(), Qt::Key_Backspace);
        else
            test::type_text(w->pole_szukaj(), QString::fromUtf8(s.typed));
        EXPECT_EQ(current_code(*w), s.code);
        EXPECT_EQ(w->pole_szukaj()->palette().color(text),
                  s.red ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->order(), s.order);
    }
    // The search never runs the record display.
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Wałek"));
}

TEST(cen_zew, list_switch_per_type) {
    screen_env env;
    env.dir.write("import/20120705081500_INFO.DBF", "x");
    struct list_case {
        int n;
        const char* caption;
        size_t columns;
        std::vector<const char*> first_headers;
        const char* currency;
        const char* rate;
        const char* table;
        bool query;
        const char* update;
        const char* code;  // first item
        const char* netto;
        const char* brutto;
    };
    const list_case cases[] = {
        {1,
         "Cennik dostawcy nr: [000042]",
         13,
         {"Oznaczenie", "Nazwa", "Nazwa org.", "Fl."},
         "EUR",
         "4.000000 zł / EUR",
         "tab.125/A/NBP/2012 z dn.2012.06.29",
         false,
         "",
         "M-1",
         "20,00",
         "24.60 zł"},
        {2,
         "Cennik dostawcy nr: [000042]",
         12,
         {"Oznaczenie", "Nazwa", "Nazwa org.", "Grupa"},
         "PLN",
         "1.000000 zł / PLN",
         "",
         false,
         "",
         "V-1",
         "3,00",
         "3.00 zł"},
        {3,
         "Cennik dostawcy nr: [000042]",
         11,
         {"Oznaczenie", "Nazwa", "VAT", "Cena zak."},
         "PLN",
         "1.000000 zł / PLN",
         "",
         false,
         "",
         "Z-1",
         "9,00",
         "11.07 zł"},
        {0,
         "Cennik dostawcy: AUTO-SERWIS ul. Długa 5 Kraków  nr: [000123]   Kod cennika: "
         "20120701103000",
         11,
         {"Oznaczenie", "Nazwa", "Oznaczenie", "VAT"},
         "PLN",
         "1.000000 zł / PLN",
         "",
         true,
         "Dostępna aktualizacja z dnia: 2012.07.05 08:15:00",
         "A-100",
         "10,00",
         "12.30 zł"},
    };
    auto w = env.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        QTest::mouseClick(w->bt_list(c.n), Qt::LeftButton);
        EXPECT_EQ(w->pole_num(), c.n);
        EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
        const auto h = headers(*w);
        EXPECT_EQ(h.size(), c.columns);
        for (size_t i = 0; i < c.first_headers.size() && i < h.size(); ++i)
            EXPECT_EQ(h[i], c.first_headers[i]);
        EXPECT_EQ(w->lab_waluta()->text().toStdString(), c.currency);
        EXPECT_EQ(w->lab_kurs()->text().toStdString(), c.rate);
        EXPECT_EQ(w->lab_tabela()->text().toStdString(), c.table);
        EXPECT_EQ(w->bt_zapytanie()->isEnabled(), c.query);
        EXPECT_EQ(w->lab_aktualizacja()->text().toStdString(), c.update);
        EXPECT_EQ(current_code(*w), c.code);
        EXPECT_EQ(w->pole_netto()->text().toStdString(), c.netto);
        EXPECT_EQ(w->lab_brutto()->text().toStdString(), c.brutto);
        for (int k = 0; k <= 4; ++k)
            EXPECT_TRUE(painted(w->bt_list(k), k == c.n ? cen_zew::green() : cen_zew::grey()));
    }
    // On list 0 the update found makes the import available, green (its
    // stamp differs from akt_uzup).
    EXPECT_TRUE(w->bt_import()->isEnabled());
    EXPECT_TRUE(painted(w->bt_import(), cen_zew::green()));
    // "V": unit and VAT from the record; a VAT below zero gives gross = net.
    QTest::mouseClick(w->bt_list(2), Qt::LeftButton);
    EXPECT_EQ(w->pole_jedn()->text().trimmed(), QStringLiteral("l"));
    EXPECT_EQ(w->pole_vat()->text(), QStringLiteral("-1"));
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Olej"));
    EXPECT_FALSE(w->bt_import()->isEnabled());  // no source file
    // "ZL " counts as zloty: the "Wal." column shows PLN.
    QTest::mouseClick(w->bt_list(3), Qt::LeftButton);
    EXPECT_EQ(w->model()->index(0, 6).data().toString(), QStringLiteral("PLN"));
    EXPECT_EQ(w->model()->index(0, 7).data().toString().trimmed(), QStringLiteral("10.80"));
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(cen_zew, unknown_type_keeps_the_previous_rows) {
    screen_env env;
    env.list(4, "Q", "PLN");
    auto w = env.open();
    const int rows = w->model()->rowCount();
    ASSERT_EQ(rows, 4);
    QTest::mouseClick(w->bt_list(4), Qt::LeftButton);
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(env.note.messages()[0].text, "Niewłaściwy format cennika - skoryguj 'opcje'...");
    EXPECT_EQ(env.note.messages()[0].timeout_ms, 0);
    EXPECT_EQ(w->model()->rowCount(), rows);
    EXPECT_EQ(w->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("A-100"));
    EXPECT_FALSE(w->bt_import()->isEnabled());
    EXPECT_TRUE(painted(w->bt_list(4), cen_zew::green()));
    // The rows still work: a click shows its record, the search moves.
    const QRect r = w->grid()->visualRect(w->model()->index(2, 0));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Amortyzator"));
    EXPECT_EQ(w->model()->rowCount(), rows);
    test::type_text(w->pole_szukaj(), QStringLiteral("c"));
    EXPECT_EQ(current_code(*w), "C-1");
}

TEST(cen_zew, rows_of_the_basic_list_show_substitutes) {
    screen_env env;
    auto w = env.open();
    auto colour = [&](int row) {
        return w->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        const std::string code = w->model()->index(r, 0).data().toString().trimmed().toStdString();
        SCOPED_TRACE(code);
        EXPECT_EQ(colour(r), code == "A-100" ? QColor(Qt::yellow) : QColor(Qt::lightGray));
    }
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    EXPECT_FALSE(w->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
}

// Verification or the command line closes every table under the open
// screen and the program opens them again: the screen then reads afresh
// what it shows, the substitute colours and pairs included, on the same
// list and item.
TEST(cen_zew, rereads_what_it_shows_after_the_tables_were_closed_under_it) {
    screen_env env;
    auto w = env.open();
    const QRect r = w->grid()->visualRect(w->model()->index(2, 0));  // code order: B-7
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(current_code(*w), "B-7");

    w->let_go();
    EXPECT_EQ(w->model()->rowCount(), 0);
    env.ctx.areas.close_all();
    ASSERT_TRUE(w->reread());
    EXPECT_TRUE(env.ctx.areas.used("ZMM"));
    EXPECT_TRUE(env.ctx.areas.used("TAB_KUR"));
    EXPECT_EQ(w->pole_num(), 0);
    EXPECT_EQ(current_code(*w), "B-7");
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Amortyzator"));
    for (int row = 0; row < w->model()->rowCount(); ++row) {
        const std::string code =
            w->model()->index(row, 0).data().toString().trimmed().toStdString();
        SCOPED_TRACE(code);
        EXPECT_EQ(w->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                  code == "A-100" ? QColor(Qt::yellow) : QColor(Qt::lightGray));
    }
    // The substitutes are found again: A-100 opens the viewer, no message.
    ASSERT_TRUE(env.ctx.areas.at("CEN_ZEW")->seek("A-100"));
    w->show_substitutes();
    EXPECT_EQ(env.viewer_codes.size(), 1u);
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(cen_zew, grid_click_shows_the_record_and_the_net_field_drives_the_gross) {
    screen_env env;
    auto w = env.open();
    w->resize(1000, 640);
    QApplication::processEvents();
    const int row = 2;  // code order: A-100, AB-20, B-7, C-1
    const QRect r = w->grid()->visualRect(w->model()->index(row, 0));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Amortyzator"));
    EXPECT_EQ(w->pole_netto()->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->lab_brutto()->text(), QStringLiteral("123.00 zł"));
    // The net price is typed as a Polish clerk types it; the gross follows.
    const struct {
        const char* typed;
        const char* gross;
    } typed_net[] = {{"10", "12.30 zł"},
                     {"2,5", "3.08 zł"},
                     {"2.5", "3.08 zł"},
                     {"2,5,", "0.00 zł"},
                     {"abc", "0.00 zł"}};
    for (const auto& t : typed_net) {
        SCOPED_TRACE(t.typed);
        w->pole_netto()->clear();
        test::type_text(w->pole_netto(), QString::fromUtf8(t.typed));
        EXPECT_EQ(w->lab_brutto()->text().toStdString(), t.gross);
    }
    // The keyboard moves the row and the record display follows.
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key_Down);
    EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Bęben"));
    EXPECT_EQ(w->pole_netto()->text(), QStringLiteral("1,00"));
}

// The detail fields show an item's longest name and code whole.
TEST(cen_zew, detail_fields_show_the_longest_name_and_code_whole) {
    screen_env env;
    env.add("CENY_XX", {{{"KOD_PROD", "0986494294-BOSCH-PL1"},
                         {"NAZWA", "Zestaw naprawczy zacisku hamulcowego przedniego le"},
                         {"CENA", 1.0}}});
    auto w = env.open();
    test::type_text(w->pole_szukaj(), QStringLiteral("0986"));
    QTest::keyClick(w->pole_szukaj(), Qt::Key_Down);
    ASSERT_EQ(w->pole_oznaczenie()->text().trimmed(), QStringLiteral("0986494294-BOSCH-PL1"));
    for (QLineEdit* e : {w->pole_nazwa(), w->pole_oznaczenie()}) {
        SCOPED_TRACE(e->text().toStdString());
        QStyleOptionFrame opt;
        opt.initFrom(e);
        const QRect inside = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        EXPECT_GE(inside.width() - 4, e->fontMetrics().horizontalAdvance(e->text().trimmed()));
    }
}

TEST(cen_zew, sort_labels_stay_on_the_current_item) {
    screen_env env;
    auto w = env.open();
    test::type_text(w->pole_szukaj(), QStringLiteral("B"));
    ASSERT_EQ(current_code(*w), "B-7");
    QTest::mouseClick(w->lab_nazwa(), Qt::LeftButton);
    EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->order(), 2);
    EXPECT_EQ(current_code(*w), "B-7");
    EXPECT_EQ(w->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("B-7"));
    QTest::mouseClick(w->lab_oznaczenie(), Qt::LeftButton);
    EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->order(), 1);
    EXPECT_EQ(current_code(*w), "B-7");
    EXPECT_EQ(w->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("A-100"));
}

TEST(cen_zew, substitutes_right_click) {
    screen_env env;
    auto w = env.open();
    auto right_click = [&](int row) {
        const QRect r = w->grid()->visualRect(w->model()->index(row, 0));
        QTest::mouseClick(w->grid()->viewport(), Qt::RightButton, {}, r.center());
        // The platform follows a right click with a context-menu request.
        QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(),
                            w->grid()->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(w->grid()->viewport(), &e);
        QApplication::processEvents();
    };
    right_click(1);  // AB-20: no pair
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Przykro mi...");
    EXPECT_EQ(env.note.messages()[0].text, "Ten towar nie ma zamienników...");
    EXPECT_EQ(env.note.messages()[0].timeout_ms, 4000);
    EXPECT_TRUE(env.viewer_codes.empty());
    right_click(0);  // the viewer, which picks C-1
    ASSERT_EQ(env.viewer_codes.size(), 1u);
    EXPECT_EQ(env.viewer_codes[0].substr(0, 5), "A-100");
    EXPECT_EQ(current_code(*w), "C-1");
    EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->order(), 1);
}

TEST(cen_zew, substitutes_viewer_left_without_a_choice_returns_to_the_item) {
    screen_env env;
    env.hooks.zam_show = [&](shell::context& c, QWidget*, const std::string& code) {
        env.viewer_codes.push_back(code);
        // The viewer moves the list while it looks names up, and picks nothing.
        c.areas.at("CEN_ZEW")->go_bottom();
        c.glob_kdp.clear();
    };
    auto w = env.open();
    QTest::mouseClick(w->lab_nazwa(), Qt::LeftButton);  // name order: Amortyzator first
    int row = -1;                                       // Wałek, A-100, has a pair
    for (int r = 0; r < w->model()->rowCount(); ++r)
        if (w->model()->index(r, 0).data().toString().trimmed() == QStringLiteral("A-100")) row = r;
    ASSERT_GT(row, 0);  // not the first row in name order
    const QRect r = w->grid()->visualRect(w->model()->index(row, 0));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(),
                        w->grid()->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(w->grid()->viewport(), &e);
    ASSERT_EQ(env.viewer_codes.size(), 1u);
    EXPECT_EQ(current_code(*w), "A-100");
    EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->order(), 2);  // the order stays
    EXPECT_EQ(env.ctx.areas.at("CEN_ZEW")->text("KOD_PROD").substr(0, 5), "A-100");
}

TEST(cen_zew, search_on_a_list_too_large_to_hold) {
    screen_env env;
    std::vector<store::record> items;
    for (int i = 0; i < 6000; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "K%05d", i);
        items.push_back({{"KOD_PROD", std::string(code)},
                         {"NAZWA", std::string("Część ") + code},
                         {"CENA_D", 1.0 + i}});
    }
    env.add("CENY_MB", items);
    auto w = env.open();
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    ASSERT_TRUE(w->model()->is_virtual());
    test::type_text(w->pole_szukaj(), QStringLiteral("k"));
    EXPECT_EQ(current_code(*w), "K00000");
    test::type_text(w->pole_szukaj(), QStringLiteral("4"));
    // "K4" begins no code (K00000 .. K05999) and no name.
    EXPECT_EQ(w->pole_szukaj()->palette().color(QPalette::Text), QColor(Qt::red));
    w->pole_szukaj()->clear();
    test::type_text(w->pole_szukaj(), QStringLiteral("k0543"));
    EXPECT_EQ(current_code(*w), "K05430");
    test::type_text(w->pole_szukaj(), QStringLiteral("9"));
    EXPECT_EQ(current_code(*w), "K05439");
    EXPECT_EQ(w->pole_szukaj()->palette().color(QPalette::Text), QColor(Qt::black));
    const QRect shown = w->grid()->viewport()->rect();
    EXPECT_TRUE(shown.intersects(w->grid()->visualRect(w->grid()->currentIndex())));
    test::type_text(w->pole_szukaj(), QStringLiteral("9"));  // "K054399": none
    EXPECT_EQ(current_code(*w), "K05439");
    EXPECT_EQ(w->pole_szukaj()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(cen_zew, update_prompt_once_per_opening) {
    struct prompt_case {
        const char* name;
        date_time akt_uday;
        msg_answer answer;
        int prompts;  // over two activations
        int transfers;
    };
    const prompt_case cases[] = {
        {"transfer ran today", {2012, 7, 2}, msg_answer::yes, 0, 0},
        {"yesterday, Yes runs the transfer", {2012, 7, 1}, msg_answer::yes, 1, 1},
        {"yesterday, No does nothing", {2012, 7, 1}, msg_answer::no, 1, 0},
        {"never", {}, msg_answer::no, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen_env env;
        env.ctx.settings.set("akt_uday", shell::setting_value::of_date(c.akt_uday));
        env.note.answer(c.answer);
        env.note.answer(c.answer);
        QWidget other;
        other.show();
        for (int opening = 0; opening < 2; ++opening) {
            auto w = env.open();
            for (int i = 0; i < 2; ++i) {
                test::activate(&other);
                test::activate(w.get());
                QApplication::processEvents();
            }
            EXPECT_TRUE(w->isActiveWindow());
            EXPECT_EQ(w->last_update_stamp(), "20120701103000");
        }
        int prompts = 0;
        for (const auto& m : env.note.messages()) {
            EXPECT_EQ(m.title, "W dniu dzisiejszym nie aktualizowano katalogu...");
            EXPECT_EQ(m.text, "Czy chcesz pobrać i wczytać ewentualne aktualizacje?");
            EXPECT_EQ(m.buttons, msg_buttons::yes_no);
            ++prompts;
        }
        // Once per opening, and there were two openings.
        EXPECT_EQ(prompts, 2 * c.prompts);
        EXPECT_EQ(env.transfers, 2 * c.transfers);
    }
}

TEST(cen_zew, transfer_reopens_the_list_it_fed) {
    screen_env env;
    cen_zew* screen = nullptr;
    env.hooks.transfer = [&](shell::context& c, QWidget*) {
        ++env.transfers;
        // The grid holds no table but still shows its rows, also once the
        // list table closed under it.
        c.areas.close("CEN_ZEW");
        screen->grid()->viewport()->repaint();
        EXPECT_EQ(screen->model()->rowCount(), 4);
        EXPECT_EQ(screen->model()->index(0, 0).data().toString().trimmed(),
                  QStringLiteral("A-100"));
        EXPECT_EQ(screen->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(Qt::yellow));
        EXPECT_FALSE(screen->model()->go_row(0));
        // A transfer that reopens the basic list under the screen.
        ASSERT_TRUE(store::open_dbc(c, "CEN", "CENY_XX", "S", "CEN_ZEW"));
        ASSERT_TRUE(c.areas.at("CEN_ZEW")->append({{"KOD_PROD", std::string("0-NEW")}}));
    };
    auto w = env.open();
    screen = w.get();
    QTest::mouseClick(w->bt_transfer(), Qt::LeftButton);
    EXPECT_EQ(env.transfers, 1);
    EXPECT_EQ(w->model()->rowCount(), 5);
    EXPECT_EQ(current_code(*w), "0-NEW");
    EXPECT_EQ(w->pole_num(), 0);
}

TEST(cen_zew, transfer_without_a_server_reports_and_keeps_the_list) {
    screen_env env;
    env.hooks.transfer = nullptr;  // the program's own transfer
    env.ctx.settings.set("akt_uday", shell::setting_value::of_date({2012, 6, 1}));
    auto w = env.open();
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    QTest::mouseClick(w->bt_transfer(), Qt::LeftButton);
    // The day of the transfer is kept, so the prompt does not come back today.
    EXPECT_EQ(env.ctx.settings.date("akt_uday"), (date_time{2012, 7, 2}));
    EXPECT_FALSE(env.note.messages().empty());
    EXPECT_EQ(w->pole_num(), 1);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(current_code(*w), "M-1");
}

TEST(cen_zew, opcje_saved_closes_the_screen_cancelled_keeps_it) {
    struct opcje_case {
        const char* name;
        bool save;
    };
    for (const auto& c :
         {opcje_case{"Gotowe", true}, opcje_case{"Rezygnacja", false}, opcje_case{"Esc", false}}) {
        SCOPED_TRACE(c.name);
        screen_env env;
        ASSERT_TRUE(env.ctx.settings.save((env.dir.path() / "CEN_ZEW.MEM").string(), "cen_"));
        auto w = env.open();
        test::on_modal<cen_zew_opc>([&](cen_zew_opc* f) {
            f->fields(1).naz->setText(QStringLiteral("Nowa nazwa"));
            if (c.save)
                QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton);
            else if (std::string(c.name) == "Esc")
                QTest::keyClick(f->fields(1).naz, Qt::Key_Escape);
            else
                QTest::mouseClick(f->bt_rezygnacja(), Qt::LeftButton);
        });
        QTest::mouseClick(w->bt_opcje(), Qt::LeftButton);
        EXPECT_EQ(w->isVisible(), !c.save);
        if (c.save) {
            ASSERT_EQ(env.note.messages().size(), 1u);
            EXPECT_EQ(env.note.messages()[0].title, "Zmiany zostały zapisane");
            EXPECT_EQ(env.note.messages()[0].text, "Uruchom program ponownie...");
            EXPECT_EQ(env.note.messages()[0].timeout_ms, 4000);
            EXPECT_EQ(env.ctx.settings.text("cen_naz1"), "Nowa nazwa");
        } else {
            EXPECT_TRUE(env.note.messages().empty());
            EXPECT_EQ(env.ctx.settings.text("cen_naz1"), "Lista 1");
        }
    }
}

TEST(cen_zew, a_type_letter_emptied_in_opcje_hides_the_list_on_the_next_opening) {
    screen_env env;
    ASSERT_TRUE(env.ctx.settings.save((env.dir.path() / "CEN_ZEW.MEM").string(), "cen_"));
    {
        auto w = env.open();
        ASSERT_FALSE(w->bt_list(2)->isHidden());
        test::on_modal<cen_zew_opc>([](cen_zew_opc* f) {
            f->fields(2).frm->clear();
            QTest::mouseClick(f->bt_gotowe(), Qt::LeftButton);
        });
        QTest::mouseClick(w->bt_opcje(), Qt::LeftButton);
        ASSERT_FALSE(w->isVisible());
    }
    auto again = env.open();
    EXPECT_TRUE(again->bt_list(2)->isHidden());
    EXPECT_FALSE(again->bt_list(1)->isHidden());
    EXPECT_TRUE(again->bt_list(1)->isEnabled());
}

TEST(cen_zew, foreign_currency_without_a_rate_prices_at_zero) {
    screen_env env;
    env.list(1, "M", "USD");
    auto w = env.open();
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    EXPECT_EQ(w->lab_waluta()->text(), QStringLiteral("USD"));
    EXPECT_EQ(w->lab_kurs()->text(), QStringLiteral("0.000000 zł / USD"));
    EXPECT_TRUE(w->lab_tabela()->text().isEmpty());
    EXPECT_EQ(w->pole_netto()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->lab_brutto()->text(), QStringLiteral("0.00 zł"));
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(cen_zew, opcje_needs_the_right) {
    screen_env env;
    env.ctx.has_status = false;
    auto w = env.open();
    EXPECT_FALSE(w->bt_opcje()->isEnabled());
}

TEST(cen_zew, escape_closes_the_screen_from_the_search_box_and_the_grid) {
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE(from);
        screen_env env;
        shell::work_screens screens;
        screens.set_opener('C', cen_zew_opener(env.hooks));
        ASSERT_TRUE(screens.open(env.ctx, 'C'));
        cen_zew* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<cen_zew*>(t); s && s->isVisible()) w = s;
        ASSERT_NE(w, nullptr);
        QPointer<cen_zew> alive(w);
        EXPECT_TRUE(screens.is_open());
        QWidget* target = from == 0 ? static_cast<QWidget*>(w->pole_szukaj()) : w->grid();
        test::activate(w, target);
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screens.is_open());
        EXPECT_TRUE(alive.isNull());  // the window deleted itself
        EXPECT_FALSE(env.ended);
    }
}

TEST(cen_zew, koniec_pracy_closes_every_table_and_ends_the_program) {
    screen_env env;
    auto w = env.open();
    ASSERT_TRUE(env.ctx.areas.used("CEN_ZEW"));
    QTest::mouseClick(w->bt_koniec(), Qt::LeftButton);
    EXPECT_TRUE(env.ended);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(env.ctx.areas.used("CEN_ZEW"));
    EXPECT_FALSE(env.ctx.areas.used("ZMM"));
}

TEST(cen_zew, double_click_hands_the_shown_item_to_the_order_form) {
    screen_env env;
    std::vector<std::pair<std::string, orders::new_line>> added;
    env.hooks.zam_dod = [&](shell::context&, QWidget*, const std::string& type,
                            const orders::new_line& l) {
        added.push_back({type, l});
    };
    auto w = env.open();
    const QRect r = w->grid()->visualRect(w->model()->index(1, 0));  // AB-20
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, "X");
    const orders::new_line& a = added[0].second;
    EXPECT_EQ(a.indeks, 20);
    EXPECT_EQ(a.kod_prod, "AB-20               ");
    EXPECT_EQ(a.nazwa, "Łożysko");
    EXPECT_EQ(a.jedn_miary, "szt.");
    EXPECT_DOUBLE_EQ(a.cena, 20.5);
    EXPECT_DOUBLE_EQ(a.vat, 23);
    EXPECT_DOUBLE_EQ(orders::gross_of(a), 25.22);
    EXPECT_DOUBLE_EQ(a.ilosc, 1);
}

// The keyboard reaches the order as the mouse does: a search, Down into the
// grid, Down to the next row, Enter (Return or the keypad's) adds that item.
TEST(cen_zew, search_down_and_enter_add_the_item_by_keyboard) {
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(enter));
        screen_env env;
        std::vector<orders::new_line> added;
        env.hooks.zam_dod = [&](shell::context&, QWidget*, const std::string&,
                                const orders::new_line& l) { added.push_back(l); };
        auto w = env.open();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(w->pole_szukaj()->hasFocus());
        QTest::keyClicks(w->pole_szukaj(), "AB");
        QTest::keyClick(w->pole_szukaj(), Qt::Key_Down);
        ASSERT_TRUE(w->grid()->hasFocus());
        EXPECT_EQ(current_code(*w), "AB-20");
        EXPECT_EQ(w->pole_nazwa()->text(), QStringLiteral("Łożysko"));  // the row is shown
        QTest::keyClick(w->grid(), Qt::Key_Down);
        EXPECT_EQ(current_code(*w), "B-7");
        QTest::keyClick(w->grid(), enter,
                        enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].kod_prod, "B-7                 ");
        EXPECT_DOUBLE_EQ(added[0].cena, 100);
        EXPECT_TRUE(w->isVisible());  // Enter is not taken by a default button
    }
}

// Tab leaves the grid for the next control instead of walking its cells;
// the buttons answer to their access letters and the list buttons to
// Alt+0 .. Alt+4.
TEST(cen_zew, tab_leaves_the_grid_and_buttons_answer_their_letters) {
    screen_env env;
    std::vector<std::string> calls;
    env.hooks.zam_arch = [&](shell::context&, QWidget*) { calls.push_back("zam_arch"); };
    env.hooks.tab_nbp = [&](shell::context&, QWidget*) { calls.push_back("tab_nbp"); };
    auto w = env.open();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->grid()->setFocus();
    const QModelIndex before = w->grid()->currentIndex();
    QTest::keyClick(w->grid(), Qt::Key_Tab);
    EXPECT_FALSE(w->grid()->hasFocus());
    EXPECT_EQ(w->grid()->currentIndex(), before);

    // An access letter presses its button as a click does, a moment later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 1; }, 2000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, 2000));
    EXPECT_EQ(calls, (std::vector<std::string>{"zam_arch", "tab_nbp"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->pole_num() == 1; }, 2000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->pole_num() == 0; }, 2000));
    // Every button has its own letter, none of them a key of the main menu.
    std::set<QString> letters;
    for (QPushButton* b : {w->bt_import(), w->bt_opcje(), w->bt_kursy(), w->bt_biezace(),
                           w->bt_archiwum(), w->bt_transfer(), w->bt_zapytanie(), w->bt_koniec()}) {
        SCOPED_TRACE(b->text().toStdString());
        const QString key = QKeySequence::mnemonic(b->text()).toString();
        EXPECT_FALSE(key.isEmpty());
        EXPECT_TRUE(letters.insert(key).second);
        for (const char* menu_key : {"Alt+P", "Alt+S", "Alt+N", "Alt+K"})
            EXPECT_NE(key, QString::fromLatin1(menu_key));
    }
}

TEST(cen_zew, buttons_reach_the_other_forms) {
    screen_env env;
    std::vector<std::string> calls;
    env.hooks.zam_akt = [&](shell::context&, QWidget*, const std::string& type, double supplier) {
        calls.push_back("zam_akt " + type + " " + std::to_string(int(supplier)));
    };
    env.hooks.zam_arch = [&](shell::context&, QWidget*) { calls.push_back("zam_arch"); };
    env.hooks.send_zap = [&](shell::context&, QWidget*, double indeks) {
        calls.push_back("send_zap " + std::to_string(int(indeks)));
    };
    env.hooks.tab_nbp = [&](shell::context&, QWidget*) { calls.push_back("tab_nbp"); };
    env.hooks.rebuild_order = [](shell::context&, const std::string&) {};
    auto w = env.open();
    // "Bieżące zamówienie" opens nothing while no current order is open.
    QTest::mouseClick(w->bt_biezace(), Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(orders::load_current_order(env.ctx, "X"));
    QTest::mouseClick(w->bt_biezace(), Qt::LeftButton);
    QTest::mouseClick(w->bt_archiwum(), Qt::LeftButton);
    QTest::mouseClick(w->bt_zapytanie(), Qt::LeftButton);
    QTest::mouseClick(w->bt_kursy(), Qt::LeftButton);
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    QTest::mouseClick(w->bt_biezace(), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"zam_akt X 123", "zam_arch", "send_zap 100",
                                               "tab_nbp", "zam_akt M 42"}));
}

TEST(cen_zew, lists_of_one_type_share_the_current_order) {
    screen_env env;
    env.list(4, "M", "PLN");
    auto w = env.open();
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    orders::new_line line;
    line.kod_prod = "M-1";
    line.jedn_miary = "szt.";
    line.cena = 20;
    line.ilosc = 3;
    ASSERT_TRUE(orders::add_line(env.ctx, "M", line));
    w->ref_zam();
    const QString one = QStringLiteral(
        "Bieżące zamówienie: \nPozycji: 1, Ilość: 3.00 szt.\nWartość netto: 60.00 zł\n\n"
        "M-1         3.00szt. x 20.00zł\n");
    EXPECT_EQ(w->pole_zam()->toPlainText(), one);
    QTest::mouseClick(w->bt_list(2), Qt::LeftButton);  // type "V": its own, empty order
    EXPECT_TRUE(w->pole_zam()->toPlainText().contains(QStringLiteral("Pozycji: 0,")));
    QTest::mouseClick(w->bt_list(4), Qt::LeftButton);  // type "M" again, from its workbook
    EXPECT_EQ(w->pole_zam()->toPlainText(), one);
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(cen_zew, import_shows_progress_and_switches_the_list_again) {
    screen_env env;
    env.dir.write("src/ceny.txt", "x");
    env.set("cen_src1", (env.dir.path() / "src").string());
    env.set("cen_plk1", "ceny.txt");
    std::vector<int> imported;
    cen_zew* screen = nullptr;
    env.hooks.import_list = [&](shell::context& c, int n) {
        imported.push_back(n);
        EXPECT_TRUE(screen->lab_postep()->isVisible());
        c.note->progress("Pozycji: 1000");
        EXPECT_EQ(screen->lab_postep()->text(), QStringLiteral("Pozycji: 1000"));
        c.note->message("Gotowe...", "Pozycji zaktualizowanych: 1", msg_icon::none, msg_buttons::ok,
                        4000);
        // The import may reopen the list table: the grid reads none of it
        // now, and goes on showing the rows it held.
        EXPECT_EQ(screen->model()->rowCount(), 2);
        auto t = c.areas.at("CEN_ZEW");
        EXPECT_TRUE(t && t->append({{"KOD_PROD", std::string("M-0")}, {"CENA_D", 1.0}}));
        EXPECT_EQ(screen->model()->rowCount(), 2);
        return true;
    };
    auto w = env.open();
    screen = w.get();
    EXPECT_FALSE(w->bt_import()->isEnabled());  // no update in "import"
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    ASSERT_TRUE(w->bt_import()->isEnabled());
    EXPECT_FALSE(painted(w->bt_import(), cen_zew::green()));
    QTest::mouseClick(w->bt_import(), Qt::LeftButton);
    EXPECT_EQ(imported, std::vector<int>{1});
    EXPECT_FALSE(w->lab_postep()->isVisible());
    // Messages still reach the run's notifier, and it is the run's again.
    EXPECT_EQ(env.note.message_texts(), std::vector<std::string>{"Pozycji zaktualizowanych: 1"});
    EXPECT_EQ(env.ctx.note, &env.note);
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(current_code(*w), "M-0");
    EXPECT_EQ(w->pole_num(), 1);
}

TEST(cen_zew, import_asks_first_and_a_no_writes_nothing) {
    screen_env env;
    env.dir.write("src/ceny.txt", "M-9;Nowy;1,00\n");
    env.set("cen_src1", (env.dir.path() / "src").string());
    env.set("cen_plk1", "ceny.txt");
    auto w = env.open();
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    env.note.answer(msg_answer::no);
    QTest::mouseClick(w->bt_import(), Qt::LeftButton);
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].text, "Czy rzeczywiście chcesz zaktualizować cennik?");
    EXPECT_EQ(w->model()->rowCount(), 2);
}

TEST(cen_zew, screenshots_of_two_lists) {
    screen_env env;
    env.dir.write("import/20120705081500_INFO.DBF", "x");
    auto w = env.open();
    w->resize(1100, 650);
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/cen_zew_list0.png")));
    QTest::mouseClick(w->bt_list(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/cen_zew_list1_type_m.png")));
}

}  // namespace
}  // namespace orb::pricelist::ui
