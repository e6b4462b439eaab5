// The writer: round trips of every writable type through the reader, the
// header it writes, and the values and definitions it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/dbf.h"
#include "formats/dbf_test_util.h"
#include "support/rounding_cases.h"

namespace orb::formats::test {
namespace {

const date_time stamp{2024, 5, 17};

std::vector<dbf_field> all_types() {
    return {{"KOD", 'C', 10, 0}, {"CENA", 'N', 10, 2},   {"ILOSC", 'N', 5, 0},
            {"DATA", 'D', 8, 0}, {"AKTYWNY", 'L', 1, 0}, {"ZMIANA", 'T', 8, 0}};
}

TEST(dbf_writer, every_type_round_trips_in_both_code_pages) {
    const std::vector<dbf_record> records = {
        {false,
         {std::string("Łódź żółć"), 1234.5, int64_t{-42}, date_time{2012, 6, 28}, true,
          date_time{2012, 6, 28, 23, 59, 59}}},
        {true,
         {std::string("usunięty"), -0.25, 0.0, date_time{1899, 12, 30}, false,
          date_time{1800, 1, 1, 0, 0, 0}}},
        {false,
         {null_value{}, null_value{}, null_value{}, null_value{}, null_value{}, null_value{}}},
        {false, {std::string("  wcięty "), 9999999.99, 99999.0, date_time{}, true, date_time{}}},
    };
    for (codepage cp : {codepage::cp1250, codepage::cp852}) {
        SCOPED_TRACE(static_cast<int>(cp));
        auto bytes = encode_dbf("W.DBF", all_types(), records, cp, stamp);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        const std::string& b = *bytes;
        EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x30);  // a T field needs the later header
        EXPECT_EQ(static_cast<unsigned char>(b[29]), language_driver_of(cp));
        EXPECT_EQ(b.substr(1, 3), std::string("\x7C\x05\x11", 3));
        EXPECT_EQ(b.back(), '\x1A');
        // The Polish letters are stored in the file's code page.
        EXPECT_NE(b.find(encode("Łódź żółć", cp)), std::string::npos);

        auto t = read_dbf_bytes("W.DBF", b);
        ASSERT_TRUE(t.ok()) << t.message();
        EXPECT_EQ(t->cp, cp);
        EXPECT_EQ(t->last_update, stamp);
        ASSERT_EQ(t->fields.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(t->fields[i].name, all_types()[i].name);
            EXPECT_EQ(t->fields[i].type, all_types()[i].type);
            EXPECT_EQ(t->fields[i].width, all_types()[i].width);
            EXPECT_EQ(t->fields[i].decimals, all_types()[i].decimals);
        }
        ASSERT_EQ(t->records.size(), 4u);
        const auto& r0 = t->records[0].values;
        EXPECT_EQ(text(r0[0]), "Łódź żółć");
        EXPECT_EQ(r0[1], dbf_value(1234.5));
        EXPECT_EQ(r0[2], dbf_value(-42.0));
        EXPECT_EQ(r0[3], dbf_value(date_time{2012, 6, 28}));
        EXPECT_EQ(r0[4], dbf_value(true));
        EXPECT_EQ(r0[5], dbf_value(date_time{2012, 6, 28, 23, 59, 59}));
        EXPECT_FALSE(t->records[0].deleted);
        const auto& r1 = t->records[1].values;
        EXPECT_TRUE(t->records[1].deleted);
        EXPECT_EQ(text(r1[0]), "usunięty");
        EXPECT_EQ(r1[1], dbf_value(-0.25));
        EXPECT_EQ(r1[4], dbf_value(false));
        EXPECT_EQ(r1[5], dbf_value(date_time{1800, 1, 1}));
        // A null text is a blank field, which reads as the empty text; the others read as null.
        EXPECT_EQ(text(t->records[2].values[0]), "");
        for (size_t i = 1; i < 6; ++i) EXPECT_TRUE(is_null(t->records[2].values[i])) << i;
        const auto& r3 = t->records[3].values;
        EXPECT_EQ(text(r3[0]), "  wcięty");  // leading blanks kept, trailing ones dropped
        EXPECT_EQ(r3[1], dbf_value(9999999.99));
        EXPECT_TRUE(is_null(r3[3]));
        EXPECT_TRUE(is_null(r3[5]));
    }
}

TEST(dbf_writer, without_a_t_field_the_header_is_dbase_iii) {
    const std::vector<dbf_field> f = {{"KOD", 'C', 3, 0}, {"DATA", 'D', 0, 0}, {"L", 'L', 0, 0}};
    auto b = encode_dbf("A.DBF", f, {{false, {std::string("abc"), date_time{2000, 2, 29}, true}}},
                        codepage::cp852, stamp);
    ASSERT_TRUE(b.ok()) << b.message();
    EXPECT_EQ(static_cast<unsigned char>((*b)[0]), 0x03);
    EXPECT_EQ(static_cast<unsigned char>((*b)[8]), 32 + 3 * 32 + 1);  // no back-link area
    EXPECT_EQ(static_cast<unsigned char>((*b)[10]), 1 + 3 + 8 + 1);   // D and L get their width
    EXPECT_EQ(b->substr(32 + 3 * 32 + 1), " abc20000229T\x1A");
}

TEST(dbf_writer, the_code_page_byte_it_writes_names_the_page_back) {
    for (int p = static_cast<int>(codepage::cp1250); p <= static_cast<int>(codepage::mazovia);
         ++p) {
        const codepage cp = static_cast<codepage>(p);
        SCOPED_TRACE(codepage_name(cp));
        if (cp == codepage::cp1258) {
            EXPECT_EQ(language_driver_of(cp), 0);  // no driver names it
            continue;
        }
        auto b = encode_dbf("P.DBF", {{"A", 'C', 4, 0}}, {{false, {std::string("Aé")}}}, cp, stamp);
        ASSERT_TRUE(b.ok()) << b.message();
        auto t = read_dbf_bytes("P.DBF", *b);
        ASSERT_TRUE(t.ok()) << t.message();
        EXPECT_EQ(t->cp, cp);
        EXPECT_EQ(t->cp_origin, codepage_origin::header);
    }
}

TEST(dbf_writer, numbers_are_rounded_to_the_field_and_right_aligned) {
    const std::tuple<int, int, double, const char*> cases[] = {
        {5, 0, 2.5, "    3"},     {5, 0, -2.5, "   -3"},     {6, 2, 0.125, "  0.13"},
        {6, 2, -0.001, "  0.00"}, {6, 2, 999.994, "999.99"}, {3, 0, -99, "-99"},
        {8, 3, 1e-9, "   0.000"},
    };
    for (const auto& [w, d, v, want] : cases) {
        SCOPED_TRACE(want);
        auto b = encode_dbf("N.DBF", {{"N", 'N', w, d}}, {{false, {v}}}, codepage::cp1250, stamp);
        ASSERT_TRUE(b.ok()) << b.message();
        EXPECT_EQ(b->substr(32 + 32 + 1 + 1, static_cast<size_t>(w)), want);
    }
}

TEST(dbf_writer, the_rounding_table_holds_for_written_numbers) {
    for (const auto& c : orb::test::rounding_cases) {
        SCOPED_TRACE(c.text);
        const int w = 20;
        auto b = encode_dbf("N.DBF", {{"N", 'N', w, c.decimals}}, {{false, {c.x}}},
                            codepage::cp1250, stamp);
        ASSERT_TRUE(b.ok()) << b.message();
        const std::string cell = b->substr(32 + 32 + 1 + 1, static_cast<size_t>(w));
        EXPECT_EQ(cell.substr(cell.find_first_not_of(' ')), c.text);
    }
}

TEST(dbf_writer, refuses_what_does_not_fit_and_keeps_the_old_file) {
    orb::test::temp_dir d;
    const std::string path = (d.path() / "OUT.DBF").string();
    ASSERT_TRUE(write_dbf(path, {{"A", 'C', 1, 0}}, {{false, {std::string("x")}}}, codepage::cp1250,
                          stamp));
    const std::string before = orb::test::temp_dir::read(path);

    using fields = std::vector<dbf_field>;
    const fields c3 = {{"KOD", 'C', 3, 0}};
    const fields n52 = {{"CENA", 'N', 5, 2}};
    const std::tuple<const char*, fields, dbf_value, codepage, const char*> cases[] = {
        {"text too long", c3, std::string("ąbcd"), codepage::cp1250, "pole mieści 3"},
        {"number too wide", n52, 100.0, codepage::cp1250, "nie mieści się"},
        {"number of another kind", n52, std::string("1"), codepage::cp1250, "nie jest liczbą"},
        {"not finite", n52, 1.0 / 0.0, codepage::cp1250, "skończona"},
        {"text into a number", {{"D", 'D', 8, 0}}, std::string("2024"), codepage::cp1250, "datą"},
        {"impossible date",
         {{"D", 'D', 8, 0}},
         date_time{2023, 2, 29},
         codepage::cp1250,
         "nie istnieje"},
        {"impossible time",
         {{"T", 'T', 8, 0}},
         date_time{2023, 2, 1, 24, 0, 0},
         codepage::cp1250,
         "nie istnieją"},
        {"logical of another kind", {{"L", 'L', 1, 0}}, 1.0, codepage::cp1250, "logiczna"},
        {"type not written", {{"M", 'M', 10, 0}}, std::string(), codepage::cp1250, "typu M"},
        {"name too long",
         {{"NAZWA_BARDZO", 'C', 1, 0}},
         std::string(),
         codepage::cp1250,
         "nazwa pola"},
        {"name with a blank", {{"A B", 'C', 1, 0}}, std::string(), codepage::cp1250, "znak"},
        {"text too wide", {{"A", 'C', 255, 0}}, std::string(), codepage::cp1250, "1..254"},
        {"decimals beyond the width", {{"N", 'N', 3, 2}}, 1.0, codepage::cp1250, "dziesiętnych"},
        {"twice the same name",
         {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}},
         std::string(),
         codepage::cp1250,
         "powtarza"},
        {"UTF-8", c3, std::string("a"), codepage::utf8, "UTF-8"},
    };
    for (const auto& [what, f, v, cp, message] : cases) {
        SCOPED_TRACE(what);
        std::vector<dbf_value> values(f.size(), v);
        status s = write_dbf(path, f, {{false, values}}, cp, stamp);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.message().find("OUT.DBF"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(message), std::string::npos) << s.message();
        EXPECT_EQ(orb::test::temp_dir::read(path), before);
    }
    status count = write_dbf(path, c3, {{false, {}}}, codepage::cp1250, stamp);
    EXPECT_FALSE(count.ok());
    EXPECT_NE(count.message().find("rekord 1 ma 0 wartości"), std::string::npos) << count.message();
    // Nothing but the table itself is left in the folder.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(dbf_writer, a_written_file_reads_back_from_disk) {
    orb::test::temp_dir d;
    const std::string path = (d.path() / "EKSPORT.DBF").string();
    // 5000 records of 29 bytes: the reader's 64 KiB chunks end inside the table three times.
    std::vector<dbf_record> recs;
    for (int i = 0; i < 5000; ++i) {
        recs.push_back({i % 7 == 0,
                        {std::string("poz ") + std::to_string(i), i * 0.5,
                         date_time{2020, 1 + i % 12, 1 + i % 28}}});
    }
    ASSERT_TRUE(
        write_dbf(path, {{"NAZWA", 'C', 12, 0}, {"WART", 'N', 8, 1}, {"D", 'D', 8, 0}}, recs));
    auto r = dbf_reader::open(path);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ((*r)->record_count(), 5000u);
    dbf_record rec;
    int i = 0;
    for (; (*r)->next(rec); ++i) {
        ASSERT_EQ(rec.deleted, i % 7 == 0) << i;
        ASSERT_EQ(text(rec.values[0]), "poz " + std::to_string(i));
        ASSERT_EQ(rec.values[1], dbf_value(i * 0.5));
        ASSERT_EQ(rec.values[2], dbf_value(date_time{2020, 1 + i % 12, 1 + i % 28}));
    }
    EXPECT_TRUE((*r)->error().ok()) << (*r)->error().message();
    EXPECT_EQ(i, 5000);
}

}  // namespace
}  // namespace orb::formats::test
