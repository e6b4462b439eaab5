// The work table ZM and its workbook: adding lines, the clean-up of zero
// quantities, reading back what we wrote and what other programs wrote, and
// an unreadable workbook kept aside.
#include "orders/current_order.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/error_sink.h"
#include "formats/xls_read.h"
#include "formats/xls_write.h"
#include "support/order_folder.h"

namespace orb::orders {
namespace {

namespace fs = std::filesystem;
using formats::xls_cell;

new_line item(const std::string& code, double qty, double price = 10) {
    new_line l;
    l.indeks = 12345678;
    l.kod_prod = code;
    l.nazwa = "Łożysko koła " + code;
    l.jedn_miary = "szt.";
    l.cena = price;
    l.vat = 23;
    l.ilosc = qty;
    return l;
}

TEST(current_order, adding_writes_the_workbook_and_reads_back_equal) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    ASSERT_TRUE(add_line(f.ctx, "X", item("AB-12", 2.5, 1234.56)));
    f.clock.advance_seconds(65);
    new_line odd = item("ŻÓŁW-ĄĘ", 9999.99, 0.01);
    odd.jedn_miary = "kpl";
    odd.indeks = 0;
    ASSERT_TRUE(add_line(f.ctx, "X", odd));
    const auto before = current_lines(f.ctx);
    ASSERT_EQ(before.size(), 2u);

    // A list switch builds ZM afresh from the file.
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto after = current_lines(f.ctx);
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].kod_prod, before[i].kod_prod);
        EXPECT_EQ(after[i].nazwa, before[i].nazwa);
        EXPECT_EQ(after[i].jedn_miary, before[i].jedn_miary);
        EXPECT_EQ(after[i].cena, before[i].cena);
        EXPECT_EQ(after[i].vat, before[i].vat);
        EXPECT_EQ(after[i].ilosc, before[i].ilosc);
        EXPECT_EQ(after[i].time_rej, before[i].time_rej);
        EXPECT_EQ(after[i].prior, "S");
        EXPECT_EQ(after[i].indeks, before[i].indeks);
    }
    EXPECT_EQ(after[0].time_rej, (date_time{2012, 7, 2, 9, 0, 0}));
    EXPECT_EQ(after[1].time_rej, (date_time{2012, 7, 2, 9, 1, 5}));

    // The file itself: the header row with the field names, then the lines.
    auto sheet = formats::read_xls_first_sheet(f.file("X"), 20);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rows.size(), 3u);
    std::vector<std::string> names;
    for (auto& c : sheet->rows[0]) names.push_back(c.text_value);
    EXPECT_EQ(names, (std::vector<std::string>{"kod_prod", "nazwa", "jedn_miary", "cena", "vat",
                                               "ilosc", "time_rej", "prior", "indeks"}));
    EXPECT_EQ(sheet->rows[1][0].text_value, "AB-12");
    EXPECT_EQ(sheet->rows[1][5].number_value, 2.5);
    EXPECT_EQ(sheet->rows[2][6].text_value, "2012.07.02 09:01:05");
    EXPECT_TRUE(f.errors.reports.empty());
}

TEST(current_order, what_the_order_file_cannot_carry_is_refused_when_entered) {
    // The order file sends quantities as 10 digits and prices as 12 digits of
    // thousandths; the current order keeps both with 2 decimals.
    struct limit_case {
        double qty, price;
        bool added;
        const char* message;
    };
    const limit_case cases[] = {
        {9999999.99, 10, true, ""},
        {9999999.994, 10, true, ""},  // kept as 9999999.99
        {9999999.995, 10, false,
         "Ilość 10000000.00 nie zmieści się w pliku zamówienia: najwyżej 9999999.99."},
        {12000000, 10, false,
         "Ilość 12000000.00 nie zmieści się w pliku zamówienia: najwyżej 9999999.99."},
        {1, 999999999.99, true, ""},
        {1, 1000000000, false,
         "Cena 1000000000.00 nie zmieści się w pliku zamówienia: najwyżej 999999999.99."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty);
        test::order_folder f;
        ASSERT_TRUE(load_current_order(f.ctx, "X"));
        EXPECT_EQ(add_line(f.ctx, "X", item("A", c.qty, c.price)), c.added);
        EXPECT_EQ(current_lines(f.ctx).size(), c.added ? 1u : 0u);
        if (c.added) {
            EXPECT_TRUE(f.note.messages().empty());
        } else {
            ASSERT_EQ(f.note.messages().size(), 1u);
            EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
            EXPECT_EQ(f.note.messages()[0].text, c.message);
        }
    }
}

