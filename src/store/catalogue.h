// The catalogue: the single definition of every stored table of the system,
// its fields in order (type, width, decimals) and its index tags in order.
// It is data of the program; verification builds and converts tables from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::store {

// Field types: C text, N number, D date, T date-time, L logical (temporary
// tables only).
struct field_def {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';
    int width = 0;     // D and T are 8, L is 1
    int decimals = 0;
};

struct tag_def {
    std::string table;  // lower case, as the tag list gives it
    std::string name;   // lower case
    std::string expr;   // key expression, e.g. "upper(kod_prod)"
};

struct table_def {
    std::string name;  // upper case
    std::vector<field_def> fields;
    std::vector<tag_def> tags;  // in order: order 1 is tags[0]
    int total_width() const;
    const field_def* field(std::string_view name) const;  // any case; nullptr when absent
};

// Parses one structure entry such as "KURS_KP,N,19,8": split at every comma
// or full stop, blanks dropped; a missing decimals part means 0. An empty
// entry gives nullopt.
std::optional<field_def> parse_structure_entry(std::string_view entry);

// def_baza: the structure of a table by name (any case); empty when the
// catalogue does not know the table.
std::vector<field_def> def_baza(std::string_view table);

// def_bazy: the container's tables in processing order.
const std::vector<std::string>& def_bazy();

// inde_dbf_bis: every tag of every container table, in creation order.
const std::vector<tag_def>& inde_dbf_bis();

// The complete definition of a catalogued table (container tables and the
// tables the program creates for itself: CENY_MZ, IMP_SAAB); nullopt when
// unknown.
std::optional<table_def> find_table(std::string_view table);

// The free description table of verification and its field list.
table_def tmp_s_def();

}  // namespace orb::store
