// Accept-and-reject table for the reader: tables built byte by byte, each
// damaged in one way. A damaged file is a failure naming the file and what
// is wrong, never a crash or a read past the end (the tests run under
// AddressSanitizer over exact-size buffers).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "formats/dbf.h"
#include "formats/dbf_test_util.h"

namespace orb::formats::test {
namespace {

// One field descriptor to be written by build. In flags, 2 marks a nullable field, and 5 (1 for
// system, 4 for binary) goes with _NullFlags. The name must stay within 10 characters so that a
// zero byte still ends it before the type at offset 11.
struct raw_field {
    std::string name;
    char type;
    int width;
    int decimals = 0;
    int flags = 0;
};

// A table in the byte layout of the given version: header, descriptors, end
// mark (and the back-link area of the later versions), records, 0x1A.
std::string build(unsigned char version, const std::vector<raw_field>& fields,
                  const std::vector<std::string>& records, unsigned char lang = 0) {
    const bool later = version == 0x30 || version == 0x31 || version == 0x32;
    // Starts at 1 for the deletion mark in front of the fields. For the table called simple this
    // gives 1 + 5 + 6 + 8 = 20.
    int rl = 1;
    for (const auto& f : fields) rl += f.width;
    // For simple this is 32 + 96 + 1 = 129, so its records begin at byte 129. The later versions
    // have 263 more bytes between the end mark and the first record.
    const int hl = 32 + 32 * static_cast<int>(fields.size()) + 1 + (later ? 263 : 0);
    std::string b(hl, '\0');
    b[0] = static_cast<char>(version);
    // The date of last update is kept as year minus 1900, month and day: 124, 5, 17 is 2024-05-17.
    b[1] = 124, b[2] = 5, b[3] = 17;
    // Only the low two of the four count bytes are written, low byte first, so build can describe
    // at most 65535 records.
    b[4] = static_cast<char>(records.size() & 0xFF);
    b[5] = static_cast<char>(records.size() >> 8);
    b[8] = static_cast<char>(hl & 0xFF), b[9] = static_cast<char>(hl >> 8);
    b[10] = static_cast<char>(rl & 0xFF), b[11] = static_cast<char>(rl >> 8);
    b[29] = static_cast<char>(lang);
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t at = 32 + 32 * i;
        // Replaces as many bytes as it inserts, so the header keeps its length and the rest of the
        // 11-byte name area stays zero.
        b.replace(at, fields[i].name.size(), fields[i].name);
        b[at + 11] = fields[i].type;
        // A width above 255 (old-format text only) puts its high byte where the decimals go.
        b[at + 16] = static_cast<char>(fields[i].width & 0xFF);
        b[at + 17] =
            static_cast<char>(fields[i].width > 255 ? fields[i].width >> 8 : fields[i].decimals);
        b[at + 18] = static_cast<char>(fields[i].flags);
    }
    b[32 + 32 * fields.size()] = '\r';
    for (const auto& r : records) {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a string. A record of the wrong length would shift all those after it and
        // spoil the test in a confusing way.
        EXPECT_EQ(static_cast<int>(r.size()), rl) << "test record of the wrong length";
        b += r;
    }
    return b + '\x1A';
}

// Within a 20-byte record, KOD takes bytes 1 to 5, ILOSC 6 to 11 and DATA 12 to 19, after the
// deletion mark at 0. The offsets in the damage table rest on this layout, so a change here means
// working them out again.
const std::vector<raw_field> simple = {{"KOD", 'C', 5}, {"ILOSC", 'N', 6, 2}, {"DATA", 'D', 8}};
const std::string rec1 =
    " AB123  1.50"
    "20240517";
const std::string rec2 =
    "*XY    -2.25"
    "        ";

TEST(dbf_reject, a_sound_table_reads) {
    // The undamaged table must read first; otherwise the refusals below would prove nothing about
    // the damage.
    auto t = read_dbf_bytes("T.DBF", build(0x03, simple, {rec1, rec2}));
    ASSERT_TRUE(t.ok()) << t.message();
    ASSERT_EQ(t->records.size(), 2u);
    EXPECT_EQ(text(t->records[0].values[0]), "AB123");
    EXPECT_DOUBLE_EQ(std::get<double>(t->records[0].values[1]), 1.5);
    EXPECT_EQ(std::get<date_time>(t->records[0].values[2]), (date_time{2024, 5, 17}));
    // The record starts with an asterisk, the mark for deleted, and its values are decoded all the
    // same.
    EXPECT_TRUE(t->records[1].deleted);
    EXPECT_EQ(text(t->records[1].values[0]), "XY");
    EXPECT_DOUBLE_EQ(std::get<double>(t->records[1].values[1]), -2.25);
    // A date of eight blanks is null and not an error.
    EXPECT_TRUE(is_null(t->records[1].values[2]));
    EXPECT_EQ(t->last_update, (date_time{2024, 5, 17}));
}

TEST(dbf_reject, wide_text_of_the_old_format_keeps_its_high_width_byte) {
    // In a dBase III table a C field wider than 255 keeps the high byte of its width
    // where the decimals would be: 44 + 256 = 300.
    std::string rec = " " + std::string(299, 'a') + "b";
    auto t = read_dbf_bytes("W.DBF", build(0x03, {{"OPIS", 'C', 300}}, {rec}));
    ASSERT_TRUE(t.ok()) << t.message();
    EXPECT_EQ(t->fields[0].width, 300);
    // The high byte here is 1 and must not be reported as one decimal place.
    EXPECT_EQ(t->fields[0].decimals, 0);
    EXPECT_EQ(text(t->records[0].values[0]), rec.substr(1));
}

// One byte of a good table set to another value.
struct byte_patch {
    size_t at;
    unsigned char value;
};

// A good table damaged one way: cut to `keep` bytes (whole: not cut), `drop`
// bytes taken off its end, then patched.
struct damage_case {
    const char* what;
    size_t keep;
    size_t drop;
    std::vector<byte_patch> patches;
    const char* message;
};

constexpr size_t whole = std::string::npos;

std::string damaged(const std::string& good, const damage_case& c) {
    std::string b = good.substr(0, c.keep);
    b.resize(b.size() - std::min(c.drop, b.size()));
    for (const byte_patch& p : c.patches)
        if (p.at < b.size()) b[p.at] = static_cast<char>(p.value);
    return b;
}

TEST(dbf_reject, damaged_headers_and_data) {
    // The good table: 32-byte header, descriptors at 32, 64, 96, the end mark
    // at 128, records of 20 bytes from 129 (deletion mark, KOD, ILOSC, DATA).
    const std::string good = build(0x03, simple, {rec1, rec2});
    const damage_case cases[] = {
        {"empty file", 0, 0, {}, "krótszy niż nagłówek"},
        {"10 bytes", 10, 0, {}, "krótszy niż nagłówek"},
        {"31 bytes", 31, 0, {}, "krótszy niż nagłówek"},
        {"not a table", whole, 0, {{0, 'P'}}, "to nie jest tabela dBase"},
        {"header cut inside the field list", 70, 0, {}, "dłuższy niż plik"},
        {"header length past the end", whole, 0, {{8, 0xFF}, {9, 0x7F}}, "dłuższy niż plik"},
        {"header length too small", whole, 0, {{8, 20}, {9, 0}}, "za mała"},
        {"no end mark of the field list", whole, 0, {{128, 'X'}}, "znaku końca"},
        {"header length cuts a descriptor", whole, 0, {{8, 100}, {9, 0}}, "znaku końca"},
        {"record length smaller than the fields", whole, 0, {{10, 10}}, "nie mieści pól"},
        {"last record cut", whole, 5, {}, "obcięty"},
        {"record count too large", whole, 0, {{4, 3}}, "zapowiada 3 rekordów, w pliku jest 2"},
        {"record count of four billion",
         whole,
         0,
         {{4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}},
         "obcięty"},
        {"field without a name", whole, 0, {{64, 0}}, "nie ma nazwy"},
        {"field of width 0", whole, 0, {{32 + 16, 0}}, "szerokość 0"},
        {"date field of width 6", whole, 0, {{96 + 16, 6}, {10, 18}}, "zamiast 8"},
        {"number that is not one", whole, 0, {{129 + 8, 'x'}}, "rekord 1, pole ILOSC"},
        {"impossible date", whole, 0, {{145, '1'}, {146, '3'}}, "rekord 1, pole DATA"},
        {"dBase II", whole, 0, {{0, 2}}, "dBase II"},
        {"dBase 7", whole, 0, {{0, 4}}, "dBase 7"},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = read_dbf_bytes("ZLY.DBF", damaged(good, c));
        ASSERT_FALSE(t.ok());
        EXPECT_NE(t.message().find("ZLY.DBF"), std::string::npos) << t.message();
        EXPECT_NE(t.message().find(c.message), std::string::npos) << t.message();
    }
}

TEST(dbf_reject, a_failed_record_stops_the_stream_with_the_reason) {
    std::string bad = rec2;
    // Byte 6 is the first of ILOSC, a blank until now, so the field reads "#-2.25".
    bad[6] = '#';  // second record's number
    auto r = dbf_reader::open_bytes("S.DBF", build(0x03, simple, {rec1, bad, rec1}));
    // Opening succeeds because the header is sound; values are checked only as next reaches their
    // record.
    ASSERT_TRUE(r.ok()) << r.message();
    dbf_record out;
    EXPECT_TRUE((*r)->next(out));
    EXPECT_FALSE((*r)->next(out));
    // next returns false both at the end of the table and on a failure, so a caller has to look at
    // error() to tell them apart.
    EXPECT_NE((*r)->error().message().find("rekord 2, pole ILOSC"), std::string::npos)
        << (*r)->error().message();
    // The third record is sound, yet the stream does not skip ahead to it.
    EXPECT_FALSE((*r)->next(out));  // stays failed
}

TEST(dbf_reject, values_read_leniently_where_the_format_allows) {
    const std::vector<raw_field> f = {{"L", 'L', 1}, {"N", 'N', 5, 1}, {"D", 'D', 8}};
    // Each raw record is 15 bytes: mark, L, five of N, eight of D. Small letters count for a
    // logical, a question mark or blank is null, an exponent is accepted, and a date of all zeros
    // is null like a blank one.
    const std::tuple<const char*, dbf_value, dbf_value, dbf_value> cases[] = {
        {" T +1.5"
         "00000000",
         true, 1.5, null_value{}},
        {" y  -.5"
         "        ",
         true, -0.5, null_value{}},
        {" N   12"
         "19991231",
         false, 12.0, date_time{1999, 12, 31}},
        {" ?     "
         "20000229",
         null_value{}, null_value{}, date_time{2000, 2, 29}},
        {"  1e2  "
         "        ",
         null_value{}, 100.0, null_value{}},
    };
    for (const auto& [raw, l, n, d] : cases) {
        SCOPED_TRACE(raw);
        auto t = read_dbf_bytes("L.DBF", build(0x03, f, {raw}));
        ASSERT_TRUE(t.ok()) << t.message();
        EXPECT_EQ(t->records[0].values[0], l);
        EXPECT_EQ(t->records[0].values[1], n);
        EXPECT_EQ(t->records[0].values[2], d);
    }
    // An unknown letter for a logical, a number with two points and 30 February are errors, not
    // nulls.
    const char* refused[] = {
        " X   1"
        "        ",
        " T 1.2.3"
        "        ",
        " T    1"
        "19990230"};
    for (const char* raw : refused) {
        std::string r = raw;
        // The literals are 14, 16 and 15 bytes long; this brings each to the 15 that build
        // demands.
        r.resize(15, ' ');
        EXPECT_FALSE(read_dbf_bytes("L.DBF", build(0x03, f, {r})).ok()) << raw;
    }
}

// A record of the I, Y, B, T fields below with their null flags.
std::string binary_record(int32_t i, int64_t y, unsigned char flags) {
    std::string r = " ";
    for (int k = 0; k < 4; ++k) r += static_cast<char>(static_cast<uint32_t>(i) >> (8 * k));
    for (int k = 0; k < 8; ++k) r += static_cast<char>(static_cast<uint64_t>(y) >> (8 * k));
    r += std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8);  // 2.5
    r += std::string("\x8C\x3D\x25\x00\x10\x27\x00\x00", 8);  // 1970-01-01, 10 s
    r += static_cast<char>(flags);
    return r;
}