TEST(current_order, a_line_past_what_the_workbook_holds_is_refused_with_the_limit) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    store::table* zm = zm_table(f.ctx);
    ASSERT_NE(zm, nullptr);
    for (size_t i = 1; i < max_order_lines; ++i)
        ASSERT_TRUE(zm->append({{"KOD_PROD", "K" + std::to_string(i)}, {"ILOSC", 1.0}}));
    ASSERT_TRUE(add_line(f.ctx, "X", item("LAST", 1)));  // line 65535 fills the sheet
    EXPECT_TRUE(f.note.messages().empty());
    EXPECT_FALSE(add_line(f.ctx, "X", item("ONE-MORE", 1)));
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    EXPECT_NE(f.note.messages()[0].text.find("65535 pozycji"), std::string::npos);
    EXPECT_NE(f.note.messages()[0].text.find("zam_akt_X.XLS"), std::string::npos);
    EXPECT_EQ(current_lines(f.ctx).size(), max_order_lines);
    auto sheet = formats::read_xls_first_sheet(f.file("X"), 9);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rows.size(), formats::xls_max_rows);
    EXPECT_TRUE(f.errors.reports.empty());
}

TEST(current_order, quantity_zero_leaves_no_line_but_rewrites_the_file) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "P"));
    ASSERT_FALSE(fs::exists(f.file("P")));
    ASSERT_TRUE(add_line(f.ctx, "P", item("A", 0)));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    ASSERT_TRUE(fs::exists(f.file("P")));
    auto sheet = formats::read_xls_first_sheet(f.file("P"), 20);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rows.size(), 1u);  // the header row only

    ASSERT_TRUE(add_line(f.ctx, "P", item("B", 1)));
    ASSERT_TRUE(add_line(f.ctx, "P", item("C", 0)));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "B");
}

TEST(current_order, the_same_product_twice_gives_two_lines) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    ASSERT_TRUE(add_line(f.ctx, "X", item("A", 1)));
    f.clock.advance_seconds(30);
    ASSERT_TRUE(add_line(f.ctx, "X", item("A", 4)));
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ilosc, 1);
    EXPECT_EQ(lines[1].ilosc, 4);
    EXPECT_NE(lines[0].time_rej, lines[1].time_rej);
}

TEST(current_order, nothing_happens_without_the_work_table) {
    test::order_folder f;
    EXPECT_FALSE(add_line(f.ctx, "X", item("A", 1)));
    EXPECT_FALSE(save_current_order(f.ctx, "X"));
    EXPECT_FALSE(fs::exists(f.file("X")));
    EXPECT_TRUE(current_lines(f.ctx).empty());
}

TEST(current_order, each_type_keeps_its_own_working_set) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    ASSERT_TRUE(add_line(f.ctx, "X", item("BASIC", 1)));
    ASSERT_TRUE(load_current_order(f.ctx, "P"));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    ASSERT_TRUE(add_line(f.ctx, "P", item("OTHER", 2)));
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "BASIC");
}

TEST(current_order, work_table_leaves_the_current_area_alone) {
    test::order_folder f;
    f.show_basic_list();
    const int area = f.ctx.areas.current_area();
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    EXPECT_EQ(f.ctx.areas.current_area(), area);
    EXPECT_EQ(f.ctx.areas.alias_of(area), "CEN_ZEW");
    ASSERT_TRUE(load_current_order(f.ctx, "X"));  // again: the same area, nothing else closed
    EXPECT_TRUE(f.ctx.areas.used("CEN_ZEW"));
    EXPECT_TRUE(f.ctx.areas.used("ZM"));
}

