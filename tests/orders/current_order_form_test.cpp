// One opening of the current-order form: editing "Ilość", zeroing,
// registration with its numbering, sending (not yet possible) and closing.
#include "orders/current_order_form.h"

#include <gtest/gtest.h>

#include "formats/xls_read.h"
#include "orders/current_order.h"
#include "support/order_folder.h"

namespace orb::orders {
namespace {

using test::num;
using test::txt;
using test::when;

struct form_fixture : ::testing::Test {
    test::order_folder f;
    void SetUp() override {
        f.show_basic_list();
        ASSERT_TRUE(load_current_order(f.ctx, "X"));
    }
    void add(const std::string& code, double qty, double price) {
        new_line l;
        l.kod_prod = code;
        l.nazwa = "nazwa " + code;
        l.jedn_miary = "szt";
        l.cena = price;
        l.vat = 23;
        l.ilosc = qty;
        l.indeks = 100;
        ASSERT_TRUE(add_line(f.ctx, "X", l));
    }
    size_t sheet_rows() {
        auto s = formats::read_xls_first_sheet(f.file("X"), 9);
        return s ? s->rows.size() : 0;
    }
};

TEST_F(form_fixture, registration_writes_header_and_every_line) {
    add("A", 2, 10.5);
    add("", 3, 1);  // a line without a product code is registered too
    add("B", 1, 0.333);
    f.clock.set({2012, 7, 3, 14, 5, 6});
    current_order_form form(f.ctx, "X", 123456);
    EXPECT_TRUE(form.can_register());
    EXPECT_FALSE(form.can_send());
    ASSERT_TRUE(form.register_order());
    EXPECT_FALSE(form.can_register());
    EXPECT_TRUE(form.can_send());
    EXPECT_EQ(form.registered_number(), 1);  // an empty archive
    EXPECT_EQ(form.registered_lines(), 3);

    const auto heads = f.rows("ZAM_ARCH");
    ASSERT_EQ(heads.size(), 1u);
    const date_time moment{2012, 7, 3, 14, 5, 6};
    EXPECT_EQ(when(heads[0], "DATA"), (date_time{2012, 7, 3}));
    EXPECT_EQ(num(heads[0], "NUM_EWID"), 1);
    EXPECT_EQ(when(heads[0], "TIME_REJ"), moment);
    EXPECT_EQ(num(heads[0], "WARTOSC"), 24.33);  // 21 + 3 + 0.33
    EXPECT_EQ(num(heads[0], "DOSTAWCA"), 123456);
    EXPECT_EQ(txt(heads[0], "FORMAT"), "X");
    EXPECT_TRUE(when(heads[0], "TIME_WYS").empty());
    EXPECT_EQ(txt(heads[0], "RODZ_WYS"), "");

    const auto lines = f.rows("ZAM_PART", 1);
    ASSERT_EQ(lines.size(), 3u);
    const char* codes[] = {"A", "", "B"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(num(lines[i], "LICZ_PORZ"), i + 1);
        EXPECT_EQ(txt(lines[i], "KOD_PROD"), codes[i]);
        EXPECT_EQ(when(lines[i], "DATA"), (date_time{2012, 7, 3}));
        EXPECT_EQ(when(lines[i], "TIME_REJ"), moment);
        EXPECT_EQ(num(lines[i], "NUM_EWID"), 1);
        EXPECT_EQ(txt(lines[i], "PRIOR"), "S");
        EXPECT_EQ(num(lines[i], "INDEKS"), 100);
        EXPECT_EQ(num(lines[i], "ILOSC_POT"), 0);
        EXPECT_TRUE(when(lines[i], "TIME_POT").empty());
    }
    EXPECT_EQ(num(lines[2], "CENA"), 0.33);

    // Until closing the lines stay; closing empties ZM and the workbook.
    EXPECT_EQ(form.lines().size(), 3u);
    form.close();
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_EQ(sheet_rows(), 1u);
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    // The marks belong to one opening.
    current_order_form again(f.ctx, "X", 123456);
    EXPECT_TRUE(again.can_register());
    EXPECT_FALSE(again.can_send());
}

TEST_F(form_fixture, an_edited_zero_is_registered_before_closing) {
    add("A", 2, 10);
    add("B", 5, 1);
    current_order_form form(f.ctx, "X", 1);
    const auto lines = form.lines();
    f.clock.set({2012, 7, 2, 10, 0, 0});
    ASSERT_TRUE(form.set_quantity(lines[1].recno, 0));
    EXPECT_EQ(form.lines().size(), 2u);  // stays until closing
    EXPECT_EQ(form.lines()[1].time_rej, (date_time{2012, 7, 2, 10, 0, 0}));
    EXPECT_EQ(form.totals().quantity, 2);
    EXPECT_EQ(form.totals().value, 20);
    ASSERT_TRUE(form.register_order());
    const auto parts = f.rows("ZAM_PART", 1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(num(parts[1], "ILOSC"), 0);
    EXPECT_EQ(num(f.rows("ZAM_ARCH")[0], "WARTOSC"), 20);
}

TEST_F(form_fixture, an_edited_zero_is_gone_after_closing) {
    add("A", 2, 10);
    add("B", 5, 1);
    {
        current_order_form form(f.ctx, "X", 1);
        ASSERT_TRUE(form.set_quantity(form.lines()[0].recno, 0));
        ASSERT_TRUE(form.set_quantity(form.lines()[1].recno, 7.25));
        form.close();
    }
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "B");
    EXPECT_EQ(lines[0].ilosc, 7.25);
    EXPECT_TRUE(f.rows("ZAM_ARCH").empty());
}

TEST_F(form_fixture, editing_refuses_what_is_not_a_line) {
    add("A", 2, 10);
    current_order_form form(f.ctx, "X", 1);
    const int64_t recno = form.lines()[0].recno;
    EXPECT_FALSE(form.set_quantity(recno + 5, 1));
    EXPECT_FALSE(form.set_quantity(recno, 1e12));  // does not fit N 12,2
    EXPECT_EQ(form.lines()[0].ilosc, 2);
    ASSERT_TRUE(form.set_quantity(recno, 0));
    form.close();
    EXPECT_FALSE(form.set_quantity(recno, 3));  // removed at closing
}

TEST_F(form_fixture, zeroing_asks_first) {
    add("A", 2, 10);
    add("B", 1, 10);
    current_order_form form(f.ctx, "X", 1);
    f.note.answer(msg_answer::no);
    EXPECT_FALSE(form.zero());
    EXPECT_EQ(form.lines().size(), 2u);
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Tak?!");
    EXPECT_EQ(f.note.messages()[0].text, "Czy rzeczywiście chcesz wyzerować bieżące zamówienie?");
    EXPECT_EQ(f.note.messages()[0].buttons, msg_buttons::yes_no);

    f.note.answer(msg_answer::yes);
    EXPECT_TRUE(form.zero());
    EXPECT_TRUE(form.lines().empty());
    EXPECT_FALSE(form.can_zero());
    EXPECT_FALSE(form.can_print());
    EXPECT_EQ(form.totals().count, 0);
    form.close();
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_EQ(sheet_rows(), 1u);
}

TEST_F(form_fixture, nothing_to_register) {
    current_order_form empty(f.ctx, "X", 1);
    EXPECT_FALSE(empty.register_order());
    add("", 3, 1);  // lines, but none with a product code
    current_order_form form(f.ctx, "X", 1);
    EXPECT_FALSE(form.register_order());
    EXPECT_TRUE(form.can_register());
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 2u);
    for (const auto& m : msgs) {
        EXPECT_EQ(m.title, "Nic z tego...");
        EXPECT_EQ(m.text, "A co właściwie chciałbyś zarejestrować?!");
        EXPECT_EQ(m.timeout_ms, 4000);
    }
    EXPECT_TRUE(f.rows("ZAM_ARCH").empty());
    EXPECT_TRUE(f.rows("ZAM_PART").empty());
}

// The fixture's folder has no customer profile, so the upload cannot be made.
TEST_F(form_fixture, a_send_that_fails_leaves_the_order_unsent_and_empties_the_working_set) {
    add("A", 2, 10);
    current_order_form form(f.ctx, "X", 1);
    ASSERT_TRUE(form.register_order());
    EXPECT_FALSE(form.send());
    EXPECT_TRUE(form.closed());
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 1u) << msgs.back().title << " | " << msgs.back().text;
    EXPECT_EQ(msgs[0].title, "Transfer nieudany...");
    EXPECT_TRUE(when(f.rows("ZAM_ARCH")[0], "TIME_WYS").empty());
    EXPECT_EQ(txt(f.rows("ZAM_ARCH")[0], "RODZ_WYS"), "");
    // The working set is emptied all the same.
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_EQ(sheet_rows(), 1u);
}

