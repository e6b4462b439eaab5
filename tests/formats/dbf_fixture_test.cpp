// The reader on dBase-format tables written by other programs.
#include <gtest/gtest.h>

#include "formats/dbf.h"
#include "formats/dbf_test_util.h"

namespace orb::formats::test {
namespace {

// The counts cover what the reader exposes, so a null-flags field is not included in fields. An
// empty first_fields means that no names are compared for that file.
struct fixture_case {
    const char* file;
    unsigned char version;
    unsigned char language_driver;
    size_t fields;
    size_t records;
    const char* first_fields;  // the first field names and types, "NAME:C,BIRTHDATE:D"
};

// Joins at most n fields as NAME:TYPE with commas. The second bound lets a caller ask for more
// fields than the table has, and n = 0 gives an empty string.
std::string field_list(const dbf_table& t, size_t n) {
    std::string s;
    for (size_t i = 0; i < n && i < t.fields.size(); ++i) {
        if (i) s += ",";
        s += t.fields[i].name + ":" + t.fields[i].type;
    }
    return s;
}

TEST(dbf_fixtures, every_readable_file_reads_with_its_header_facts) {
    const fixture_case cases[] = {
        {"infused-dbf/dbase_03.dbf", 0x03, 0x00, 31, 14, "POINT_ID:C,TYPE:C,SHAPE:C"},
        {"infused-dbf/dbase_30.dbf", 0x30, 0x03, 145, 34, "ACCESSNO:C,ACQVALUE:N,APPNOTES:M"},
        {"infused-dbf/dbase_31.dbf", 0x31, 0x03, 10, 77, "PRODUCTID:I,PRODUCTNAM:C,SUPPLIERID:I"},
        {"infused-dbf/dbase_32.dbf", 0x32, 0x03, 1, 1, "NAME:V"},
        {"infused-dbf/later-format/calls.dbf", 0x30, 0x03, 6, 16,
         "CALL_ID:I,CONTACT_ID:I,CALL_DATE:T"},
        {"infused-dbf/later-format/contacts.dbf", 0x30, 0x03, 29, 5, "CONTACT_ID:I,FIRST_NAME:C"},
        {"infused-dbf/later-format/setup.dbf", 0x30, 0x03, 2, 3, "KEY_NAME:C,VALUE:I"},
        {"infused-dbf/later-format/types.dbf", 0x30, 0x03, 2, 2, "CONTACT_TY:I,CONTACT_T2:C"},
        {"infused-dbf/mazovia.dbf", 0x30, 0x69, 2, 2, "A1:C,A2:C"},
        {"infused-dbf/cp1251.dbf", 0x30, 0xC9, 2, 4, "RN:N,NAME:C"},
        {"infused-dbf/dbase_03_cyrillic.dbf", 0x03, 0xF0, 2, 2, ""},
        {"infused-dbf/dbase_83.dbf", 0x83, 0x00, 15, 67, "ID:N,CATCOUNT:N"},
        {"infused-dbf/dbase_8b.dbf", 0x8B, 0x00, 6, 10,
         "CHARACTER:C,NUMERICAL:N,DATE:D,LOGICAL:L,FLOAT:F,MEMO:M"},
        {"infused-dbf/polygon.dbf", 0x03, 0x00, 0, 1, ""},
        {"dbfread/people.dbf", 0x03, 0x00, 2, 3, "NAME:C,BIRTHDATE:D"},
        {"dbfread/memotest.dbf", 0x30, 0x00, 3, 3, "NAME:C,BIRTHDATE:D,MEMO:M"},
        {"php-xbase/vfp.dbf", 0x32, 0x03, 19, 3, "NAME:C,BIRTHDAY:D,IS_MAN:L,BIO:M,MONEY:N"},
        {"php-xbase/issue115.dbf", 0x30, 0xC8, 9, 9, "COD:C,DENUMIRE:C"},
        {"php-xbase/currency.dbf", 0x30, 0x03, 1, 1, "AMOUNT:Y"},
        {"php-xbase/dBaseIII.dbf", 0x83, 0x03, 6, 3,
         "NAME:C,BIRTHDAY:D,IS_MAN:L,BIO:M,MONEY:N,IMAGE:M"},
        {"php-xbase/dBaseIII_nomemo.dbf", 0x03, 0x00, 18, 10, "REGN:N,PLAN:C,NUM_SC:C"},
        {"DbfDataReader/dbase_31.dbf", 0x31, 0x03, 12, 77, "PRODUCTID:I,PRODUCTNAM:C"},
        {"DbfDataReader/currency_01.dbf", 0x30, 0x03, 2, 3, "CURRENCYP:Y,CURRENCYN:Y"},
    };
    // A failed ASSERT leaves the whole test, so the files after a broken one are not tried in that
    // run. The trace adds the file name to each failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto t = read_dbf(fixture_path(c.file));
        ASSERT_TRUE(t.ok()) << t.message();
        EXPECT_EQ(t->version, c.version);
        EXPECT_EQ(t->language_driver, c.language_driver);
        EXPECT_EQ(t->fields.size(), c.fields);
        EXPECT_EQ(t->records.size(), c.records);
        // Values and fields run in parallel: index i in a record belongs to field i. Looking a
        // value up by field name depends on this, also where a hidden field has been dropped from
        // the list.
        for (const auto& r : t->records) EXPECT_EQ(r.values.size(), t->fields.size());
        std::string want = c.first_fields;
        // The number of names is the number of commas plus one: "NAME:V" gives 1 and
        // "POINT_ID:C,TYPE:C,SHAPE:C" gives 3. The empty string needs its own case, or it would
        // count as one name and be compared with a real field.
        size_t n = want.empty() ? 0 : std::count(want.begin(), want.end(), ',') + 1;
        EXPECT_EQ(field_list(*t, n), want);
        // The streaming reader gives the same count as the header promises.
        auto r = dbf_reader::open(fixture_path(c.file));
        ASSERT_TRUE(r.ok()) << r.message();
        // The count is available straight after open, before next has been called.
        EXPECT_EQ((*r)->record_count(), c.records);
    }
}

TEST(dbf_fixtures, old_formats_are_refused_with_their_name) {
    const std::pair<const char*, const char*> cases[] = {
        {"infused-dbf/dbase_02.dbf", "dBase II"},
        {"infused-dbf/dbase_8c.dbf", "dBase 7"},
    };
    // The message must hold the name of the format as well as the file with its subdirectory,
    // because the search is for the whole relative path.
    for (const auto& [file, what] : cases) {
        auto t = read_dbf(fixture_path(file));
        ASSERT_FALSE(t.ok()) << file;
        EXPECT_NE(t.message().find(what), std::string::npos) << t.message();
        EXPECT_NE(t.message().find(file), std::string::npos) << t.message();
    }
}

TEST(dbf_fixtures, field_list_matches_the_published_summary) {
    // dbase_31_summary.txt beside the file lists these (the null-flags field is not listed).
    const std::tuple<const char*, char, int, int> want[] = {
        {"PRODUCTID", 'I', 4, 0},  {"PRODUCTNAM", 'C', 40, 0}, {"SUPPLIERID", 'I', 4, 0},
        {"CATEGORYID", 'I', 4, 0}, {"QUANTITYPE", 'C', 20, 0}, {"UNITPRICE", 'Y', 8, 4},
        {"UNITSINSTO", 'I', 4, 0}, {"UNITSONORD", 'I', 4, 0},  {"REORDERLEV", 'I', 4, 0},
        {"DISCONTINU", 'L', 1, 0}, {"FLOAT", 'F', 10, 2},      {"DOUBLE", 'B', 8, 0},
    };
    auto t = read_dbf(fixture_path("DbfDataReader/dbase_31.dbf"));
    ASSERT_TRUE(t.ok()) << t.message();
    // Stops the test on a different count, since the loop below indexes want by the table's own
    // field number.
    ASSERT_EQ(t->fields.size(), std::size(want));
    for (size_t i = 0; i < t->fields.size(); ++i) {
        const auto& [name, type, width, dec] = want[i];
        EXPECT_EQ(t->fields[i].name, name);
        EXPECT_EQ(t->fields[i].type, type) << name;
        EXPECT_EQ(t->fields[i].width, width) << name;
        EXPECT_EQ(t->fields[i].decimals, dec) << name;
    }
    // Record 2 (Chang): I, Y, C, F and B values.
    EXPECT_EQ(std::get<int64_t>(value(*t, 1, "PRODUCTID")), 2);
    EXPECT_EQ(text(value(*t, 1, "PRODUCTNAM")), "Chang");
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 1, "UNITPRICE")), 19.0);
    EXPECT_EQ(std::get<int64_t>(value(*t, 1, "UNITSONORD")), 40);
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 1, "FLOAT")), 42.5);
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 1, "DOUBLE")), 33.33);
    EXPECT_EQ(std::get<bool>(value(*t, 1, "DISCONTINU")), false);
}

