// A tag's key expression: identifiers (field names), upper(x), str(n[,w[,d]]),
// dtoc(d), ttoc(t) in any case, joined by "+". Every part has a fixed width
// (a C field pads to its width, dtoc gives 10 characters, ttoc 19, str w), so
// a key prefix means what it means with fixed-width fields.
//
// The same expression is translated to SQL over the table's columns (for the
// tag's generated column) and evaluated in C++ for a record; both give the
// same text. The SQL functions it uses are registered on every connection by
// register_key_functions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "store/catalogue.h"
#include "store/value.h"

struct sqlite3;

namespace orb::store {

class key_expr {
  public:
    // Parses text against the fields of def; a failure names what is wrong
    // (an unknown field, a syntax error, a function applied to the wrong type).
    static result<key_expr> parse(std::string_view text, const table_def& def);

    // The SQL expression over the quoted column names.
    std::string sql() const;
    // The key's width in characters.
    int width() const;
    // The key of a record whose values are given in field order.
    std::string eval(const std::vector<value>& values) const;

    struct node;
    key_expr(const key_expr&);
    key_expr& operator=(const key_expr&);
    key_expr(key_expr&&) noexcept;
    key_expr& operator=(key_expr&&) noexcept;
    ~key_expr();

  private:
    key_expr(std::shared_ptr<const node> root, std::vector<field_def> fields);
    std::shared_ptr<const node> root_;
    std::vector<field_def> fields_;
};

// Registers orb_pad, orb_upper, orb_str, orb_dtoc and orb_ttoc (and the
// aliases str, dtoc, ttoc for administrators' statements) as deterministic
// SQL functions; returns an SQLite result code.
int register_key_functions(sqlite3* db);

}  // namespace orb::store