struct numbering_case {
    const char* what;
    std::vector<std::pair<int, bool>> orders;  // NUM_EWID, deleted
    int expected;
};

TEST(order_numbering, count_with_deleted_records_or_last_number_plus_one) {
    const numbering_case cases[] = {
        {"empty archive", {}, 1},
        {"numbered in turn", {{1, false}, {2, false}}, 3},
        {"the newest orders deleted", {{1, false}, {2, true}, {3, true}}, 4},
        {"every order deleted", {{1, true}, {2, true}}, 3},
        {"a last number above the count", {{7, false}, {40, false}}, 41},
        {"a deleted high number still counts as a record only", {{1, false}, {90, true}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::order_folder f;
        {
            auto t = f.db().open("ZAM_ARCH", store::access::shared);
            ASSERT_TRUE(t);
            int day = 1;
            for (auto [number, deleted] : c.orders) {
                const date_time d{2012, 5, day++, 0, 0, 0};
                ASSERT_TRUE(t->append({{"DATA", d},
                                       {"NUM_EWID", double(number)},
                                       {"TIME_REJ", date_time{d.year, d.month, d.day, 8, 0, 0}}}));
                if (deleted) {
                    ASSERT_TRUE(t->remove());
                }
            }
        }
        EXPECT_EQ(next_order_number(f.ctx), c.expected);
    }
}

TEST_F(form_fixture, numbers_grow_from_one_registration_to_the_next) {
    for (int i = 1; i <= 3; ++i) {
        add("A", i, 1);
        f.clock.advance_seconds(1);
        current_order_form form(f.ctx, "X", 1);
        ASSERT_TRUE(form.register_order());
        EXPECT_EQ(form.registered_number(), i);
        form.close();
    }
    // The price-list screen's work area is still current and open.
    EXPECT_EQ(f.ctx.areas.alias_of(f.ctx.areas.current_area()), "CEN_ZEW");
}

}  // namespace
}  // namespace orb::orders