xls_cell t(const std::string& s) {
    return {xls_cell::text, 0, s};
}
xls_cell n(double v) {
    return {xls_cell::number, v, ""};
}

// A workbook of another program's making: text in the quantity column, empty
// rows, extra and missing columns, values too large for their fields.
TEST(current_order, foreign_workbook_is_read_as_far_as_it_makes_sense) {
    test::order_folder f;
    formats::xls_sheet s;
    s.rows = {
        {t("KOD"), t("NAZWA"), t("JM"), t("CENA"), t("VAT"), t("ILOSC")},
        {t("A1"), t("pierwszy"), t("szt"), n(12.5), n(23), t(" 3,5 "), t("2012-06-28 14:03:05"),
         t("S"), n(111), t("extra"), n(7)},
        {t("A2"), t("tekst zamiast ilości"), t("szt"), n(1), n(23), t("dużo")},
        {},
        {xls_cell{}, xls_cell{}, xls_cell{}, xls_cell{}, xls_cell{}, xls_cell{}},
        {n(4711), t(std::string(80, 'x')), t("opakowanie"), n(1e15), n(8), n(2), n(41088.5)},
        {t("A4"), t("za duża ilość"), t("szt"), n(1), n(8), n(1e13)},
    };
    ASSERT_TRUE(formats::write_xls(f.file("X"), s));
    const std::string bytes = test::temp_dir::read(f.file("X"));
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kod_prod, "A1");
    EXPECT_EQ(lines[0].ilosc, 3.5);
    EXPECT_EQ(lines[0].cena, 12.5);
    EXPECT_EQ(lines[0].time_rej, (date_time{2012, 6, 28, 14, 3, 5}));
    EXPECT_EQ(lines[0].indeks, 111);
    EXPECT_EQ(lines[1].kod_prod, "4711");
    EXPECT_EQ(lines[1].nazwa, std::string(50, 'x'));
    EXPECT_EQ(lines[1].jedn_miary, "opakow");
    EXPECT_EQ(lines[1].cena, 0);  // does not fit N 12,2
    EXPECT_EQ(lines[1].ilosc, 2);
    EXPECT_EQ(lines[1].time_rej, (date_time{2012, 6, 28, 12, 0, 0}));  // a day number
    EXPECT_TRUE(f.errors.reports.empty());
    EXPECT_EQ(test::temp_dir::read(f.file("X")), bytes);  // reading never writes
}

struct fixture_case {
    const char* file;
    size_t lines;
};

// Workbooks written by other tools, in the 5.0 and the 97-2003 record format,
// read column by column into ZM; the files are left as they were.
TEST(current_order, workbooks_of_other_tools) {
    const fixture_case cases[] = {
        {"biff8_mtcars.xls", 6},            // 11 columns; column 6 holds 2.62, 2.875 ...
        {"biff5-label-records.xls", 0},     // 4 columns: no quantity at all
        {"biff5_text_and_numbers.xls", 0},  // 5 columns
        {"biff8_text_and_numbers.xls", 0},
        {"biff4_no_format_no_window2.xls", 0},  // a bare version 4 sheet, 4 columns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::order_folder f;
        const std::string bytes = test::temp_dir::read(test::fixture(std::string("xls/") + c.file));
        f.dir.write("zam_akt_U.XLS", bytes);
        ASSERT_TRUE(load_current_order(f.ctx, "U"));
        EXPECT_EQ(current_lines(f.ctx).size(), c.lines);
        EXPECT_TRUE(f.errors.reports.empty());
        EXPECT_EQ(test::temp_dir::read(f.file("U")), bytes);
    }
    test::order_folder f;
    f.dir.write("zam_akt_U.XLS", test::temp_dir::read(test::fixture("xls/biff8_mtcars.xls")));
    ASSERT_TRUE(load_current_order(f.ctx, "U"));
    const auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].kod_prod, "21");
    EXPECT_EQ(lines[0].ilosc, 2.62);
    EXPECT_EQ(lines[1].ilosc, 2.88);  // 2.875 rounded to the field's two decimals
    EXPECT_EQ(lines[2].kod_prod, "22.8");
}