TEST(dbf_fixtures, dates_deletion_marks_and_fpt_memos) {
    auto people = read_dbf(fixture_path("dbfread/people.dbf"));
    auto memo = read_dbf(fixture_path("dbfread/memotest.dbf"));
    ASSERT_TRUE(people.ok()) << people.message();
    ASSERT_TRUE(memo.ok()) << memo.message();
    // The same three people stand in both tables. The time parts left out of each date_time keep
    // their defaults, which is what a D field without a time must compare equal to.
    const std::tuple<const char*, date_time, bool> want[] = {
        {"Alice", {1987, 3, 1}, false},
        {"Bob", {1980, 11, 12}, false},
        {"Deleted Guy", {1979, 12, 22}, true},
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto& [name, born, deleted] = want[i];
        // Both tables begin with NAME and BIRTHDATE, so one loop checks them against the same row.
        // Only memotest has the MEMO field, which is why that check stands outside.
        for (const dbf_table* t : {&*people, &*memo}) {
            EXPECT_EQ(text(value(*t, i, "NAME")), name);  // trailing blanks removed
            EXPECT_EQ(std::get<date_time>(value(*t, i, "BIRTHDATE")), born);
            // A record marked as deleted is still delivered with all its values. Leaving it out is
            // up to the caller, who has to look at this flag.
            EXPECT_EQ(t->records[i].deleted, deleted);
        }
        // The memo text is built from the name, for example "Alice memo", so a memo fetched from
        // the wrong block would show up as another person's.
        EXPECT_EQ(text(value(*memo, i, "MEMO")), std::string(name) + " memo");
    }
}

