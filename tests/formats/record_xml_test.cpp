// The record file XML form: what the supplier receives (bytes, code page,
// schema accepted by xmllint), what the reader makes of documents it gets.
#include "formats/record_xml.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "common/codepage.h"
#include "support/rounding_cases.h"
#include "support/temp_dir.h"

namespace orb::formats {
namespace {

const std::vector<record_field> zmc_fields = {
    {"LICZ_PORZ", 'N', 6, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0},
    {"ILOSC", 'N', 10, 0},    {"CENA", 'N', 12, 0},     {"PRIOR", 'C', 1, 0},
    {"INDEKS", 'N', 8, 0},
};

record_table zmc_table() {
    record_table t{"T_ZMC", zmc_fields, {}};
    t.rows.push_back({1.0, std::string("FL-100  "), std::string("Filtr oleju łódź Ż"), 2500.0,
                      12340.0, std::string("S"), 12345678.0});
    t.rows.push_back(
        {2.0, std::string("A&B<1>"), std::string(""), 0.0, 0.0, std::string("S"), 7.0});
    return t;
}

std::string write_ok(const record_table& t) {
    result<std::string> r = write_record_xml(t);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.ok() ? *r : std::string();
}

int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Splits a written document into its inline schema and the document without
// it, and asks xmllint whether the records match the schema.
int xmllint_validates(const std::string& bytes) {
    orb::test::temp_dir dir;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size(),
                                pugi::parse_default | pugi::parse_declaration,
                                pugi::encoding_latin1));
    pugi::xml_node root = doc.document_element();
    pugi::xml_node schema = root.first_child();
    EXPECT_STREQ(schema.name(), "xsd:schema");
    pugi::xml_document xsd;
    xsd.append_copy(schema);
    xsd.save_file((dir.path() / "s.xsd").c_str(), "  ", pugi::format_default,
                  pugi::encoding_latin1);
    root.remove_child(schema);
    // The records keep their own bytes: written back as Latin-1 the document's
    // bytes are unchanged, and the declaration still names Windows-1250.
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_latin1);
    std::string body = out.str();
    std::string docbytes = body;
    dir.write("d.xml", docbytes);
    return run("xmllint --noout --schema " + (dir.path() / "s.xsd").string() + " " +
               (dir.path() / "d.xml").string() + " 2>/dev/null");
}

TEST(record_xml_write, order_lines_in_windows_1250_with_plain_numbers) {
    std::string x = write_ok(zmc_table());
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>", 0),
              0u)
        << x.substr(0, 80);
    // ł and Ż as their Windows-1250 bytes, never as UTF-8.
    EXPECT_NE(x.find("<nazwa>Filtr oleju \xB3\xF3\x64\x9F \xAF</nazwa>"), std::string::npos) << x;
    EXPECT_EQ(x.find("\xC5\x82"), std::string::npos);
    EXPECT_NE(x.find("<kod_prod>FL-100</kod_prod>"), std::string::npos);  // no trailing blanks
    EXPECT_NE(x.find("<ilosc>2500</ilosc>"), std::string::npos);
    EXPECT_NE(x.find("<cena>12340</cena>"), std::string::npos);
    EXPECT_NE(x.find("<indeks>12345678</indeks>"), std::string::npos);
    EXPECT_NE(x.find("<kod_prod>A&amp;B&lt;1&gt;</kod_prod>"), std::string::npos);
    // The schema is the root's first child, then the records in table order.
    size_t schema = x.find("<xsd:schema"), first = x.find("<t_zmc>"),
           second = x.find("<t_zmc>", first + 1);
    EXPECT_LT(x.find("<orb_records>"), schema);
    EXPECT_LT(schema, first);
    EXPECT_LT(first, second);
    EXPECT_LT(x.find("<licz_porz>1</licz_porz>"), x.find("<licz_porz>2</licz_porz>"));
    EXPECT_NE(x.find("<xsd:maxLength value=\"20\""), std::string::npos);
    EXPECT_NE(x.find("<xsd:totalDigits value=\"12\""), std::string::npos);
}