// Workbooks edited in a spreadsheet program, in both record formats, with
// quantities (and a price) typed as formulas: every line with a quantity
// loads, and the next save keeps them all.
TEST(current_order, formula_quantities_load_every_line) {
    for (const char* file : {"order_formulas_biff5.xls", "order_formulas_biff8.xls"}) {
        SCOPED_TRACE(file);
        test::order_folder f;
        f.dir.write("zam_akt_X.XLS",
                    test::temp_dir::read(test::fixture(std::string("xls/") + file)));
        ASSERT_TRUE(load_current_order(f.ctx, "X"));
        auto lines = current_lines(f.ctx);
        ASSERT_EQ(lines.size(), 4u);  // AB-400's quantity computes to 0
        const struct {
            const char* code;
            const char* name;
            double cena, ilosc;
        } want[] = {{"AB-100", "Filtr oleju", 25.5, 6},
                    {"AB-200", "Klocki hamulcowe", 110, 2},
                    {"AB-300", "Pasek rozrządu", 12, 8},
                    {"AB-500", "Świeca", 8, 2.5}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].kod_prod, want[i].code);
            EXPECT_EQ(lines[i].nazwa, want[i].name);
            EXPECT_EQ(lines[i].cena, want[i].cena);
            EXPECT_EQ(lines[i].ilosc, want[i].ilosc);
            EXPECT_EQ(lines[i].vat, 23);
        }
        EXPECT_EQ(lines[0].time_rej, (date_time{2012, 6, 28, 10, 0, 0}));
        EXPECT_EQ(lines[3].indeks, 10000005);
        EXPECT_TRUE(f.errors.reports.empty());

        ASSERT_TRUE(add_line(f.ctx, "X", item("NEW", 1)));
        ASSERT_TRUE(load_current_order(f.ctx, "X"));
        lines = current_lines(f.ctx);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[2].kod_prod, "AB-300");
        EXPECT_EQ(lines[2].ilosc, 8);
        EXPECT_EQ(lines[4].kod_prod, "NEW");
    }
}

// A line typed in the sheet's last row, after 65,534 empty ones: it loads,
// and the next save writes it as the only line.
TEST(current_order, a_line_in_the_last_row_of_the_sheet) {
    test::order_folder f;
    formats::xls_sheet s;
    s.rows.resize(65536, std::vector<xls_cell>(9));
    s.rows[0] = {t("kod_prod"), t("nazwa"), t("jedn_miary"), t("cena"), t("vat"), t("ilosc")};
    s.rows[65535][0] = t("OSTATNI");
    s.rows[65535][5] = n(3);
    ASSERT_TRUE(formats::write_xls(f.file("X"), s));
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    auto lines = current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "OSTATNI");
    EXPECT_EQ(lines[0].ilosc, 3);
    ASSERT_TRUE(save_current_order(f.ctx, "X"));
    auto back = formats::read_xls_first_sheet(f.file("X"), 9);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rows.size(), 2u);
    EXPECT_EQ(back->rows[1][0].text_value, "OSTATNI");
}

TEST(current_order, header_only_sheet_is_an_empty_working_set) {
    test::order_folder f;
    formats::xls_sheet s;
    s.rows = {{t("kod_prod"), t("nazwa"), t("jedn_miary"), t("cena"), t("vat"), t("ilosc"),
               t("time_rej"), t("prior"), t("indeks")}};
    ASSERT_TRUE(formats::write_xls(f.file("X"), s));
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    EXPECT_TRUE(current_lines(f.ctx).empty());
    EXPECT_TRUE(f.errors.reports.empty());
}

