// The table types of the price-list screen, as data: for each type letter the
// list table (opened under the alias CEN_ZEW), the grid's columns with their
// captions and widths, the field the screen prices from, the fields the
// record display takes from the record and the reader of the list's supplier
// files. Every rule that depends on the type letter is read from here;
// nothing else switches on the letter.
//
// Each type is one small unit, a list_type_spec that names its letters, its
// table (an entry of the store's catalogue, store/catalogue.h), its grid
// columns and its reader once: the basic list in list_x.cpp, every other
// type in the file of its import format (import_n.cpp ...). A new type is a
// new file, its table in the catalogue and a line in list_types.cpp.
//
// Letters compare in any case ("p" is "P"). A letter the table does not hold
// has no type: find_list_type gives nullptr.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

namespace orb::pricelist {

// The field every list table keys its items by: the product code.
inline constexpr const char* code_field = "KOD_PROD";

// What a grid column shows.
enum class column_kind {
    field,         // the field's value
    currency,      // the list's currency code (glob_wal): the "Wal." columns
    gross_cena_d,  // cena_d * (100 + vat) / 100, rounded to 2 decimals
    date_of,       // the date part of a date-time field
};

struct grid_column {
    std::string caption;
    std::string field;  // upper case; "" for a currency column
    column_kind kind = column_kind::field;
    int width = 10;  // characters: the wider of the caption and the field's shown width
    // The field as the catalogue defines it: its position in the table's
    // fields (-1 for a currency column), type and decimals; for the gross
    // column the position of VAT too.
    int pos = -1;
    char type = 'C';
    int decimals = 0;
    int vat_pos = -1;
};

struct import_format;

// A column as a type's unit names it: caption, field ("" for a currency
// column) and what it shows.
struct column_spec {
    const char* caption;
    const char* field;
    column_kind kind = column_kind::field;
};

// A list type's unit.
struct list_type_spec {
    std::string_view letters;  // "PC": P and C share one table
    std::string_view table;    // the list table, an entry of the catalogue
    bool priced_by_cena_d;     // the screen prices from CENA_D, else CENA
    std::span<const column_spec> columns;
    const import_format* format;  // the reader of its supplier files; nullptr for the basic list
};

struct list_type {
    std::string letters;      // the type letters of this table ("P" and "C" share CENY_PG)
    std::string table;        // the list table, e.g. "CENY_XX"
    std::string price_field;  // "CENA_D" on "M" and "D", "CENA" elsewhere
    bool unit_and_vat_from_record = false;  // "V": unit and VAT from the record
    bool indeks_from_record = false;        // the basic list: "Indeks" from the record
    bool substitute_colours = false;        // the basic list: rows yellow / light grey
    std::vector<grid_column> columns;
    const import_format* format = nullptr;  // nullptr for the basic list
};

// Every type, in the order of the screen's table (the basic list first).
const std::vector<list_type>& list_types();

// The type of a letter, nullptr when the screen does not know it. Only the
// first character counts; "" and blanks have no type.
const list_type* find_list_type(std::string_view letter);

// The text a grid cell shows for column c of the row with these values
// (field order of the list table; texts padded as read). currency is the
// list's currency code. Numbers show with their field's decimals, dates as
// YYYY.MM.DD (empty for the empty date).
std::string cell_text(const list_type& t, const grid_column& c,
                      const std::vector<store::value>& values, std::string_view currency);

}  // namespace orb::pricelist