TEST(dbf_fixtures, date_times_round_to_the_second_and_fpt_memos_of_small_blocks) {
    // Rounding has to carry through the larger units. The 58199999 ms checked below are
    // 16:09:59.999, and the extra millisecond turns both seconds and minutes over to give
    // 16:10:00.
    auto t = read_dbf(fixture_path("infused-dbf/later-format/calls.dbf"));
    ASSERT_TRUE(t.ok()) << t.message();
    // Stored as day 2449678, 48938999 ms: 13:35:38.999 rounds up.
    EXPECT_EQ(std::get<date_time>(value(*t, 0, "CALL_DATE")),
              (date_time{1994, 11, 21, 13, 35, 39}));
    // The date 1899-12-30 comes through like any other day; the reader does not strip it to leave
    // a bare time.
    EXPECT_EQ(std::get<date_time>(value(*t, 0, "CALL_TIME")),
              (date_time{1899, 12, 30, 13, 35, 39}));
    // 58199999 ms on day 2449366.
    EXPECT_EQ(std::get<date_time>(value(*t, 3, "CALL_DATE")), (date_time{1994, 1, 13, 16, 10, 0}));
    EXPECT_EQ(text(value(*t, 0, "NOTES")),
              "Nancy told me about their blends. Thinking about it. Should call back later.");
    // Row 15 is the last of the 16 records, so the memo pointers are followed correctly through to
    // the end of the table.
    EXPECT_EQ(text(value(*t, 15, "SUBJECT")), "Shipment went to wrong address.");
}

