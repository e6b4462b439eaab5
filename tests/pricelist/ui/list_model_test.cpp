// The grid model over the list table's cursor: a small list held whole, a
// large one read in windows (never whole, never counted), jumps, the ends of
// the row space, the found item's row, the cursor left where it was, and the
// row colours of the basic list.
#include "pricelist/ui/list_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

#include "pricelist/screen/search.h"
#include "store/access.h"
#include "support/price_folder.h"

namespace orb::pricelist::ui {
namespace {

std::string code_of(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "K%05d", i);
    return b;
}

struct model_env : test::price_folder {
    store::table* t = nullptr;
    store::table* zmm = nullptr;

    // n items "K00000".. in CENY_XX, appended in reverse code order so that
    // record order and code order differ.
    explicit model_env(int n) {
        std::vector<store::record> rows;
        for (int i = n - 1; i >= 0; --i)
            rows.push_back({{"KOD_PROD", code_of(i)},
                            {"NAZWA", "Towar " + std::to_string(i)},
                            {"CENA", static_cast<double>(i)}});
        add("CENY_XX", rows);
        add("ZAMIEN", {{{"KOD_PROD", code_of(1)}, {"KOD_PROD_Z", code_of(2)}},
                       {{"KOD_PROD", code_of(3)}, {"KOD_PROD_Z", code_of(1)}}});
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "ZAMIEN", "S", "ZMM"));
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "CENY_XX", "S", "CEN_ZEW"));
        t = ctx.areas.at("CEN_ZEW");
        zmm = ctx.areas.at("ZMM");
        t->set_order(1);
        t->go_top();
    }
};

list_model::options small_windows() {
    list_model::options o;
    o.window = 32;
    o.small_list = 64;
    o.kept_windows = 4;
    return o;
}

// Small windows in a row space of at most `most` rows.
list_model::options capped_windows(int most) {
    list_model::options o = small_windows();
    o.most_rows = most;
    return o;
}

std::string cell(const list_model& m, int row, int col = 0) {
    return m.data(m.index(row, col)).toString().toStdString();
}

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(list_model, small_list_is_held_whole) {
    model_env env(10);
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    EXPECT_FALSE(m.is_virtual());
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_EQ(m.columnCount(), 11);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Oznaczenie");
    EXPECT_EQ(m.headerData(10, Qt::Horizontal).toString(), "Indeks");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cell(m, i), code_of(i));
    EXPECT_EQ(cell(m, 3, 7), "3.00");  // CENA (three decimals kept) shown as a price, with two
    EXPECT_EQ(m.data(m.index(3, 7), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(m.rows_read(), 10);
    EXPECT_EQ(m.data(m.index(10, 0)), QVariant());
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(list_model, large_list_is_read_in_windows) {
    const int n = 3000;
    model_env env(n);
    env.t->skip(5);
    const int64_t current = env.t->recno();
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    ASSERT_TRUE(m.is_virtual());
    EXPECT_EQ(m.rowCount(), n);  // the record numbers span the list exactly
    EXPECT_LE(m.rows_read(), 65);

    // Scrolling down page by page continues the window.
    for (int r = 0; r < 200; ++r) ASSERT_EQ(cell(m, r), code_of(r)) << r;
    EXPECT_LE(m.rows_read(), 65 + 200);

    // A jump to the middle reads one window around it, in code order.
    const int64_t before = m.rows_read();
    const std::string mid = cell(m, 1500);
    ASSERT_FALSE(mid.empty());
    EXPECT_LE(m.rows_read() - before, 3 * 32 + 2);
    const int k = std::stoi(mid.substr(1));
    EXPECT_GT(k, 200);
    EXPECT_LT(k, n - 200);
    EXPECT_EQ(cell(m, 1501), code_of(k + 1));
    EXPECT_EQ(cell(m, 1499), code_of(k - 1));

    // The last row is the last item; the first row the first one.
    EXPECT_EQ(cell(m, n - 1), code_of(n - 1));
    EXPECT_EQ(cell(m, n - 2), code_of(n - 2));
    EXPECT_EQ(cell(m, 0), code_of(0));

    EXPECT_LT(m.rows_read(), n / 3) << "never the whole list";
    EXPECT_LE(m.held_rows(), 4 * 32 * 4);
    EXPECT_EQ(env.t->recno(), current) << "the screen's record stays current";
}

TEST(list_model, found_item_gets_its_row) {
    const int n = 3000;
    model_env env(n);
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    for (int want : {0, 7, 1234, 2990, n - 1}) {
        SCOPED_TRACE(want);
        ASSERT_EQ(incremental_search(*env.t, code_of(want)).found, search_found::by_code);
        const int64_t rec = env.t->recno();
        const int row = m.show_current();
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(m, row), code_of(want));
        EXPECT_EQ(m.recno_at(row), rec);
        EXPECT_EQ(env.t->recno(), rec);
        if (want + 1 < n) {
            EXPECT_EQ(cell(m, row + 1), code_of(want + 1));
        }
        if (want > 0) {
            EXPECT_EQ(cell(m, row - 1), code_of(want - 1));
        }
    }
}

// A list of 3,000 items in a row space of at most 400 rows.
struct capped_list {
    static constexpr int n = 3000;
    model_env env{n};
    list_model::options o = capped_windows(400);
    list_model m{o, nullptr};
    capped_list() { m.bind(env.t, find_list_type("X"), "PLN", env.zmm); }
};

// A list with more records than the row space may hold: the rows are capped,
// the view keeps no more rows than that, and the ends, jumps, scrolling and
// found items still show the right records.
TEST(list_model, row_space_of_a_list_past_the_cap) {
    capped_list c;
    const int n = capped_list::n;
    model_env& env = c.env;
    list_model& m = c.m;
    const list_model::options& o = c.o;
    ASSERT_TRUE(m.is_virtual());
    EXPECT_EQ(m.rowCount(), 400);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&m);
    EXPECT_EQ(view.verticalHeader()->count(), 400);

    EXPECT_EQ(cell(m, 0), code_of(0));
    EXPECT_EQ(cell(m, 399), code_of(n - 1));
    EXPECT_EQ(cell(m, 398), code_of(n - 2));
    for (int r = 0; r < 100; ++r) ASSERT_EQ(cell(m, r), code_of(r)) << r;

    const std::string mid = cell(m, 200);
    ASSERT_FALSE(mid.empty());
    const int k = std::stoi(mid.substr(1));
    EXPECT_GT(k, 100);
    EXPECT_LT(k, n - 100);
    EXPECT_EQ(cell(m, 201), code_of(k + 1));
    EXPECT_EQ(cell(m, 199), code_of(k - 1));

    for (int want : {5, 1500, n - 3}) {
        SCOPED_TRACE(want);
        ASSERT_EQ(incremental_search(*env.t, code_of(want)).found, search_found::by_code);
        const int row = m.show_current();
        ASSERT_GE(row, 0);
        ASSERT_LT(row, m.rowCount());
        EXPECT_EQ(cell(m, row), code_of(want));
        EXPECT_EQ(cell(m, row + 1), code_of(want + 1));
    }
    settle();
    EXPECT_LE(m.rowCount(), 400 + 2 * o.window) << "corrections stay near the cap";
}