TEST(dbf_reject, binary_fields_and_null_flags) {
    // I, Y, B, T with a null-flags field: B nullable (bit 0), T nullable (bit 1).
    const std::vector<raw_field> f = {{"I", 'I', 4},
                                      {"Y", 'Y', 8},
                                      {"B", 'B', 8, 0, 2},
                                      {"T", 'T', 8, 0, 2},
                                      {"_NullFlags", '0', 1, 0, 5}};
    auto t = read_dbf_bytes(
        "N.DBF", build(0x30, f, {binary_record(-7, -123456, 0), binary_record(1 << 30, 5, 3)}));
    ASSERT_TRUE(t.ok()) << t.message();
    ASSERT_EQ(t->fields.size(), 4u);  // _NullFlags not listed
    EXPECT_EQ(t->records[0].values[0], dbf_value(int64_t{-7}));
    EXPECT_EQ(t->records[0].values[1], dbf_value(-12.3456));
    EXPECT_EQ(t->records[0].values[2], dbf_value(2.5));
    EXPECT_EQ(t->records[0].values[3], dbf_value(date_time{1970, 1, 1, 0, 0, 10}));
    EXPECT_EQ(t->records[1].values[0], dbf_value(int64_t{1} << 30));
    EXPECT_TRUE(is_null(t->records[1].values[2]));
    EXPECT_TRUE(is_null(t->records[1].values[3]));
    EXPECT_TRUE(t->fields[2].nullable);
    EXPECT_FALSE(t->fields[0].nullable);

    // More nullable fields than the null-flags field has bits.
    std::vector<raw_field> many;
    for (int i = 0; i < 9; ++i) many.push_back({"F" + std::to_string(i), 'C', 1, 0, 2});
    many.push_back({"_NullFlags", '0', 1, 0, 5});
    auto m = read_dbf_bytes("M.DBF", build(0x30, many, {}));
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.message().find("_NullFlags"), std::string::npos) << m.message();

    // A V field whose length byte says more than the field holds.
    const std::vector<raw_field> v = {{"V", 'V', 4}, {"_NullFlags", '0', 1, 0, 5}};
    auto bad = read_dbf_bytes("V.DBF", build(0x30, v, {std::string(" ab\x00\x09\x01", 6)}));
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.message().find("pole V"), std::string::npos) << bad.message();
    auto good = read_dbf_bytes("V.DBF", build(0x30, v, {std::string(" ab\x00\x02\x01", 6)}));
    ASSERT_TRUE(good.ok()) << good.message();
    EXPECT_EQ(text(good->records[0].values[0]), "ab");
}

