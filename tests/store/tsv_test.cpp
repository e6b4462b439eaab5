// TSV forms of field values: formatting, and parsing with its refusals.
#include "store/tsv.h"

#include <gtest/gtest.h>

namespace orb::store {
namespace {

field_def C(int w) {
    return {"T", 'C', w, 0};
}
field_def N(int w, int d) {
    return {"N", 'N', w, d};
}
const field_def D{"D", 'D', 8, 0};
const field_def T{"T", 'T', 8, 0};
const field_def L{"L", 'L', 1, 0};

struct format_case {
    field_def f;
    value v;
    std::string want;
};

TEST(tsv_format, gives_each_type_its_form) {
    const format_case cases[] = {
        {C(10), std::string("ABC       "), "ABC"},
        {C(10), std::string("  lead"), "  lead"},  // leading blanks stay
        {C(10), std::string("Żółw ąę  "), "Żółw ąę"},
        {C(10), std::string("a\tb\nc"), "a b c"},  // a row stays one line
        {C(10), std::string(""), ""},
        {N(12, 3), 1.5, "1.500"},
        {N(12, 3), -0.0004, "0.000"},  // never "-0.000"
        {N(8, 0), 12345678.0, "12345678"},
        {N(8, 0), 2.5, "3"},
        {N(19, 8), 4.12345678, "4.12345678"},
        {N(10, 2), -12.345, "-12.35"},
        {D, date_time{2012, 6, 28}, "2012.06.28"},
        {D, date_time{}, ""},
        {T, date_time{2012, 6, 28, 7, 5, 9}, "2012.06.28 07:05:09"},
        {T, date_time{}, ""},
        {L, true, "T"},
        {L, false, "F"},
    };
    for (const auto& c : cases) EXPECT_EQ(tsv_format(c.f, c.v), c.want) << c.want;
}

struct parse_case {
    field_def f;
    std::string cell;
    bool ok;
    value want;
};

TEST(tsv_parse, accepts_the_forms_and_refuses_the_rest) {
    const parse_case cases[] = {
        // texts: width in characters, trailing blanks dropped
        {C(5), "ABCDE", true, std::string("ABCDE")},
        {C(5), "ĄĘŁÓŻ", true, std::string("ĄĘŁÓŻ")},  // 5 characters, 10 bytes
        {C(5), "ABCDEF", false, {}},
        {C(5), "ABC     ", true, std::string("ABC")},
        {C(5), "", true, std::string("")},
        // numbers: width counts sign and decimal point
        {N(8, 0), "12345678", true, 12345678.0},
        {N(8, 0), "123456789", false, {}},
        {N(8, 0), "-1234567", true, -1234567.0},
        {N(8, 0), "-12345678", false, {}},
        {N(12, 3), "99999999.999", true, 99999999.999},
        {N(12, 3), "100000000", false, {}},
        {N(12, 3), "1.2345", true, 1.235},  // rounded to the decimals
        {N(8, 0), "-2.5", true, -3.0},      // half away from zero
        {N(4, 2), "9.99", true, 9.99},
        {N(4, 2), "9.996", false, {}},           // rounds to 10.00
        {N(4, 2), "-9.99", false, {}},           // the sign takes a place
        {N(19, 8), "5000000", true, 5000000.0},  // many decimals of a large number
        {N(20, 15), "9", true, 9.0},
        {N(12, 3), "+7", true, 7.0},
        {N(12, 3), " 7 ", true, 7.0},
        {N(12, 3), "", true, 0.0},
        {N(12, 3), "1,5", false, {}},
        {N(12, 3), "1e3", false, {}},
        {N(12, 3), "1.2.3", false, {}},
        {N(12, 3), "-", false, {}},
        {N(12, 3), ".", false, {}},
        {N(12, 3), "abc", false, {}},
        {N(12, 3), "nan", false, {}},
        {N(12, 3), "12 3", false, {}},
        // dates
        {D, "2012.06.28", true, date_time{2012, 6, 28}},
        {D, "", true, date_time{}},
        {D, "2012.02.29", true, date_time{2012, 2, 29}},
        {D, "2011.02.29", false, {}},
        {D, "1900.02.29", false, {}},
        {D, "2000.02.29", true, date_time{2000, 2, 29}},
        {D, "2012.13.01", false, {}},
        {D, "2012.04.31", false, {}},
        {D, "2012-06-28", false, {}},
        {D, "2012.6.28", false, {}},
        {D, "2012.06.28 10:00:00", false, {}},
        {D, "0000.01.01", false, {}},
        // date-times
        {T, "2012.06.28 23:59:59", true, date_time{2012, 6, 28, 23, 59, 59}},
        {T, "", true, date_time{}},
        {T, "2012.06.28", false, {}},
        {T, "2012.06.28 24:00:00", false, {}},
        {T, "2012.06.28 10:60:00", false, {}},
        {T, "2012.06.28T10:00:00", false, {}},
        {T, "2012.06.28 10:00", false, {}},
        // logicals
        {L, "T", true, true},
        {L, "f", true, false},
        {L, "", true, false},
        {L, "yes", false, {}},
    };
    for (const auto& c : cases) {
        auto r = tsv_parse(c.f, c.cell);
        ASSERT_EQ(r.ok(), c.ok) << c.f.type << " \"" << c.cell << "\": " << r.message();
        if (c.ok) {
            EXPECT_EQ(*r, c.want) << c.f.type << " \"" << c.cell << "\"";
        } else {
            // The refusal names the field and quotes the cell.
            EXPECT_NE(r.message().find(c.f.name), std::string::npos) << r.message();
            EXPECT_NE(r.message().find("\"" + c.cell + "\""), std::string::npos) << r.message();
        }
    }
}

TEST(tsv_parse, formatted_values_read_back_equal) {
    const format_case cases[] = {
        {C(20), std::string("Łódź 12/4"), ""},
        {N(12, 3), -1234.5, ""},
        {N(19, 8), 0.00000001, ""},
        {D, date_time{1999, 12, 31}, ""},
        {T, date_time{2026, 1, 2, 3, 4, 5}, ""},
        {L, true, ""},
    };
    for (const auto& c : cases) {
        auto back = tsv_parse(c.f, tsv_format(c.f, c.v));
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(*back, c.v) << tsv_format(c.f, c.v);
    }
}

TEST(tsv_line, joins_cells_by_tabs_and_keeps_them_on_one_line) {
    EXPECT_EQ(tsv_line({"a", "", "b c", "x\ty"}), "a\t\tb c\tx y");
    EXPECT_EQ(tsv_line({}), "");
}

}  // namespace
}  // namespace orb::store
