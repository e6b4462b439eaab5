// Writing the fields of an import_item in place. A reader fills one item per
// unit; writing each field where the previous unit left it reuses the
// storage of its name and text, so a steady stream of units allocates
// nothing. The fields come out in the order they are written; done() drops
// any the previous unit had beyond them.
#pragma once

#include <string>
#include <string_view>

#include "common/codepage.h"
#include "pricelist/import/import_text.h"
#include "store/value.h"

namespace orb::pricelist {

class field_writer {
  public:
    explicit field_writer(store::record& r) : r_(r) {}

    // The next field, named name, as a text to fill (emptied).
    std::string& text(std::string_view name) {
        store::value& v = next(name);
        if (auto* s = std::get_if<std::string>(&v)) {
            s->clear();
            return *s;
        }
        return v.emplace<std::string>();
    }
    // The next field as columns from..to of unit (text_cols).
    void text_cols(std::string_view name, std::string_view unit, size_t from, size_t to) {
        text_cols_into(text(name), unit, from, to);
    }
    // The next field as Windows-1250 bytes decoded, blanks kept.
    void decoded(std::string_view name, std::string_view bytes) {
        decode_into(text(name), bytes, codepage::cp1250);
    }
    void number(std::string_view name, double x) { next(name) = x; }
    void stamp(std::string_view name, const date_time& t) { next(name) = t; }
    void done() { r_.resize(n_); }

  private:
    store::value& next(std::string_view name) {
        if (n_ == r_.size()) r_.emplace_back();
        store::field_value& f = r_[n_++];
        if (f.name != name) f.name.assign(name);
        return f.v;
    }

    store::record& r_;
    size_t n_ = 0;
};

}  // namespace orb::pricelist