TEST(dbf_fixtures, dbt_memos_of_both_generations) {
    // Version 0x8B is dBase IV, whose memos carry their length, and 0x83 below is dBase III, whose
    // memos end at a terminator. The version byte decides which way a .dbt is read.
    auto iv = read_dbf(fixture_path("infused-dbf/dbase_8b.dbf"));
    ASSERT_TRUE(iv.ok()) << iv.message();
    // The line end belongs to the memo and stays. Trailing blanks are cut from C fields, but a
    // memo is returned as stored.
    EXPECT_EQ(text(value(*iv, 0, "MEMO")), "First memo\r\n");
    EXPECT_EQ(text(value(*iv, 0, "CHARACTER")), "One");
    EXPECT_DOUBLE_EQ(std::get<double>(value(*iv, 0, "FLOAT")), 1.23456789012346);
    EXPECT_EQ(std::get<date_time>(value(*iv, 1, "DATE")), (date_time{1970, 12, 31}));
    // An undecided logical is null, which callers must keep apart from false.
    EXPECT_TRUE(is_null(value(*iv, 2, "LOGICAL")));

    auto iii = read_dbf(fixture_path("infused-dbf/dbase_83.dbf"));
    ASSERT_TRUE(iii.ok()) << iii.message();
    const std::string& desc = text(value(*iii, 0, "DESC"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(desc.rfind("Our Original assortment...a little taste of heaven", 0), 0u) << desc;
    // The 0x1A that ends a dBase III memo must not become part of the text.
    EXPECT_EQ(desc.find('\x1A'), std::string::npos);
    // Code-page byte 0 reads as Windows-1250: byte 0x85 is the ellipsis.
    EXPECT_NE(text(value(*iii, 1, "DESC")).find("do\u2026Petits"), std::string::npos);
    EXPECT_DOUBLE_EQ(std::get<double>(value(*iii, 1, "COST")), 28.95);
}

TEST(dbf_fixtures, later_types_null_flags_and_varying_lengths) {
    auto t = read_dbf(fixture_path("php-xbase/vfp.dbf"));
    ASSERT_TRUE(t.ok()) << t.message();
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 0, "CURRENCY")), 1.2);
    // A date well before 1900 shows that the day number is converted without a lower limit at 1900
    // or 1970.
    EXPECT_EQ(std::get<date_time>(value(*t, 0, "DATETIME")), (date_time{1800, 1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 0, "DOUBLE")), 2.3);
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 0, "MONEY")), 12.1235);
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 0, "RATE")), 1.2);
    EXPECT_EQ(std::get<int64_t>(value(*t, 0, "AI")), 1);
    EXPECT_EQ(std::get<date_time>(value(*t, 2, "DATETIME")), (date_time{2020, 2, 20, 20, 20, 20}));
    // V and Q take their length from the last byte when their null-flags bit says so.
    EXPECT_EQ(text(value(*t, 0, "VARCHAR")), "qwe");
    // Binary content is returned byte for byte. Passed through the code page, 0xAB would have
    // become a two-byte UTF-8 character.
    EXPECT_EQ(text(value(*t, 0, "VARBINARY")), "\xAB\xCD\xEF");
    EXPECT_EQ(text(value(*t, 1, "VARBINARY")), "\x12\x34");
    EXPECT_EQ(text(value(*t, 2, "VARCHAR_BI")), "");
    // A binary memo comes back as its bytes (a PNG picture); block 0 is no memo.
    EXPECT_EQ(text(value(*t, 0, "BLOB")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(text(value(*t, 1, "BLOB")), "");
    EXPECT_EQ(text(value(*t, 2, "NAME")), "Star-Lord");
    EXPECT_EQ(text(value(*t, 2, "BIO")).rfind("Star-Lord (Peter Jason Quill)", 0), 0u);
    // nullable describes the column and not a value: these fields hold real values in the first
    // record and are still marked.
    for (const char* f : {"CURRENCY", "DATETIME", "INTEGER", "NAME_BIN"})
        EXPECT_TRUE(t->fields[field_index(*t, f)].nullable) << f;
    EXPECT_FALSE(t->fields[field_index(*t, "NAME")].nullable);

    // issue115: Windows-1250 driver, MASINA's null bit set in every record but the first.
    auto n = read_dbf(fixture_path("php-xbase/issue115.dbf"));
    ASSERT_TRUE(n.ok()) << n.message();
    // The header of this file holds driver byte 0xC8, which selects Windows-1250.
    EXPECT_EQ(n->cp, codepage::cp1250);
    // An empty text and a null are different results: the first record has blanks here with its
    // null bit clear, the others have the bit set.
    EXPECT_EQ(text(value(*n, 0, "MASINA")), "");
    // C fields stay text even when they hold only digits, so the leading zeros of "0001" survive.
    EXPECT_EQ(text(value(*n, 0, "COD")), "0001");
    EXPECT_EQ(text(value(*n, 0, "TEL")), "0738178556");
    for (size_t i = 1; i < n->records.size(); ++i) EXPECT_TRUE(is_null(value(*n, i, "MASINA")));
    EXPECT_DOUBLE_EQ(std::get<double>(value(*n, 8, "BLOCAT")), 1.0);
    EXPECT_EQ(text(value(*n, 8, "BI_POL")), "g");
}

TEST(dbf_fixtures, currency_and_varchar_values) {
    auto c = read_dbf(fixture_path("php-xbase/currency.dbf"));
    ASSERT_TRUE(c.ok()) << c.message();
    // A Y field is a 64-bit integer counting ten-thousandths, so this amount is stored as
    // 104121241.
    EXPECT_DOUBLE_EQ(std::get<double>(c->records[0].values[0]), 10412.1241);
    auto pm = read_dbf(fixture_path("DbfDataReader/currency_01.dbf"));
    ASSERT_TRUE(pm.ok()) << pm.message();
    // Each pair is one record, the second column being the negative of the first, so the sign of
    // the stored integer is tested as well.
    const double want[][2] = {{20, -20}, {50, -50}, {1, -1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(std::get<double>(pm->records[i].values[0]), want[i][0]);
        EXPECT_DOUBLE_EQ(std::get<double>(pm->records[i].values[1]), want[i][1]);
    }
    auto v = read_dbf(fixture_path("infused-dbf/dbase_32.dbf"));
    ASSERT_TRUE(v.ok()) << v.message();
    EXPECT_EQ(text(v->records[0].values[0]), "Bad Meets Evil");
}

TEST(dbf_fixtures, blank_numbers_are_null_and_mixed_case_names_upper_case) {
    auto t = read_dbf(fixture_path("infused-dbf/dbase_30.dbf"));
    ASSERT_TRUE(t.ok()) << t.message();
    // Blanks mean that no number was entered, while the next record holds a written zero. Reading
    // both as 0.0 would lose that difference.
    EXPECT_TRUE(is_null(value(*t, 0, "ACQVALUE")));
    EXPECT_DOUBLE_EQ(std::get<double>(value(*t, 1, "ACQVALUE")), 0.0);
    EXPECT_EQ(text(value(*t, 0, "CAPTION")), "Ear & Ernie Wedding 1942");
    EXPECT_EQ(std::get<date_time>(value(*t, 0, "CATDATE")), (date_time{1999, 3, 5}));

    auto g = read_dbf(fixture_path("infused-dbf/dbase_03.dbf"));
    ASSERT_TRUE(g.ok()) << g.message();
    EXPECT_EQ(g->fields[0].name, "POINT_ID");  // stored "Point_ID"
    // The time is plain text in this table, and the reader makes no attempt to turn it into a
    // date_time.
    EXPECT_EQ(text(value(*g, 0, "TIME")), "10:56:30am");
    EXPECT_DOUBLE_EQ(std::get<double>(value(*g, 0, "MAX_PDOP")), 5.2);
    EXPECT_EQ(std::get<date_time>(value(*g, 0, "DATE_VISIT")), (date_time{2005, 7, 12}));
}

TEST(dbf_fixtures, memo_file_found_whatever_its_letter_case) {
    // calls.dbf sits beside calls.FPT.
    auto t = dbf_reader::open(fixture_path("infused-dbf/later-format/calls.dbf"));
    ASSERT_TRUE(t.ok()) << t.message();
    dbf_record r;
    // The first record points to a memo, so reading it needs the memo file and not just the table.
    ASSERT_TRUE((*t)->next(r));
    EXPECT_EQ(std::get<int64_t>(r.values[0]), 1);
}

}  // namespace
}  // namespace orb::formats::test