TEST(record_xml_write, xmllint_accepts_the_records_against_the_inline_schema) {
    record_table t = zmc_table();
    t.name = "t_mix";
    t.fields.push_back({"DATA", 'D', 8, 0});
    t.fields.push_back({"CZAS", 'T', 8, 0});
    t.fields.push_back({"KWOTA", 'N', 12, 2});
    t.fields.push_back({"TAK", 'L', 1, 0});
    t.rows[0].insert(t.rows[0].end(),
                     {date_time{2012, 3, 2}, date_time{2012, 3, 2, 9, 5, 3}, -12.345, true});
    t.rows[1].insert(t.rows[1].end(), {date_time{}, date_time{}, 0.0, false});
    std::string x = write_ok(t);
    EXPECT_NE(x.find("<data>2012-03-02</data>"), std::string::npos);
    EXPECT_NE(x.find("<data>1899-12-30</data>"), std::string::npos);  // the empty date
    EXPECT_NE(x.find("<czas>2012-03-02T09:05:03</czas>"), std::string::npos);
    EXPECT_NE(x.find("<kwota>-12.35</kwota>"), std::string::npos);
    EXPECT_NE(x.find("<kwota>0.00</kwota>"), std::string::npos);
    EXPECT_EQ(xmllint_validates(x), 0) << x;

    // The schema really constrains: a code one character too long is refused.
    std::string bad = x;
    size_t at = bad.find("<kod_prod>FL-100</kod_prod>");
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, 27, "<kod_prod>" + std::string(21, 'X') + "</kod_prod>");
    EXPECT_NE(xmllint_validates(bad), 0);
    // and so is a price with decimals where the field has none.
    bad = x;
    at = bad.find("<cena>12340</cena>");
    bad.replace(at, 18, "<cena>12340.5</cena>");
    EXPECT_NE(xmllint_validates(bad), 0);
}

TEST(record_xml_write, a_value_that_does_not_fit_fails_and_names_the_field) {
    struct bad_case {
        const char* what;
        record_field field;
        record_value v;
    } cases[] = {
        {"text too long", {"KOD", 'C', 3, 0}, std::string("ABCD")},
        {"number too wide", {"ILOSC", 'N', 4, 0}, 12345.0},
        {"negative too wide", {"ILOSC", 'N', 4, 1}, -99.9},
        {"text in a number", {"ILOSC", 'N', 6, 0}, std::string("12")},
        {"number in a date", {"DATA", 'D', 8, 0}, 5.0},
        {"impossible date", {"DATA", 'D', 8, 0}, date_time{2023, 2, 29}},
        {"infinite", {"ILOSC", 'N', 10, 0}, 1e308 * 10},
    };
    for (const bad_case& c : cases) {
        record_table t{"T_X", {c.field}, {{c.v}}};
        result<std::string> r = write_record_xml(t);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.message().find(orb::lower(c.field.name)), std::string::npos)
            << c.what << ": " << r.message();
    }
    // Trailing blanks do not count against the width.
    record_table fits{"T_X", {{"KOD", 'C', 3, 0}}, {{std::string("ABC   ")}}};
    EXPECT_TRUE(write_record_xml(fits).ok());
}

TEST(record_xml_read, round_trip_gives_the_values_back) {
    record_table t = zmc_table();
    t.fields.push_back({"DATA", 'D', 8, 0});
    t.fields.push_back({"KWOTA", 'N', 12, 2});
    t.rows[0].insert(t.rows[0].end(), {date_time{2012, 3, 2}, -12.5});
    t.rows[1].insert(t.rows[1].end(), {date_time{}, 0.0});
    result<std::vector<record_row>> rows = read_record_xml(write_ok(t), t.fields);
    ASSERT_TRUE(rows.ok()) << rows.message();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*rows)[0][1]), "FL-100");
    EXPECT_EQ(std::get<std::string>((*rows)[0][2]), "Filtr oleju łódź Ż");
    EXPECT_EQ(std::get<double>((*rows)[0][3]), 2500.0);
    EXPECT_EQ(std::get<double>((*rows)[0][6]), 12345678.0);
    EXPECT_EQ(std::get<date_time>((*rows)[0][7]), (date_time{2012, 3, 2}));
    EXPECT_EQ(std::get<double>((*rows)[0][8]), -12.5);
    EXPECT_EQ(std::get<std::string>((*rows)[1][1]), "A&B<1>");
    EXPECT_TRUE(std::get<date_time>((*rows)[1][7]).empty());  // 1899-12-30 reads as empty
}

