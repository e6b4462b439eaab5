#include "pricelist/screen/substitutes.h"

#include <algorithm>
#include <set>

#include "common/codepage.h"

namespace orb::pricelist {

namespace {

constexpr size_t code_width = 20;  // ZAMIEN.KOD_PROD
constexpr int pairs_per_read = 16;

// The code as the first part of a ZAMIEN key: trailing blanks dropped, then
// padded to the field's width; "" for a blank code or one that cannot be
// stored there.
std::string key_of(std::string_view kod_prod) {
    std::string code(kod_prod);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (code.empty() || utf8_length(code) > code_width) return {};
    return utf8_pad(code, code_width);
}

// Remembers the order and position of a shared table and puts them back.
struct position_guard {
    explicit position_guard(store::table& t)
        : t(t), order(t.order()), desc(t.descending()), here(t.recno()), was_eof(t.eof()) {}
    ~position_guard() {
        t.set_order(order, desc);
        if (here > 0 && t.go(here)) return;
        if (was_eof) {
            t.go_bottom();
            if (!t.eof()) t.skip(1);
        } else {
            t.go_top();
        }
    }
    store::table& t;
    int order;
    bool desc;
    int64_t here;
    bool was_eof;
};

}  // namespace

std::vector<bool> has_substitutes(store::table& zamien, const std::vector<std::string>& codes) {
    std::vector<bool> out(codes.size(), false);
    std::vector<std::string> keys;
    for (const auto& c : codes)
        if (std::string k = key_of(c); !k.empty()) keys.push_back(std::move(k));
    if (keys.empty()) return out;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    std::set<std::string> with_pairs;
    {
        position_guard guard(zamien);
        if (!zamien.set_order(1)) return out;
        const store::field_def* f = zamien.def().field("KOD_PROD");
        size_t pos = 0;
        for (const auto& fd : zamien.def().fields) {
            if (&fd == f) break;
            ++pos;
        }
        size_t i = 0;
        while (i < keys.size()) {
            // The first pair at or after the smallest undecided code.
            if (!zamien.seek(keys[i], true) && zamien.eof()) break;
            const std::vector<store::row> rows = zamien.fetch(pairs_per_read);
            std::string last;
            for (const auto& r : rows) {
                if (pos >= r.values.size()) continue;
                const auto* s = std::get_if<std::string>(&r.values[pos]);
                if (!s) continue;
                last = key_of(*s);
                with_pairs.insert(last);
            }
            // Every code up to the last pair read is decided; when the read
            // ran out of pairs, so is every code.
            if (static_cast<int>(rows.size()) < pairs_per_read || last.empty()) break;
            while (i < keys.size() && keys[i] <= last) ++i;
        }
    }
    for (size_t k = 0; k < codes.size(); ++k) {
        const std::string key = key_of(codes[k]);
        out[k] = !key.empty() && with_pairs.count(key) > 0;
    }
    return out;
}

bool has_substitutes(store::table& zamien, std::string_view kod_prod) {
    std::string code(kod_prod);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (code.empty() || utf8_length(code) > code_width) return false;

    const int order = zamien.order();
    const bool desc = zamien.descending();
    const int64_t here = zamien.recno();
    const bool was_eof = zamien.eof();

    // Tag 1 is kod_prod + kod_prod_z: the code padded to its width is the
    // prefix of every pair of the item, and of no other item's pair.
    bool found = zamien.set_order(1) && zamien.seek(utf8_pad(code, code_width));

    zamien.set_order(order, desc);
    if (here > 0 && zamien.go(here)) return found;
    if (was_eof) {
        zamien.go_bottom();
        if (!zamien.eof()) zamien.skip(1);
    } else {
        zamien.go_top();
    }
    return found;
}

}  // namespace orb::pricelist