// Scrolling row by row through a list past the cap, down from the top and
// up from a jump into the middle, keeps the order and always arrives at the
// list's ends: the last row shows the last record, row 0 the first.
TEST(list_model, scrolling_past_the_cap_reaches_the_ends) {
    capped_list c;
    list_model& m = c.m;
    ASSERT_TRUE(m.is_virtual());
    std::string previous;
    for (int r = 0; r < m.rowCount(); ++r) {
        const std::string c = cell(m, r);
        ASSERT_FALSE(c.empty()) << r;
        ASSERT_LT(previous, c) << r;
        previous = c;
    }
    EXPECT_EQ(cell(m, m.rowCount() - 1), code_of(capped_list::n - 1));

    m.refresh();
    const int middle = m.rowCount() / 2;
    previous = cell(m, middle);
    ASSERT_FALSE(previous.empty());
    for (int r = middle - 1; r >= 0; --r) {
        const std::string c = cell(m, r);
        ASSERT_FALSE(c.empty()) << r;
        ASSERT_GT(previous, c) << r;
        previous = c;
    }
    EXPECT_EQ(cell(m, 0), code_of(0));
}

TEST(list_model, click_moves_the_cursor_to_the_row) {
    model_env env(500);
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    // Near the top rows are exact; further down a row shows the record its
    // place in the row space leads to, and a click goes to that record.
    ASSERT_TRUE(m.go_row(10));
    EXPECT_EQ(env.t->text("KOD_PROD").substr(0, 6), code_of(10));
    for (int row : {40, 250, 499}) {
        SCOPED_TRACE(row);
        const std::string shown = cell(m, row);
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(m.go_row(row));
        EXPECT_EQ(env.t->text("KOD_PROD").substr(0, 6), shown);
    }
    EXPECT_EQ(cell(m, 499), code_of(499));
    EXPECT_FALSE(m.go_row(-1));
    EXPECT_FALSE(m.go_row(m.rowCount()));
}

TEST(list_model, row_space_follows_deleted_records) {
    // Record numbers span 2000 records, but records 2..1501 (codes 1998
    // down to 499) are deleted: the row space shrinks once a read meets the
    // true end.
    const int n = 2000;
    model_env env(n);
    env.t->set_order(0);
    env.t->go_top();
    env.t->skip(1);
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(env.t->remove());
        env.t->skip(1);
    }
    env.t->set_order(1);
    env.t->go_top();
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    ASSERT_TRUE(m.is_virtual());
    EXPECT_EQ(m.rowCount(), n);
    // Walk down as a view scrolling would, until the rows run out.
    int r = 0;
    for (; r < m.rowCount(); ++r) {
        if (cell(m, r).empty()) break;
        settle();
    }
    settle();
    EXPECT_EQ(m.rowCount(), 500);
    EXPECT_EQ(cell(m, 0), code_of(0));
    EXPECT_EQ(cell(m, 498), code_of(498));
    EXPECT_EQ(cell(m, 499), code_of(1999));
    EXPECT_EQ(cell(m, 500), "");
}

