// The table types of the list switch: letters to tables, the grid columns
// of each type against the catalogue, and what a cell shows.
#include "pricelist/screen/list_types.h"

#include <gtest/gtest.h>

#include "pricelist/import/import_format.h"
#include "store/catalogue.h"

namespace orb::pricelist {
namespace {

TEST(list_types, letters_choose_their_tables) {
    struct c {
        const char* letter;
        const char* table;
        const char* price;
        size_t columns;
    } cases[] = {
        {"X", "CENY_XX", "CENA", 11},   {"N", "CENY_NS", "CENA", 7},
        {"P", "CENY_PG", "CENA", 10},   {"C", "CENY_PG", "CENA", 10},
        {"M", "CENY_MB", "CENA_D", 13}, {"D", "CENY_DB", "CENA_D", 13},
        {"S", "CENY_SB", "CENA", 7},    {"Z", "CENY_MZ", "CENA", 11},
        {"V", "CENY_VL", "CENA", 12},   {"U", "CENY_SU", "CENA", 6},
        {"F", "CENY_FI", "CENA", 15},   {"m", "CENY_MB", "CENA_D", 13},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.letter);
        const list_type* t = find_list_type(k.letter);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->table, k.table);
        EXPECT_EQ(t->price_field, k.price);
        EXPECT_EQ(t->columns.size(), k.columns);
    }
    for (const char* letter : {"", " ", "Q", "A", "1", "|"}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(find_list_type(letter), nullptr);
    }
    // Only the basic list colours its rows and shows the catalogue index;
    // only "V" takes unit and VAT from the record.
    for (const auto& t : list_types()) {
        SCOPED_TRACE(t.letters);
        EXPECT_EQ(t.substitute_colours, t.letters == "X");
        EXPECT_EQ(t.indeks_from_record, t.letters == "X");
        EXPECT_EQ(t.unit_and_vat_from_record, t.letters == "V");
    }
}

// Each type names its reader once: the format's letters and table are the
// type's own, every format belongs to a type and to one only; the basic list
// has none (the online update fills it).
TEST(list_types, every_type_but_the_basic_list_names_its_reader) {
    std::vector<const import_format*> named;
    for (const auto& t : list_types()) {
        SCOPED_TRACE(t.letters);
        if (t.letters == "X") {
            EXPECT_EQ(t.format, nullptr);
            continue;
        }
        ASSERT_NE(t.format, nullptr);
        EXPECT_EQ(t.format->letters, t.letters);
        EXPECT_EQ(t.format->table, t.table);
        for (const char l : t.letters) EXPECT_EQ(find_import_format(std::string(1, l)), t.format);
        named.push_back(t.format);
    }
    EXPECT_EQ(named, import_formats());
}

TEST(list_types, every_column_shows_a_field_of_its_table) {
    for (const auto& t : list_types()) {
        SCOPED_TRACE(t.table);
        const auto def = store::find_table(t.table);
        ASSERT_TRUE(def);
        ASSERT_NE(def->field(t.price_field), nullptr);
        ASSERT_GE(def->tags.size(), 2u);
        EXPECT_EQ(def->tags[0].expr, "upper(kod_prod)");
        EXPECT_EQ(def->tags[1].expr, "upper(nazwa)");
        for (const auto& c : t.columns) {
            SCOPED_TRACE(c.caption);
            EXPECT_GE(c.width, 3);
            EXPECT_LE(c.width, 40);
            if (c.kind == column_kind::currency) {
                EXPECT_EQ(c.caption, "Wal.");
                EXPECT_TRUE(c.field.empty());
                continue;
            }
            const store::field_def* f = def->field(c.field);
            ASSERT_NE(f, nullptr) << c.field;
            if (c.kind == column_kind::date_of) {
                EXPECT_EQ(f->type, 'T');
            }
        }
    }
}

