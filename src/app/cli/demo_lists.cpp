// The sample price-list files of the demo folder.
#include "app/cli/demo_lists.h"

#include <cmath>
#include <cstdio>

#include "app/cli/demo_parts.h"
#include "app/cli/demo_random.h"
#include "common/checksum.h"
#include "common/codepage.h"
#include "common/rounding.h"

namespace orb::cli::demo {

namespace {

std::string digits(uint64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(v));
    return buf;
}

// A line is built in UTF-8 field by field, every field exactly its width in
// characters, and encoded to Windows-1250 (one byte a character) at the end.
class line_builder {
  public:
    line_builder& left(std::string_view s, size_t width) {
        text_ += utf8_pad(utf8_left(s, width), width);
        return *this;
    }
    line_builder& right(std::string_view s, size_t width) {
        std::string cut = utf8_left(s, width);
        text_ += std::string(width - utf8_length(cut), ' ') + cut;
        return *this;
    }
    line_builder& blank(size_t width) { return left("", width); }
    size_t length() const { return utf8_length(text_); }
    std::string cp1250() const { return to_cp1250(text_) + "\r\n"; }

  private:
    std::string text_;
};

std::string fixed(double v, int decimals, char point) {
    std::string s = fixed_text(v, decimals);
    if (point != '.') {
        if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = point;
    }
    return s;
}

// A whole number of hundredths (tenths, ...) of v.
std::string scaled(double v, double scale) {
    return std::to_string(std::llround(v * scale));
}

struct list_item {
    const part_kind* kind;
    std::string name_pl, name_en;
    double price, weight;
    uint64_t variant, model;
};

list_item make_item(random_source& rnd, size_t width) {
    const auto& kinds = part_kinds();
    list_item it;
    it.kind = &kinds[rnd.below(kinds.size())];
    it.variant = rnd.next();
    it.model = rnd.next();
    it.name_pl = part_name(*it.kind, it.variant, it.model, false, width);
    it.name_en = part_name(*it.kind, it.variant, it.model, true, width);
    it.price = rnd.amount(it.kind->price_lo, it.kind->price_hi, 2);
    it.weight = rnd.amount(it.kind->weight_lo, it.kind->weight_hi, 3);
    return it;
}

// Format "D": flag, code, retail price in hundredths, market, VAT, unit and
// packaging codes, indicators, group, three names, costs, currency,
// customer number and weight in tenths; 150 characters.
std::string list_d(size_t records, random_source& rnd) {
    std::string body;
    for (size_t i = 0; i < records; ++i) {
        list_item it = make_item(rnd, 25);
        const bool b_flag = rnd.one_in(15);
        line_builder l;
        l.left(b_flag ? "B" : " ", 1)
            .left("47" + digits((i * 7919 + 4242) % 100000000, 8), 18)
            .right(scaled(it.price, 100), 10)
            .left("MK" + digits(rnd.below(10000), 4), 6)
            .left("23", 2)
            .left(std::string(it.kind->unit) == "kpl." ? "K" : "S", 1)
            .right(scaled(1 + static_cast<double>(rnd.below(4)), 100), 7)
            .left(rnd.one_in(10) ? "N" : " ", 1)
            .blank(3)
            .left(rnd.one_in(20) ? "M" : " ", 1)
            .left(" ", 1)
            .blank(1)
            .left(it.kind->group, 2)
            .left(it.name_pl, 25)
            .left(it.name_en, 25)
            .left(it.name_en, 25)
            .left(" ", 1)
            .left(" ", 1)
            .blank(1)
            .left("000", 3)
            .left("P", 1)
            .left("00001234", 8)
            .right(scaled(it.weight, 10), 6);
        body += l.cp1250();
    }
    return body;
}

// Format "P"/"C": blocks of 268 characters: code (some with a leading
// "0000"), foreign and own name, quantity, weight in grams, price with a
// comma, market code, discount, flag, substitute code and group.
std::string list_p(size_t records, random_source& rnd) {
    std::string body;
    std::string previous_code;
    for (size_t i = 0; i < records; ++i) {
        list_item it = make_item(rnd, 25);
        it.price = round_decimals(it.price / 4.3, 2);  // the list is priced in EUR
        const std::string code = "5" + digits((i * 7919 + 777) % 1000000000, 9);
        line_builder l;
        l.left((rnd.one_in(3) ? "0000" : "") + code, 18)
            .blank(3)
            .left(it.name_en, 25)
            .left(it.name_pl, 25)
            .right(std::to_string(1 + rnd.below(50)), 6)
            .right(scaled(it.weight, 1000), 12)
            .right(fixed(it.price, 2, ','), 12)
            .left("R" + digits(rnd.below(10000), 4), 5)
            .right(std::to_string(rnd.below(31)), 2)
            .blank(13)
            .left(rnd.one_in(12) ? "N" : " ", 1)
            .left(!previous_code.empty() && rnd.one_in(6) ? previous_code : "", 18)
            .blank(126)
            .left(it.kind->group, 2);
        previous_code = code;
        body += l.cp1250();
    }
    return body;
}

// Format "M": blocks of 146 characters: flag, code, name, foreign name,
// retail and purchase price, weight, market code, two packaging quantities,
// fixed-price mark and group.
std::string list_m(size_t records, random_source& rnd) {
    std::string body;
    for (size_t i = 0; i < records; ++i) {
        list_item it = make_item(rnd, 33);
        line_builder l;
        l.left(" ", 1)
            .left("3" + digits((i * 7919 + 313) % 100000000, 8), 18)
            .blank(2)
            .left(it.name_pl, 33)
            .left(part_name(*it.kind, it.variant, it.model, true, 25), 25)
            .blank(8)
            .right(fixed(it.price, 2, '.'), 14)
            .right(fixed(round_decimals(it.price * 0.7, 2), 2, '.'), 14)
            .right(fixed(it.weight, 2, '.'), 10)
            .left("MB" + digits(rnd.below(10000), 4), 6)
            .right(std::to_string(1 + rnd.below(10)), 6)
            .right(std::to_string(10 * (1 + rnd.below(10))), 6)
            .left(rnd.one_in(9) ? "T" : " ", 1)
            .left(it.kind->group, 2);
        body += l.cp1250();
    }
    return body;
}

// Format "V": first code, second code (filled for some items: the item is
// known by it), Polish and English name, three groups, volume and price
// with a comma, weight in grams, location, packaging and unit.
std::string list_v(size_t records, random_source& rnd) {
    std::string body;
    for (size_t i = 0; i < records; ++i) {
        list_item it = make_item(rnd, 18);
        const bool second = rnd.one_in(5);
        line_builder l;
        l.left("60" + digits((i * 7919 + 99) % 10000000000ULL, 10), 12)
            .left(second ? "8" + digits((i * 104729 + 5) % 10000000, 7) : "", 8)
            .left(it.name_pl, 18)
            .left(it.name_en, 18)
            .left(std::string("PG") + it.kind->group, 4)
            .left(std::string("FN00") + it.kind->group, 6)
            .left(std::string("GR") + it.kind->group, 4)
            .right(fixed(it.weight * 1100, 1, ','), 11)
            .right(scaled(it.weight, 1000), 8)
            .left("R" + digits(rnd.below(100), 2) + "-P" + digits(rnd.below(100), 2), 8)
            .right(std::to_string(1 + rnd.below(10)), 6)
            .right(std::to_string(10 * (1 + rnd.below(5))), 6)
            .left(it.kind->unit, 5)
            .right(fixed(it.price, 2, ','), 10);
        body += l.cp1250();
    }
    return body;
}

}  // namespace