// A later-version memo file with block size 64 whose block 8 (at 512) holds
// a text memo of the given length and data.
std::string fpt_file(uint32_t len, const std::string& data) {
    std::string f(512, '\0');
    f[7] = 64;
    f += std::string("\x00\x00\x00\x01", 4);
    for (int k = 3; k >= 0; --k) f += static_cast<char>(len >> (8 * k));
    return f + data;
}

TEST(dbf_reject, memo_files_missing_or_damaged) {
    // dBase III memo field (10 digits) in a 0x83 table, a later M field (4 bytes) in 0x30.
    const std::vector<raw_field> iii = {{"OPIS", 'M', 10}};
    const std::string iii_table = build(0x83, iii, {"          1", "           "});
    auto missing = read_dbf_bytes("TOWARY.DBF", iii_table);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("TOWARY.DBT"), std::string::npos) << missing.message();

    std::string dbt(512, '\0');
    dbt += "Opis towaru\x1A\x1A";
    auto ok = read_dbf_bytes("TOWARY.DBF", iii_table, dbt);
    ASSERT_TRUE(ok.ok()) << ok.message();
    EXPECT_EQ(text(ok->records[0].values[0]), "Opis towaru");
    EXPECT_EQ(text(ok->records[1].values[0]), "");
    // Without a terminator the memo runs to the end of the file.
    auto open_end = read_dbf_bytes("TOWARY.DBF", iii_table, std::string(512, '\0') + "abc");
    ASSERT_TRUE(open_end.ok()) << open_end.message();
    EXPECT_EQ(text(open_end->records[0].values[0]), "abc");

    // The block size a dBase IV .dbt names, and the fixed 512 of dBase III whatever its
    // header holds there.
    std::string iv(64, '\0');
    iv[20] = 64;
    iv += std::string("\xFF\xFF\x08\x00\x0B\x00\x00\x00", 8) + "abc";
    auto iv_table = read_dbf_bytes("IV.DBF", build(0x8B, iii, {"          1"}), iv);
    ASSERT_TRUE(iv_table.ok()) << iv_table.message();
    EXPECT_EQ(text(iv_table->records[0].values[0]), "abc");
    std::string iii_memo = dbt;
    iii_memo[20] = 64;
    auto iii_fixed = read_dbf_bytes("TOWARY.DBF", iii_table, iii_memo);
    ASSERT_TRUE(iii_fixed.ok()) << iii_fixed.message();
    EXPECT_EQ(text(iii_fixed->records[0].values[0]), "Opis towaru");

    const std::vector<raw_field> later = {{"OPIS", 'M', 4}};
    const std::string later_table = build(0x30, later, {std::string(" \x08\x00\x00\x00", 5)});
    auto good = read_dbf_bytes("T.dbf", later_table, fpt_file(4, "\xA3\xB9kaXX"));
    ASSERT_TRUE(good.ok()) << good.message();
    // The memo text is in the table's code page (0 here: Windows-1250); its length ends it.
    EXPECT_EQ(text(good->records[0].values[0]), "Łąka");

    const std::tuple<const char*, std::string, const char*> damaged[] = {
        {"length past the end", fpt_file(100, "abc"), "wychodzi poza plik"},
        {"block past the end", std::string(512, '\0').replace(7, 1, "\x40"), "poza danymi"},
        {"memo file shorter than its header", std::string(10, '\0'), "krótszy niż nagłówek"},
        {"block size 0", std::string(600, '\0'), "rozmiar bloku 0"},
    };
    for (const auto& [what, memo, message] : damaged) {
        SCOPED_TRACE(what);
        auto t = read_dbf_bytes("T.dbf", later_table, memo);
        ASSERT_FALSE(t.ok());
        EXPECT_NE(t.message().find("T.fpt"), std::string::npos) << t.message();
        EXPECT_NE(t.message().find(message), std::string::npos) << t.message();
    }

    // A dBase III memo pointer that is not a number.
    auto junk = read_dbf_bytes("J.DBF", build(0x83, iii, {"       12ab"}), dbt);
    ASSERT_FALSE(junk.ok());
    EXPECT_NE(junk.message().find("numer bloku memo"), std::string::npos) << junk.message();
}

