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

// Remembers the order of a shared table and puts it back; the look-ups
// read without moving its cursor.
struct order_guard {
    explicit order_guard(store::table& t) : t(t), order(t.order()), desc(t.descending()) {}
    ~order_guard() { t.set_order(order, desc); }
    store::table& t;
    int order;
    bool desc;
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
        order_guard guard(zamien);
        if (!zamien.set_order(1)) return out;
        const store::field_def* f = zamien.def().field("KOD_PROD");
        size_t pos = 0;
        for (const auto& fd : zamien.def().fields) {
            if (&fd == f) break;
            ++pos;
        }
        size_t i = 0;
        while (i < keys.size()) {
            // The pairs at or after the smallest undecided code.
            const std::vector<store::row> rows = zamien.fetch_from(keys[i], pairs_per_read);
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

std::optional<store::key_mark> substitutes_mark(const store::table& list,
                                                const store::table& zamien) {
    if (&list.db() != &zamien.db()) return std::nullopt;
    return store::key_mark{zamien.name(), 1, "KOD_PROD", static_cast<int>(code_width)};
}

bool has_substitutes(store::table& zamien, std::string_view kod_prod) {
    const std::string key = key_of(kod_prod);
    if (key.empty()) return false;
    // Tag 1 is kod_prod + kod_prod_z: the code padded to its width is the
    // prefix of every pair of the item, and of no other item's pair.
    order_guard guard(zamien);
    if (!zamien.set_order(1)) return false;
    const store::field_def* f = zamien.def().field("KOD_PROD");
    const std::vector<store::row> rows = zamien.fetch_from(key, 1);
    if (rows.empty() || !f) return false;
    const size_t pos = static_cast<size_t>(f - zamien.def().fields.data());
    const auto* s =
        pos < rows[0].values.size() ? std::get_if<std::string>(&rows[0].values[pos]) : nullptr;
    return s && key_of(*s) == key;
}

}  // namespace orb::pricelist