TEST(record_xml_read, the_rounding_table_holds_for_numbers_read) {
    for (const auto& c : orb::test::rounding_cases) {
        // The text the supplier's program would write for the value.
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, c.x, std::chars_format::fixed);
        const std::string doc = "<r><a><n>" + std::string(text, end.ptr) + "</n></a></r>";
        SCOPED_TRACE(doc);
        const std::vector<record_field> fields = {{"N", 'N', 20, c.decimals}};
        result<std::vector<record_row>> rows = read_record_xml(doc, fields);
        ASSERT_TRUE(rows.ok()) << rows.message();
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(std::get<double>((*rows)[0][0]), c.want);
    }
}

const std::vector<record_field> ans_fields = {
    {"LINIA", 'C', 10, 0}, {"ILOSC", 'N', 8, 3}, {"DATA", 'D', 8, 0}};

TEST(record_xml_read, documents_it_accepts) {
    struct accept_case {
        const char* what;
        std::string doc;
        size_t rows;
        std::string linia0;  // first record's linia
        double ilosc0;
    } cases[] = {
        {"another root name, schema ignored, upper-case field names",
         "<?xml version=\"1.0\" encoding=\"Windows-1250\"?><Dane><xs:schema "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"x\"/></xs:schema>"
         "<t_ans><LINIA>Dost\xEApne</LINIA><Ilosc>1.5</Ilosc></t_ans><t_ans/></Dane>",
         2, "Dostępne", 1.5},
        {"UTF-8 declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><a><linia>Źle</linia></a></r>", 1, "Źle", 0},
        {"no declaration, Windows-1250 bytes",
         "<r><a><linia>\x8C"
         "le</linia></a></r>",
         1, "Śle", 0},
        {"unknown elements ignored, text cut to the width, blanks dropped",
         "<r><a><inne>x</inne><linia>0123456789ABC</linia><ilosc> 2.0004 </ilosc></a></r>", 1,
         "0123456789", 2.0},
        {"no records", "<r/>", 0, "", 0},
        {"entity declarations are not expanded",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<r><a><linia>&amp;x</linia></a></r>",
         1, "&x", 0},
        {"an undeclared entity stays as written", "<r><a><linia>&x;</linia></a></r>", 1, "&x;", 0},
        {"CDATA text", "<r><a><linia><![CDATA[<b>]]></linia></a></r>", 1, "<b>", 0},
    };
    for (const accept_case& c : cases) {
        result<std::vector<record_row>> rows = read_record_xml(c.doc, ans_fields);
        ASSERT_TRUE(rows.ok()) << c.what << ": " << rows.message();
        ASSERT_EQ(rows->size(), c.rows) << c.what;
        if (c.rows == 0) continue;
        EXPECT_EQ(std::get<std::string>((*rows)[0][0]), c.linia0) << c.what;
        EXPECT_EQ(std::get<double>((*rows)[0][1]), c.ilosc0) << c.what;
        EXPECT_TRUE(std::get<date_time>((*rows)[0][2]).empty()) << c.what;  // missing: blank
    }
}

TEST(record_xml_read, documents_it_refuses_with_a_message) {
    struct reject_case {
        const char* what;
        std::string doc;
        const char* says;
    } cases[] = {
        {"empty", "", "XML"},
        {"not XML", "C_SUM=1234\r\n", "XML"},
        {"cut short", "<r><a><linia>x</linia>", "XML"},
        {"a number that is not one", "<r><a><ilosc>1,5</ilosc></a></r>", "ilosc"},
        {"a number in exponent form", "<r><a><ilosc>1e3</ilosc></a></r>", "ilosc"},
        {"an impossible date", "<r><a><data>2023-02-29</data></a></r>", "data"},
        {"a date in another form", "<r><a><data>02.03.2012</data></a></r>", "data"},
        {"an encoding we do not read", "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><r/>",
         "kodowanie"},
        {"UTF-8 declared but not UTF-8",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a><linia>\xB3</linia></a></r>", "UTF-8"},
    };
    for (const reject_case& c : cases) {
        result<std::vector<record_row>> rows = read_record_xml(c.doc, ans_fields);
        ASSERT_FALSE(rows.ok()) << c.what;
        EXPECT_NE(rows.message().find(c.says), std::string::npos)
            << c.what << ": " << rows.message();
    }
}

}  // namespace
}  // namespace orb::formats