TEST(dbf_reject, code_page_byte_chooses_the_decoding) {
    const std::vector<raw_field> f = {{"NAZWA", 'C', 6}};
    // A word in the bytes of each page, the page the byte names, the word read.
    const std::string win = " \xA3\xD3\x44\x8F  ";  // ŁÓDŹ in Windows-1250
    const std::string dos = " \x9D\xE0\x44\x8D  ";  // ŁÓDŹ in CP852
    struct page_case {
        unsigned char lang;
        std::string rec;
        codepage cp;
        codepage_origin origin;
        const char* word;
    };
    const page_case cases[] = {
        {0xC8, win, codepage::cp1250, codepage_origin::header, "ŁÓDŹ"},
        {0x00, win, codepage::cp1250, codepage_origin::none_named, "ŁÓDŹ"},
        {0xF0, win, codepage::cp1250, codepage_origin::unknown, "ŁÓDŹ"},
        {0x64, dos, codepage::cp852, codepage_origin::header, "ŁÓDŹ"},
        {0x23, dos, codepage::cp852, codepage_origin::header, "ŁÓDŹ"},
        {0x69, " \x9C\xA3\x44\xA0  ", codepage::mazovia, codepage_origin::header, "ŁÓDŹ"},
        {0x69, " \x86\x8D\x91\xA7  ", codepage::mazovia, codepage_origin::header, "ąćęż"},
        {0x03, " Cr\xE8me ", codepage::cp1252, codepage_origin::header, "Crème"},
        {0x57, " Cr\xE8me ", codepage::cp1252, codepage_origin::header, "Crème"},
        {0xC9, " \xC6\xD3\xCA   ", codepage::cp1251, codepage_origin::header, "ЖУК"},
        {0x65, " \x86\x93\x8A   ", codepage::cp866, codepage_origin::header, "ЖУК"},
        {0x26, " \x86\x93\x8A   ", codepage::cp866, codepage_origin::header, "ЖУК"},
        {0x01, " \x80\x81\xE1   ", codepage::cp437, codepage_origin::header, "Çüß"},
        {0x02, " \x9D\xD1\xE1   ", codepage::cp850, codepage_origin::header, "ØÐß"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        auto t = read_dbf_bytes("P.DBF", build(0x03, f, {c.rec}, c.lang));
        ASSERT_TRUE(t.ok()) << t.message();
        EXPECT_EQ(t->cp, c.cp);
        EXPECT_EQ(t->cp_origin, c.origin);
        EXPECT_EQ(t->language_driver, c.lang);
        EXPECT_EQ(text(t->records[0].values[0]), c.word);
    }
    // A page the caller names wins over the byte, whatever the byte says.
    auto given =
        read_dbf_bytes("P.DBF", build(0x03, f, {dos}, 0xC8), std::nullopt, codepage::cp852);
    ASSERT_TRUE(given.ok()) << given.message();
    EXPECT_EQ(given->cp_origin, codepage_origin::given);
    EXPECT_EQ(text(given->records[0].values[0]), "ŁÓDŹ");
}

TEST(dbf_reject, reading_a_missing_file_names_it) {
    orb::test::temp_dir d;
    auto t = read_dbf((d.path() / "BRAK.DBF").string());
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.message().find("BRAK.DBF"), std::string::npos) << t.message();
    // A directory exists but is not a readable table, so it must end in a failure too.
    auto dir = read_dbf(d.str());
    EXPECT_FALSE(dir.ok());
    // A table whose memo file is not beside it.
    const std::vector<raw_field> f = {{"OPIS", 'M', 4}};
    // The pointer is 0, which means no memo, yet the table is refused: having an M field is enough
    // to require the memo file.
    auto p = d.write("calls.dbf", build(0x30, f, {std::string(" \0\0\0\0", 5)}));
    auto m = read_dbf(p.string());
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.message().find("calls.fpt"), std::string::npos) << m.message();
    // The same table now reads, with a memo file that differs from it in letter case. The 64 in
    // byte 7 gives the header a valid block size, without which it would be refused.
    d.write("CALLS.FPT", std::string(512, '\0').replace(7, 1, "\x40"));
    auto found = read_dbf(p.string());
    ASSERT_TRUE(found.ok()) << found.message();
    EXPECT_EQ(text(found->records[0].values[0]), "");
}

}  // namespace
}  // namespace orb::formats::test

