// Shared set-up of the order window tests: the order data folder with the
// basic list on display and ZM loaded, helpers that add current-order lines
// and archive orders through the table engine, and a picture of a form saved
// into the build folder's screenshots folder (support/screenshot.h).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "orders/current_order.h"
#include "store/access.h"
#include "support/order_folder.h"
#include "support/screenshot.h"

namespace orb::test {

struct forms_folder : order_folder {
    forms_folder() {
        show_basic_list();
        EXPECT_TRUE(orders::load_current_order(ctx, "X"));
    }

    void line(const std::string& code, double qty, double price, const std::string& unit = "szt") {
        orders::new_line l;
        l.kod_prod = code;
        l.nazwa = "Część " + code;
        l.jedn_miary = unit;
        l.cena = price;
        l.vat = 23;
        l.ilosc = qty;
        l.indeks = 500;
        ASSERT_TRUE(orders::add_line(ctx, "X", l));
    }

    void archive_order(date_time d, int number, date_time m, double value, date_time sent = {}) {
        auto t = db().open("ZAM_ARCH", store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append({{"DATA", d},
                               {"NUM_EWID", double(number)},
                               {"TIME_REJ", m},
                               {"WARTOSC", value},
                               {"FORMAT", std::string("X")},
                               {"DOSTAWCA", 77.0},
                               {"TIME_WYS", sent},
                               {"RODZ_WYS", std::string(sent.empty() ? "" : "A")}}));
    }
    void archive_line(date_time d, int number, date_time m, int lp, const std::string& code,
                      double qty, double price, double confirmed = 0, date_time when = {}) {
        add("ZAM_PART", {{{"DATA", d},
                          {"NUM_EWID", double(number)},
                          {"TIME_REJ", m},
                          {"LICZ_PORZ", double(lp)},
                          {"KOD_PROD", code},
                          {"NAZWA", "Część " + code},
                          {"JEDN_MIARY", std::string("kpl")},
                          {"ILOSC", qty},
                          {"CENA", price},
                          {"VAT", 23.0},
                          {"ILOSC_POT", confirmed},
                          {"TIME_POT", when},
                          {"PRIOR", std::string("S")},
                          {"INDEKS", 900.0}}});
    }
};

inline void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline void shoot(QWidget* w, const char* name) {
    screenshot(w, name);
}

}  // namespace orb::test

namespace orb::orders::ui {
// The colours the tests expect, written out so a changed colour is caught.
inline QColor test_grey() {
    return QColor(192, 192, 192);
}
inline QColor test_yellow() {
    return QColor(255, 255, 128);
}
inline QColor test_green() {
    return QColor(128, 255, 128);
}
}  // namespace orb::orders::ui
