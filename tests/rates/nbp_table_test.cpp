// The reader of the bank's table documents: the real table C, generated
// tables A, and the documents and positions it must refuse.
#include "rates/nbp_table.h"

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "rates/nbp_docs.h"
#include "support/temp_dir.h"

namespace orb::rates {
namespace {

using test::nbp_doc;

TEST(nbp_table, reads_the_banks_table_c_per_unit_with_its_polish_names) {
    auto t =
        read_nbp_table(test::temp_dir::read(test::fixture("nbp/c073z070413.xml")), table_kind::c);
    ASSERT_TRUE(t) << t.message();
    EXPECT_EQ(t->number, "73/C/NBP/2007");
    EXPECT_EQ(t->published, (date_time{2007, 4, 13, 0, 0, 0}));
    // data_notowania is no position: the 14 currencies are.
    ASSERT_EQ(t->positions.size(), 14u);
    EXPECT_EQ(t->positions[0].code, "USD");
    EXPECT_DOUBLE_EQ(t->positions[0].buying, 2.8210);
    EXPECT_DOUBLE_EQ(t->positions[0].selling, 2.8780);
    const nbp_position& huf = t->positions[4];
    EXPECT_EQ(huf.name, "forint (Węgry)");
    EXPECT_EQ(huf.code, "HUF");
    EXPECT_DOUBLE_EQ(huf.multiplier, 100);
    EXPECT_DOUBLE_EQ(huf.buying, 0.015457);
    EXPECT_DOUBLE_EQ(huf.selling, 0.015769);
    for (const auto& p : t->positions) EXPECT_EQ(p.problem, "") << p.code;
}

TEST(nbp_table, a_declaration_after_a_newline_is_not_well_formed) {
    auto t = read_nbp_table(
        test::temp_dir::read(test::fixture("nbp/bad-c073z070413-leading-newline.xml")),
        table_kind::c);
    ASSERT_FALSE(t);
    EXPECT_NE(t.message().find("uszkodzony"), std::string::npos) << t.message();
}

TEST(nbp_table, table_a_headers_in_any_case_codes_cut_to_three_and_rates_per_unit) {
    std::string doc = nbp_doc('A', "005/A/NBP/2012", "2012-01-09",
                              {{"euro", "1", "EURO", "4,4640", ""},
                               {"jen (Japonia)", "100", "JPY", "4,4697", ""},
                               {"złoty testowy", "1", " XTS ", " 1,5 ", ""}});
    // The header names are matched without regard to case.
    for (const char* tag : {"numer_tabeli", "data_publikacji"}) {
        const std::string upper_tag = upper(tag);
        for (size_t at = doc.find(tag); at != std::string::npos; at = doc.find(tag))
            doc.replace(at, std::string(tag).size(), upper_tag);
    }
    auto t = read_nbp_table(doc, table_kind::a);
    ASSERT_TRUE(t) << t.message();
    EXPECT_EQ(t->number, "005/A/NBP/2012");
    EXPECT_EQ(t->published, (date_time{2012, 1, 9, 0, 0, 0}));
    ASSERT_EQ(t->positions.size(), 3u);
    EXPECT_EQ(t->positions[0].code, "EUR");
    EXPECT_DOUBLE_EQ(t->positions[0].mid, 4.4640);
    EXPECT_DOUBLE_EQ(t->positions[1].mid, 0.044697);
    EXPECT_EQ(t->positions[2].name, "złoty testowy");
    EXPECT_EQ(t->positions[2].code, "XTS");
    EXPECT_DOUBLE_EQ(t->positions[2].mid, 1.5);
}

TEST(nbp_table, table_c_leaves_out_positions_without_code_or_selling_rate) {
    auto t = read_nbp_table(nbp_doc('C', "5/C/NBP/2012", "2012-01-09",
                                    {{"euro", "1", "EUR", "4,40", "4,50"},
                                     {"bez kodu", "1", "", "1,00", "1,10"},
                                     {"bez sprzedaży", "1", "ABC", "1,00", "0,0000"},
                                     {"dolar", "1", "USD", "3,40", "3,50"}}),
                            table_kind::c);
    ASSERT_TRUE(t) << t.message();
    ASSERT_EQ(t->positions.size(), 2u);
    EXPECT_EQ(t->positions[0].code, "EUR");
    EXPECT_EQ(t->positions[1].code, "USD");
}

TEST(nbp_table, positions_that_are_not_numbers_store_nothing_the_rest_stands) {
    struct {
        const char* mult;
        const char* rate;
        const char* problem;  // "" = usable
    } cases[] = {
        {"1", "4,4640", ""},
        {"1", "abc", "kurs średni \"abc\" nie jest liczbą"},
        {"1", "", "kurs średni \"\" nie jest liczbą"},
        {"1", "4,46,40", "kurs średni \"4,46,40\" nie jest liczbą"},
        {"1", "-4,46", "kurs średni \"-4,46\" nie jest liczbą"},
        {"0", "4,4640", "przelicznik \"0\" nie jest liczbą większą od zera"},
        {"sto", "4,4640", "przelicznik \"sto\" nie jest liczbą większą od zera"},
        {"1", "99999999999", "kurs średni \"99999999999\" jest za duży"},
    };
    std::vector<test::nbp_pos> positions;
    for (const auto& c : cases) positions.push_back({"waluta", c.mult, "XYZ", c.rate, ""});
    auto t = read_nbp_table(nbp_doc('A', "1/A/NBP/2012", "2012-01-02", positions), table_kind::a);
    ASSERT_TRUE(t) << t.message();
    ASSERT_EQ(t->positions.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(t->positions[i].problem, cases[i].problem) << i;
}

TEST(nbp_table, documents_that_are_refused_whole) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>";
    const std::string good_pos =
        "<pozycja><nazwa_waluty>euro</nazwa_waluty><przelicznik>1</przelicznik>"
        "<kod_waluty>EUR</kod_waluty><kurs_sredni>4,1</kurs_sredni></pozycja>";
    const std::string headers =
        "<numer_tabeli>1/A/NBP/2012</numer_tabeli><data_publikacji>2012-01-02</data_publikacji>";
    struct {
        std::string doc;
        const char* why;
    } cases[] = {
        {"", "nie ma elementu głównego"},
        {head, "nie ma elementu głównego"},
        {head + "<tabela_kursow>" + headers + good_pos, "uszkodzony"},
        {head + "<tabela_kursow>" + headers + "</tabela>", "uszkodzony"},
        {"<html><body>Not Found</body></html><p/>", "więcej niż jeden element"},
        {head + "<tabela_kursow>" + headers +
             "<pozycja><nazwa_waluty>euro</nazwa_waluty><przelicznik>1</przelicznik>"
             "<kod_waluty>EUR</kod_waluty></pozycja></tabela_kursow>",
         "ma 3 z 4 potrzebnych"},
        {head +
             "<tabela_kursow><numer_tabeli></numer_tabeli>"
             "<data_publikacji>2012-01-02</data_publikacji>" +
             good_pos + "</tabela_kursow>",
         "brak numeru tabeli"},
        {head + "<tabela_kursow><numer_tabeli>1/A</numer_tabeli>" + good_pos + "</tabela_kursow>",
         "brak daty publikacji"},
        {head +
             "<tabela_kursow><numer_tabeli>1/A</numer_tabeli>"
             "<data_publikacji>2012-02-30</data_publikacji>" +
             good_pos + "</tabela_kursow>",
         "nie jest datą"},
        {"<?xml version=\"1.0\" encoding=\"X-NIEZNANE\"?><tabela_kursow/>", "nieznane kodowanie"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><tabela_kursow/>", "nieobsługiwane"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>\xC5</t>", "niezgodne z kodowaniem"},
    };
    for (const auto& c : cases) {
        auto t = read_nbp_table(c.doc, table_kind::a);
        ASSERT_FALSE(t) << c.doc;
        EXPECT_NE(t.message().find(c.why), std::string::npos) << c.doc << " -> " << t.message();
    }
}

TEST(nbp_table, a_utf8_document_with_a_byte_order_mark_reads) {
    auto t = read_nbp_table(
        "\xEF\xBB\xBF<tabela_kursow><numer_tabeli>7/A/NBP/2012</numer_tabeli>"
        "<data_publikacji>2012-01-11</data_publikacji><pozycja><nazwa_waluty>złoty"
        "</nazwa_waluty><przelicznik>1</przelicznik><kod_waluty>ZZZ</kod_waluty>"
        "<kurs_sredni>2,5</kurs_sredni></pozycja></tabela_kursow>",
        table_kind::a);
    ASSERT_TRUE(t) << t.message();
    ASSERT_EQ(t->positions.size(), 1u);
    EXPECT_EQ(t->positions[0].name, "złoty");
}

TEST(nbp_table, parse_rate_accepts_the_banks_numbers_only) {
    struct {
        const char* text;
        bool ok;
        double v;
    } cases[] = {{"4,4640", true, 4.464}, {" 0,0123 ", true, 0.0123},
                 {"12", true, 12},        {"4.4640", true, 4.464},
                 {"", false, 0},          {",5", false, 0},
                 {"5,", false, 0},        {"1e5", false, 0},
                 {"4,4,4", false, 0},     {"nan", false, 0},
                 {"+1", false, 0}};
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(parse_rate(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.text;
        }
    }
}

}  // namespace
}  // namespace orb::rates
