// Moving values into a field of another type or width, as a table
// conversion does: what is kept, what is cut, what is refused.
#include <gtest/gtest.h>

#include "store/field_convert.h"

namespace orb::store {
namespace {

// Builds the target field of each case. Its name is fixed to F, which refused_values later looks
// for in the error message, and decimals stay at 0 unless a case gives them.
field_def fld(char type, int width, int decimals = 0) {
    return {"F", type, width, decimals};
}

struct ok_case {
    const char* what;
    value in;
    field_def to;
    value out;
};

TEST(field_convert, accepted_values) {
    const date_time day{2012, 6, 28};
    const date_time moment{2012, 6, 28, 14, 5, 9};
    // Text that is too long is cut, but a number must fit whole, sign and point included:
    // 9999999.99 takes 7 + 1 + 2 = 10 places and -999999.99 takes 1 + 6 + 1 + 2 = 10, both just
    // filling N 10,2. ŁÓDŹ is four characters but seven bytes in UTF-8, so a cut at four bytes
    // would give only ŁÓ.
    const ok_case cases[] = {
        {"text widened", std::string("ABC"), fld('C', 20), std::string("ABC")},
        {"text cut to the width", std::string("ABCDEFGH"), fld('C', 5), std::string("ABCDE")},
        {"cut counts characters, not bytes", std::string("ŁÓDŹ-ŻAR"), fld('C', 4),
         std::string("ŁÓDŹ")},
        {"trailing blanks do not count", std::string("AB   "), fld('C', 2), std::string("AB")},
        {"number into text", 12.5, fld('C', 10), std::string("12.5")},
        {"whole number into text", 7.0, fld('C', 3), std::string("7")},
        {"date into text", value(day), fld('C', 10), std::string("2012.06.28")},
        {"number widened", 12.25, fld('N', 12, 2), 12.25},
        {"number at the edge of its width", 9999999.99, fld('N', 10, 2), 9999999.99},
        {"negative number at the edge", -999999.99, fld('N', 10, 2), -999999.99},
        {"text into number", std::string(" 42.50 "), fld('N', 8, 2), 42.5},
        {"text with decimal comma", std::string("3,25"), fld('N', 8, 2), 3.25},
        {"blank text into number", std::string("  "), fld('N', 5), 0.0},
        {"date-time into date drops the time", value(moment), fld('D', 8), value(day)},
        {"date into date-time", value(day), fld('T', 8), value(day)},
        {"text into date", std::string("2012.06.28"), fld('D', 8), value(day)},
        {"digits into date", std::string("20120628"), fld('D', 8), value(day)},
        {"blank into date", std::string(""), fld('D', 8), value(date_time{})},
        {"text into date-time", std::string("2012.06.28 14:05:09"), fld('T', 8), value(moment)},
        {"text into logical", std::string("T"), fld('L', 1), true},
        {"logical into text", true, fld('C', 1), std::string("T")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = convert_to_field(c.in, c.to);
        // A refused value ends the whole test here, since *r may be read only when there is a
        // result.
        ASSERT_TRUE(r.ok()) << r.message();
        // Equality needs the same stored type as well as the same content, so 7.0 put into a C
        // field must come back as the text 7.
        EXPECT_EQ(*r, c.out);
    }
}

struct refused_case {
    const char* what;
    value in;
    field_def to;
};

TEST(field_convert, refused_values) {
    // The first four need more places than they get: 1234 takes 4 of 3, 12345678.50 takes 11 of
    // 10, -99 takes 3 of 2, and 99.996 is rounded first to 100.00, which takes 6 of 5.
    const refused_case cases[] = {
        {"number wider than the field", 1234.0, fld('N', 3)},
        {"decimals take their room", 12345678.5, fld('N', 10, 2)},
        {"negative sign takes its room", -99.0, fld('N', 2)},
        {"rounding carries past the width", 99.996, fld('N', 5, 2)},
        {"text that is no number", std::string("12 sztuk"), fld('N', 8)},
        {"date into number", value(date_time{2012, 6, 28}), fld('N', 8)},
        {"text that is no date", std::string("jutro"), fld('D', 8)},
        {"impossible day", std::string("2012.02.30"), fld('D', 8)},
        {"text that is no logical", std::string("MOŻE"), fld('L', 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = convert_to_field(c.in, c.to);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("F"), std::string::npos) << "names the field";
    }
}

}  // namespace
}  // namespace orb::store