// A file that is not a workbook: reported, the working set empty, and the
// file renamed aside with its bytes intact, so the next write cannot lose it.
TEST(current_order, unreadable_workbook_is_reported_and_kept_aside) {
    const std::pair<const char*, std::string> cases[] = {
        {"text", "kod_prod;ilosc\nA1;2\n"},
        {"empty file", ""},
        {"cut workbook", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(600, '\0')},
        {"record past the stream",
         [] {
             formats::xls_sheet s;
             s.rows = {{t("kod_prod"), n(1)}};
             std::string b = *formats::xls_workbook_bytes(s);
             size_t at = 512;  // the stream's first record
             while (at + 4 <= b.size() && !(b[at] == '\x04' && b[at + 1] == '\x02'))
                 at += 4 + (uint8_t(b[at + 2]) | uint8_t(b[at + 3]) << 8);
             b.at(at + 3) = '\x7F';  // the LABEL record's length, far past the stream
             return b;
         }()},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        test::order_folder f;
        f.dir.write("zam_akt_X.XLS", bytes);
        EXPECT_FALSE(load_current_order(f.ctx, "X"));
        ASSERT_EQ(f.errors.reports.size(), 1u);
        EXPECT_EQ(f.errors.reports[0].number, err::xls_format);
        EXPECT_EQ(f.errors.reports[0].message,
                  "Plik XLS ma błędny format - nie można go wczytać...");
        EXPECT_TRUE(current_lines(f.ctx).empty());
        ASSERT_NE(zm_table(f.ctx), nullptr);  // the list opens with an empty working set
        EXPECT_FALSE(fs::exists(f.file("X")));
        const std::string aside = "zam_akt_X.XLS.bad-20120702090000";
        ASSERT_TRUE(fs::exists(f.dir.path() / aside));
        EXPECT_EQ(test::temp_dir::read(f.dir.path() / aside), bytes);

        // The next addition writes a new workbook; the kept file stays.
        ASSERT_TRUE(add_line(f.ctx, "X", item("NEW", 1)));
        EXPECT_EQ(test::temp_dir::read(f.dir.path() / aside), bytes);
        EXPECT_TRUE(formats::read_xls_first_sheet(f.file("X"), 9));

        // A second damaged file the same second does not replace the first.
        f.dir.write("zam_akt_X.XLS", "again");
        EXPECT_FALSE(load_current_order(f.ctx, "X"));
        EXPECT_EQ(test::temp_dir::read(f.dir.path() / aside), bytes);
        EXPECT_EQ(test::temp_dir::read(f.dir.path() / (aside + "-1")), "again");
    }
}

TEST(current_order, a_failed_write_is_reported_and_the_old_file_stays) {
    test::order_folder f;
    ASSERT_TRUE(load_current_order(f.ctx, "X"));
    ASSERT_TRUE(add_line(f.ctx, "X", item("A", 1)));
    const std::string before = test::temp_dir::read(f.file("X"));
    f.ctx.sys_dir = f.dir.str() + "/no-such-folder/";
    EXPECT_FALSE(save_current_order(f.ctx, "X"));
    ASSERT_EQ(f.errors.reports.size(), 1u);
    EXPECT_EQ(f.errors.reports[0].number, err::cannot_create);
    f.ctx.sys_dir = f.dir.str() + "/";
    EXPECT_EQ(test::temp_dir::read(f.file("X")), before);
}

TEST(current_order, totals_and_their_masks) {
    std::vector<order_line> lines(3);
    lines[0].ilosc = 1234.5;
    lines[0].cena = 1000;
    lines[1].ilosc = 0.25;
    lines[1].cena = 3.33;
    lines[2].ilosc = 0;
    lines[2].cena = 99;
    const order_totals t = totals_of(lines);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.count_caption, "ilość pozycji: 3");
    EXPECT_EQ(t.quantity_caption, "ilość sztuk: 1,234.75 szt.");
    EXPECT_EQ(t.value_caption, "wartość zamówienia: 1,234,500.83 zł");  // 1234500.8325

    const order_totals none = totals_of({});
    EXPECT_EQ(none.count_caption, "ilość pozycji: 0");
    EXPECT_EQ(none.quantity_caption, "ilość sztuk: 0.00 szt.");
    EXPECT_EQ(none.value_caption, "wartość zamówienia: 0.00 zł");

    EXPECT_EQ(make_totals(12345678, 0, 0).count_caption, "ilość pozycji: 12,345,678");
}

}  // namespace
}  // namespace orb::orders