namespace orb::formats::test {
namespace {

// Every cut of real tables and memo files: a table cut before the end of its
// last record fails and names the file; cut after it (only the end mark
// lost) it reads whole. A cut memo file reads or fails, never crashes.
TEST(dbf_reject, every_cut_of_real_files_fails_cleanly) {
    // The second name is the memo file, or null for a table without one.
    const std::pair<const char*, const char*> files[] = {
        {"dbfread/people.dbf", nullptr},
        {"dbfread/memotest.dbf", "dbfread/memotest.FPT"},
        {"php-xbase/vfp.dbf", "php-xbase/vfp.fpt"},
        {"infused-dbf/dbase_8b.dbf", "infused-dbf/dbase_8b.dbt"},
        {"infused-dbf/later-format/calls.dbf", "infused-dbf/later-format/calls.FPT"},
    };
    for (const auto& [table, memo_file] : files) {
        SCOPED_TRACE(table);
        const std::string bytes = orb::test::temp_dir::read(fixture_path(table));
        std::optional<std::string> memo;
        if (memo_file) memo = orb::test::temp_dir::read(fixture_path(memo_file));
        // The uncut table gives the record count that the cuts are measured against.
        auto whole = read_dbf_bytes("CUT.DBF", bytes, memo);
        ASSERT_TRUE(whole.ok()) << whole.message();
        // The casts matter where char is signed: a byte of 0x80 or more would turn negative and
        // spoil the sum.
        const size_t hl =
            static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const size_t rl =
            static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
        // The first byte after the last record. A cut exactly here loses no data, so it belongs to
        // the cuts that must still read.
        const size_t end = hl + rl * whole->records.size();
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            auto t = read_dbf_bytes("CUT.DBF", std::string_view(bytes).substr(0, cut), memo);
            if (cut < end) {
                ASSERT_FALSE(t.ok()) << "cut at " << cut;
                ASSERT_NE(t.message().find("CUT.DBF"), std::string::npos) << t.message();
            } else {
                ASSERT_TRUE(t.ok()) << "cut at " << cut << ": " << t.message();
                ASSERT_EQ(t->records.size(), whole->records.size());
            }
        }
        if (!memo) continue;
        // Tries at least 300 cuts of a larger memo file and every byte of a small one. Without the
        // lower limit of 1 the step would be 0 below 300 bytes and the loop would not end.
        for (size_t cut = 0; cut < memo->size(); cut += std::max<size_t>(1, memo->size() / 300)) {
            auto t = read_dbf_bytes("CUT.DBF", bytes, std::string_view(*memo).substr(0, cut));
            // Both outcomes are allowed, because a cut may fall behind the last memo in use; a
            // failure only has to give a reason.
            if (!t.ok()) {
                ASSERT_FALSE(t.message().empty());
            }
        }
    }
}

}  // namespace
}  // namespace orb::formats::test
