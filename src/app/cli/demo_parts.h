// The demo's parts: a small table of part kinds (Polish and English names,
// unit, group, weight and price ranges) and the deterministic generation of
// the basic catalogue CENY_XX and its substitutes ZAMIEN from it. The same
// count and seed always give the same items in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/demo_random.h"
#include "store/value.h"

namespace orb::cli::demo {

struct part_kind {
    const char* name_pl;          // "Klocki hamulcowe"
    const char* name_en;          // "Brake pads"
    const char* positions;        // variants joined by '|' ("przód|tył"), "" for none
    const char* unit;             // "kpl."
    const char* group;            // two characters
    const char* pkwiu;            // classification code
    double weight_lo, weight_hi;  // kg
    double price_lo, price_hi;    // PLN, net
};

const std::vector<part_kind>& part_kinds();
// The fictional vehicle models the names refer to ("Pobieda M20" ...).
const std::vector<const char*>& demo_models();
// The fictional makers of the parts, at most 10 characters each.
const std::vector<const char*>& demo_makers();

// A part name from kind, a position variant and a model (both taken modulo
// their counts): "Klocki hamulcowe przód Pobieda M20"; English when english
// is set. At most width characters, cut at a word where it is too long; the
// model only when it fits whole.
std::string part_name(const part_kind& k, uint64_t variant, uint64_t model, bool english,
                      size_t width);

// One item of the basic catalogue, the fields of CENY_XX.
struct catalogue_item {
    double indeks = 0;  // eight digits, unique, ascending
    std::string kod_prod, nazwa, nazwa_brd, producent, kod_dostaw, pkwiu, jedn_miary, grupa, flaga,
        typ_zam, waluta;
    double vat = 23, waga = 0, cenad = 0, cenas = 0, cenar = 0, stan = 0, cena = 0;
    size_t kind = 0;  // index into part_kinds()
};

// count items with unique codes and index numbers. Prices have 2 decimals;
// about one item in twelve is priced in EUR, the rest in PLN.
std::vector<catalogue_item> make_catalogue(size_t count, uint64_t seed);

// Pairs (code, substitute code) of items of the same kind by different
// makers, each pair once and never an item with itself; both codes are
// codes of items.
std::vector<std::pair<std::string, std::string>> make_substitutes(
    const std::vector<catalogue_item>& items, uint64_t seed);

// The item as a record of CENY_XX.
store::record to_record(const catalogue_item& it);

}  // namespace orb::cli::demo