TEST(list_model, basic_list_rows_with_substitutes_are_yellow) {
    model_env env(6);
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QColor want =
            i == 1 || i == 3 ? list_model::substitute_colour() : list_model::plain_colour();
        EXPECT_EQ(m.data(m.index(i, 2), Qt::BackgroundRole).value<QColor>(), want);
    }
    EXPECT_EQ(list_model::substitute_colour(), QColor(Qt::yellow));
    // The substitutes table keeps its own position.
    EXPECT_EQ(env.zmm->order(), 0);

    // Another list type has no row colours.
    list_model other(small_windows(), nullptr);
    other.bind(env.t, find_list_type("N"), "PLN", env.zmm);
    EXPECT_EQ(other.data(other.index(1, 0), Qt::BackgroundRole), QVariant());
}

// The rows placed around a found item, before it and after it, are coloured
// by the pairs there are at that search: pairs another copy adds or deletes
// show at the next one. The colours come with the rows when ZAMIEN is in the
// list's database and from ZAMIEN itself when it is open from another.
TEST(list_model, found_item_rows_show_the_pairs_of_the_moment) {
    for (bool same_database : {true, false}) {
        SCOPED_TRACE(same_database ? "same database" : "another database");
        model_env env(3000);
        null_error_sink sink;
        auto elsewhere = store::database::open_container(env.ctx.sys_dir, "CEN",
                                                         store::access::shared, false, sink);
        ASSERT_NE(elsewhere, nullptr);
        auto their_zamien = elsewhere->open("ZAMIEN", store::access::shared);
        ASSERT_NE(their_zamien, nullptr);
        store::table* zamien = same_database ? env.zmm : their_zamien.get();
        list_model m(small_windows(), nullptr);
        m.bind(env.t, find_list_type("X"), "PLN", zamien);
        ASSERT_TRUE(m.is_virtual());
        auto colours = [&](const std::string& code) {
            EXPECT_EQ(incremental_search(*env.t, code).found, search_found::by_code);
            const int row = m.show_current();
            std::string out;
            for (int d = -2; d <= 2; ++d)
                out += m.data(m.index(row + d, 2), Qt::BackgroundRole).value<QColor>() ==
                               list_model::substitute_colour()
                           ? 'Z'
                           : '.';
            return out;
        };
        EXPECT_EQ(colours(code_of(1500)), ".....");
        EXPECT_EQ(colours(code_of(2)), ".Z.Z.");  // K00001 and K00003 have pairs
        env.add("ZAMIEN", {{{"KOD_PROD", code_of(1499)}, {"KOD_PROD_Z", code_of(7)}},
                           {{"KOD_PROD", code_of(1502)}, {"KOD_PROD_Z", code_of(7)}}});
        EXPECT_EQ(colours(code_of(1500)), ".Z..Z");
        {
            auto z = env.db().open("ZAMIEN", store::access::shared);
            ASSERT_TRUE(z && z->set_order(1) && z->seek(code_of(1499)));
            ASSERT_TRUE(z->remove());
        }
        EXPECT_EQ(colours(code_of(1500)), "....Z");
        EXPECT_EQ(zamien->order(), 0);
        m.clear();
    }
}

TEST(list_model, foreign_currency_column_and_empty_grid) {
    model_env env(3);
    ASSERT_TRUE(store::open_dbc(env.ctx, "CEN", "CENY_DB", "S", "CEN_ZEW"));
    env.add("CENY_DB", {{{"KOD_PROD", "D1"}, {"CENA_D", 5.0}}});
    store::table* db = env.ctx.areas.at("CEN_ZEW");
    db->set_order(1);
    list_model m(small_windows(), nullptr);
    m.bind(db, find_list_type("D"), "EUR", nullptr);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(cell(m, 0, 8), "EUR");
    EXPECT_EQ(m.headerData(8, Qt::Horizontal).toString(), "Wal.");
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 0);
    EXPECT_EQ(m.show_current(), -1);
}

TEST(list_model, view_reads_only_what_it_shows) {
    const int n = 5000;
    model_env env(n);
    list_model m(small_windows(), nullptr);
    m.bind(env.t, find_list_type("X"), "PLN", env.zmm);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setModel(&m);
    view.resize(600, 400);
    view.show();
    settle();
    EXPECT_EQ(view.model()->rowCount(), n);
    EXPECT_LT(m.rows_read(), 200);

    view.scrollToBottom();
    settle();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    settle();
    view.scrollToTop();
    settle();
    EXPECT_LT(m.rows_read(), 1000) << "three screens, not the list";
    EXPECT_EQ(cell(m, 0), code_of(0));
    EXPECT_EQ(cell(m, m.rowCount() - 1), code_of(n - 1));
}

}  // namespace
}  // namespace orb::pricelist::ui