std::string with_c_sum_trailer(std::string body) {
    const c_sum_report r = c_sum_scan(body);
    body += digits(static_cast<uint64_t>(r.lines), 6) + "|C_SUM=" + std::to_string(r.sum) + "\r\n";
    return body;
}

std::vector<sample_list> make_sample_lists(size_t records, uint64_t seed) {
    random_source rnd(seed);
    std::vector<sample_list> lists = {
        {1, "D", "Części zamienne - hurtownia D", "cennik_d.txt", "PLN", 101, "CENY_DB", {}, 0},
        {2, "P", "Filtry i eksploatacja - import P", "cennik_p.txt", "EUR", 102, "CENY_PG", {}, 0},
        {3, "M", "Elektryka i oświetlenie - M", "cennik_m.txt", "PLN", 103, "CENY_MB", {}, 0},
        {4, "V", "Zawieszenie i akcesoria - V", "cennik_v.txt", "PLN", 104, "CENY_VL", {}, 0},
    };
    for (auto& l : lists) {
        std::string body;
        if (l.type == "D") body = list_d(records, rnd);
        if (l.type == "P") body = list_p(records, rnd);
        if (l.type == "M") body = list_m(records, rnd);
        if (l.type == "V") body = list_v(records, rnd);
        l.bytes = with_c_sum_trailer(std::move(body));
        l.records = records;
    }
    return lists;
}

}  // namespace orb::cli::demo