TEST(list_types, basic_list_columns_in_order) {
    const list_type* x = find_list_type("X");
    ASSERT_NE(x, nullptr);
    std::vector<std::string> captions, fields;
    for (const auto& c : x->columns) {
        captions.push_back(c.caption);
        fields.push_back(c.field);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Oznaczenie", "Nazwa", "Oznaczenie", "VAT",
                                                  "Grupa", "Flaga", "Typ.zm.", "Cena", "Stan",
                                                  "Jedn.miary", "Indeks"}));
    EXPECT_EQ(fields,
              (std::vector<std::string>{"KOD_PROD", "NAZWA", "KOD_DOSTAW", "VAT", "GRUPA", "FLAGA",
                                        "TYP_ZAM", "CENA", "STAN", "JEDN_MIARY", "INDEKS"}));
    // Widths follow the fields: a 50-character name is capped, a code is 20.
    EXPECT_EQ(x->columns[0].width, 20);
    EXPECT_EQ(x->columns[1].width, 40);
    EXPECT_EQ(x->columns[5].width, 5);  // "Flaga" is wider than its 1-character field
}

// A row of CENY_MZ in field order, built from the catalogue.
std::vector<store::value> mz_row(double cena_d, double vat, date_time time_cen) {
    const auto def = store::find_table("CENY_MZ");
    std::vector<store::value> v;
    for (const auto& f : def->fields) {
        if (f.name == "KOD_PROD")
            v.emplace_back(std::string("AB-1") + std::string(16, ' '));
        else if (f.name == "CENA_D")
            v.emplace_back(cena_d);
        else if (f.name == "VAT")
            v.emplace_back(vat);
        else if (f.name == "TIME_CEN")
            v.emplace_back(time_cen);
        else if (f.type == 'N')
            v.emplace_back(0.0);
        else if (f.type == 'D' || f.type == 'T')
            v.emplace_back(date_time{});
        else
            v.emplace_back(std::string(static_cast<size_t>(f.width), ' '));
    }
    return v;
}

const grid_column& column(const list_type& t, const std::string& caption) {
    for (const auto& c : t.columns)
        if (c.caption == caption) return c;
    throw std::runtime_error("no column " + caption);
}

TEST(list_types, cells_of_a_row) {
    const list_type& z = *find_list_type("Z");
    struct c {
        double cena_d, vat;
        const char* gross;
    } cases[] = {{100, 23, "123.00"}, {10.01, 7, "10.71"}, {0.05, 10, "0.06"}, {0, 23, "0.00"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.gross);
        const auto row = mz_row(k.cena_d, k.vat, {2012, 6, 1, 13, 45, 0});
        EXPECT_EQ(cell_text(z, column(z, "Cena z VAT"), row, "EUR"), k.gross);
    }
    const auto row = mz_row(12.5, 23, {2012, 6, 1, 13, 45, 0});
    EXPECT_EQ(cell_text(z, column(z, "Oznaczenie"), row, "EUR"), "AB-1");
    EXPECT_EQ(cell_text(z, column(z, "Cena det."), row, "EUR"), "12.50");
    EXPECT_EQ(cell_text(z, column(z, "Wal."), row, "EUR"), "EUR");
    EXPECT_EQ(cell_text(z, column(z, "Data ceny"), row, "EUR"), "2012.06.01");
    EXPECT_EQ(cell_text(z, column(z, "Data akt."), row, "EUR"), "");
    EXPECT_EQ(cell_text(z, column(z, "VAT"), row, "EUR"), "23");
    // A row shorter than the table (a damaged read) shows nothing, not garbage.
    EXPECT_EQ(cell_text(z, column(z, "Data rej."), {}, "EUR"), "");
}

// Prices show with two decimals in every list, the basic list's prices of
// three decimals too; other numbers keep their field's decimals.
TEST(list_types, prices_show_two_decimals_in_every_list) {
    for (const list_type& t : list_types()) {
        SCOPED_TRACE(t.letters);
        for (const grid_column& c : t.columns) {
            SCOPED_TRACE(c.caption);
            if (c.field.rfind("CENA", 0) == 0) {
                EXPECT_EQ(c.decimals, 2);
            }
        }
    }
    const list_type& x = *find_list_type("X");
    std::vector<store::value> row(store::find_table("CENY_XX")->fields.size(), 0.0);
    const grid_column& cena = column(x, "Cena");
    const grid_column& stan = column(x, "Stan");
    row[static_cast<size_t>(cena.pos)] = 12.345;
    row[static_cast<size_t>(stan.pos)] = 2.5;
    EXPECT_EQ(cell_text(x, cena, row, "PLN"), "12.35");
    EXPECT_EQ(cell_text(x, stan, row, "PLN"), "2.500");
}

}  // namespace
}  // namespace orb::pricelist
