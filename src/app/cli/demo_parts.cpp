// The generation of the demo catalogue.
#include "app/cli/demo_parts.h"

#include <cstdio>
#include <set>

#include "common/codepage.h"
#include "common/rounding.h"

namespace orb::cli::demo {

namespace {

std::string digits(uint64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(v));
    return buf;
}

// The n-th '|'-separated variant of a list ("" when the list is empty).
std::string variant_of(const char* list, uint64_t n) {
    std::string s = list;
    if (s.empty()) return "";
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t bar; (bar = s.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(s.substr(from, bar - from));
    parts.push_back(s.substr(from));
    return parts[n % parts.size()];
}

// English forms of the position variants, in the same order.
std::string english_position(const std::string& pl) {
    if (pl == "przód") return "front";
    if (pl == "tył") return "rear";
    if (pl == "L") return "left";
    if (pl == "P") return "right";
    if (pl == "kpl.") return "set";
    if (pl == "wydechowy") return "exhaust";
    if (pl == "ssący") return "intake";
    return pl;
}

}  // namespace

const std::vector<part_kind>& part_kinds() {
    static const std::vector<part_kind> k = {
        {"Klocki hamulcowe", "Brake pads", "przód|tył", "kpl.", "01", "29.32.30.0", 0.8, 2.4, 69,
         389},
        {"Tarcza hamulcowa", "Brake disc", "przód|tył", "szt.", "01", "29.32.30.0", 3.5, 9.8, 89,
         620},
        {"Szczęki hamulcowe", "Brake shoes", "tył", "kpl.", "01", "29.32.30.0", 1.2, 2.9, 79, 310},
        {"Przewód hamulcowy", "Brake hose", "przód|tył", "szt.", "01", "29.32.30.0", 0.1, 0.4, 19,
         95},
        {"Filtr oleju", "Oil filter", "", "szt.", "02", "29.32.30.0", 0.2, 0.6, 15, 89},
        {"Filtr powietrza", "Air filter", "", "szt.", "02", "29.32.30.0", 0.2, 0.9, 25, 140},
        {"Filtr kabinowy węglowy", "Carbon cabin filter", "", "szt.", "02", "29.32.30.0", 0.1, 0.4,
         29, 160},
        {"Filtr paliwa", "Fuel filter", "", "szt.", "02", "29.32.30.0", 0.2, 0.8, 25, 210},
        {"Świeca zapłonowa", "Spark plug", "", "szt.", "03", "29.31.21.0", 0.05, 0.1, 12, 69},
        {"Świeca żarowa", "Glow plug", "", "szt.", "03", "29.31.21.0", 0.05, 0.1, 29, 119},
        {"Cewka zapłonowa", "Ignition coil", "", "szt.", "03", "29.31.22.0", 0.3, 1.1, 99, 480},
        {"Żarówka H7 12V 55W", "Bulb H7 12V 55W", "", "szt.", "04", "27.40.12.0", 0.02, 0.05, 9,
         59},
        {"Reflektor", "Headlamp", "L|P", "szt.", "04", "29.31.30.0", 1.8, 4.5, 290, 2450},
        {"Lampa tylna zespolona", "Rear combination lamp", "L|P", "szt.", "04", "29.31.30.0", 0.8,
         2.2, 180, 990},
        {"Akumulator 12V 60Ah", "Battery 12V 60Ah", "", "szt.", "05", "27.20.23.0", 14, 17, 290,
         690},
        {"Alternator", "Alternator", "", "szt.", "05", "29.31.22.0", 4.5, 7.5, 590, 2300},
        {"Rozrusznik", "Starter motor", "", "szt.", "05", "29.31.22.0", 3.2, 6.0, 450, 1900},
        {"Amortyzator gazowy", "Gas shock absorber", "przód|tył", "szt.", "06", "29.32.30.0", 2.1,
         4.8, 129, 690},
        {"Sprężyna zawieszenia", "Coil spring", "przód|tył", "szt.", "06", "29.32.30.0", 1.5, 3.5,
         79, 340},
        {"Wahacz dolny", "Lower control arm", "L|P", "szt.", "06", "29.32.30.0", 2.0, 4.5, 119,
         720},
        {"Łącznik stabilizatora", "Stabiliser link", "przód|tył", "szt.", "06", "29.32.30.0", 0.2,
         0.6, 29, 149},
        {"Łożysko koła", "Wheel bearing", "przód|tył", "kpl.", "06", "28.15.10.0", 0.6, 1.9, 89,
         520},
        {"Końcówka drążka kierowniczego", "Tie rod end", "L|P", "szt.", "07", "29.32.30.0", 0.3,
         0.8, 39, 189},
        {"Przegub napędowy zewnętrzny", "Outer CV joint", "", "kpl.", "07", "29.32.30.0", 1.2, 2.8,
         119, 560},
        {"Pasek rozrządu", "Timing belt", "", "szt.", "08", "22.19.40.0", 0.1, 0.4, 49, 290},
        {"Zestaw rozrządu z pompą wody", "Timing kit with water pump", "", "kpl.", "08",
         "29.32.30.0", 1.5, 3.6, 390, 1490},
        {"Pompa wody", "Water pump", "", "szt.", "08", "28.13.14.0", 0.8, 2.2, 120, 640},
        {"Zestaw sprzęgła", "Clutch kit", "", "kpl.", "09", "29.32.30.0", 4.5, 9.5, 390, 2100},
        {"Linka sprzęgła", "Clutch cable", "", "szt.", "09", "29.32.30.0", 0.2, 0.5, 39, 149},
        {"Chłodnica silnika", "Engine radiator", "", "szt.", "10", "29.32.30.0", 3.0, 7.5, 290,
         1450},
        {"Termostat", "Thermostat", "", "szt.", "10", "29.32.30.0", 0.1, 0.4, 35, 210},
        {"Uszczelka głowicy", "Cylinder head gasket", "", "szt.", "11", "29.32.30.0", 0.1, 0.4, 59,
         390},
        {"Zawór", "Valve", "ssący|wydechowy", "szt.", "11", "29.32.30.0", 0.04, 0.1, 19, 89},
        {"Czujnik ciśnienia oleju", "Oil pressure sensor", "", "szt.", "12", "29.31.22.0", 0.05,
         0.2, 25, 140},
        {"Sonda lambda", "Lambda sensor", "", "szt.", "12", "29.31.22.0", 0.1, 0.3, 149, 790},
        {"Tłumik końcowy", "Rear silencer", "", "szt.", "13", "29.32.30.0", 3.5, 9.0, 190, 890},
        {"Uszczelka wydechu", "Exhaust gasket", "", "szt.", "13", "29.32.30.0", 0.02, 0.1, 5, 39},
        {"Lusterko zewnętrzne", "Door mirror", "L|P", "szt.", "14", "29.32.30.0", 0.8, 1.9, 149,
         890},
        {"Pióro wycieraczki", "Wiper blade", "przód|tył", "szt.", "14", "29.32.30.0", 0.1, 0.3, 19,
         119},
        {"Zderzak", "Bumper", "przód|tył", "szt.", "15", "29.32.20.0", 3.5, 8.5, 390, 1900},
        {"Błotnik", "Wing", "L|P", "szt.", "15", "29.32.20.0", 2.0, 4.5, 250, 1100},
        {"Olej silnikowy 5W-30 1L", "Engine oil 5W-30 1L", "", "l", "16", "19.20.29.0", 0.9, 0.9,
         29, 69},
        {"Płyn hamulcowy DOT4 0,5L", "Brake fluid DOT4 0.5L", "", "szt.", "16", "20.59.43.0", 0.55,
         0.55, 15, 39},
        {"Płyn chłodniczy koncentrat 1L", "Coolant concentrate 1L", "", "szt.", "16", "20.59.43.0",
         1.1, 1.1, 19, 49},
        {"Dywaniki gumowe", "Rubber floor mats", "", "kpl.", "17", "22.19.73.0", 2.0, 4.0, 89, 290},
        {"Hak holowniczy", "Tow bar", "", "kpl.", "17", "29.32.30.0", 14, 24, 490, 1900},
    };
    return k;
}

const std::vector<const char*>& demo_models() {
    static const std::vector<const char*> m = {
        "Pobieda M20", "Pobieda M21", "Orbis 1.3",   "Orbis 1.6", "Tarpan 2.0D",
        "Kama 1.2",    "Kama 1.4",    "Wisła 1.9TD", "Sokół 1.6", "Żuraw 2.5D",
    };
    return m;
}

const std::vector<const char*>& demo_makers() {
    static const std::vector<const char*> m = {
        "DRAVEL", "KARWEX", "MOTIKA", "STALMOT", "ELWIR", "TRAKPOL", "ZENTRA", "ORBIMOT",
    };
    return m;
}

std::string part_name(const part_kind& k, uint64_t variant, uint64_t model_nr, bool english,
                      size_t width) {
    const std::string pos = variant_of(k.positions, variant);
    const std::string model = demo_models()[model_nr % demo_models().size()];
    std::string name = english ? k.name_en : k.name_pl;
    if (!pos.empty()) name += " " + (english ? english_position(pos) : pos);
    if (utf8_length(name) + 1 + utf8_length(model) <= width) name += " " + model;
    if (utf8_length(name) <= width) return name;
    // Too long: cut at the last blank that keeps whole words, else hard.
    std::string cut = utf8_left(name, width + 1);
    const size_t blank = cut.rfind(' ');
    if (blank != std::string::npos && blank > 0) return cut.substr(0, blank);
    return utf8_left(name, width);
}

std::vector<catalogue_item> make_catalogue(size_t count, uint64_t seed) {
    random_source rnd(seed);
    const auto& kinds = part_kinds();
    const auto& makers = demo_makers();
    static const char* const order_types[] = {"STD", "STD", "STD", "EXP", "SPE"};
    std::vector<catalogue_item> items;
    items.reserve(count);
    uint64_t indeks = 10000000;
    for (size_t i = 0; i < count; ++i) {
        catalogue_item it;
        it.kind = rnd.below(kinds.size());
        const part_kind& k = kinds[it.kind];
        indeks += 1 + rnd.below(9);
        it.indeks = static_cast<double>(indeks);
        const std::string maker = makers[rnd.below(makers.size())];
        it.producent = maker;
        // A bijection of 0..999999 keeps the six digits unique for up to a
        // million items while they do not run in index order.
        const uint64_t serial = (i * 7919 + 104729) % 1000000;
        it.kod_prod = maker.substr(0, 3) + "-" + digits(serial, 6);
        it.kod_dostaw = "D" + digits((serial * 37 + 11) % 10000000, 7);
        const uint64_t variant = rnd.next(), model = rnd.next();
        it.nazwa = part_name(k, variant, model, false, 50);
        it.nazwa_brd = part_name(k, variant, model, true, 50);
        it.pkwiu = k.pkwiu;
        it.jedn_miary = k.unit;
        it.grupa = k.group;
        it.flaga = rnd.one_in(25) ? "N" : (rnd.one_in(40) ? "W" : "");
        it.typ_zam = order_types[rnd.below(5)];
        it.waga = rnd.amount(k.weight_lo, k.weight_hi, 3);
        const bool euro = rnd.one_in(12);
        it.waluta = euro ? "EUR" : "PLN";
        double price = rnd.amount(k.price_lo, k.price_hi, 2);
        if (euro) price = round_decimals(price / 4.3, 2);
        it.cenas = price;
        it.cena = price;
        it.cenad = round_decimals(price * 0.72, 2);
        it.cenar = round_decimals(price * 0.9, 2);
        it.stan = rnd.one_in(6) ? 0 : static_cast<double>(rnd.below(240));
        items.push_back(std::move(it));
    }
    return items;
}

std::vector<std::pair<std::string, std::string>> make_substitutes(
    const std::vector<catalogue_item>& items, uint64_t seed) {
    random_source rnd(seed);
    std::vector<std::vector<size_t>> by_kind(part_kinds().size());
    for (size_t i = 0; i < items.size(); ++i) by_kind[items[i].kind].push_back(i);
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!rnd.one_in(8)) continue;
        const auto& same = by_kind[items[i].kind];
        const size_t wanted = 1 + rnd.below(3);
        for (size_t n = 0, tries = 0; n < wanted && tries < 10; ++tries) {
            const catalogue_item& other = items[same[rnd.below(same.size())]];
            if (&other == &items[i] || other.producent == items[i].producent) continue;
            if (!seen.insert({items[i].kod_prod, other.kod_prod}).second) continue;
            pairs.emplace_back(items[i].kod_prod, other.kod_prod);
            ++n;
        }
    }
    return pairs;
}

store::record to_record(const catalogue_item& it) {
    return {
        {"INDEKS", it.indeks},
        {"KOD_PROD", it.kod_prod},
        {"NAZWA", it.nazwa},
        {"NAZWA_BRD", it.nazwa_brd},
        {"PRODUCENT", it.producent},
        {"KOD_DOSTAW", it.kod_dostaw},
        {"VAT", it.vat},
        {"PKWIU", it.pkwiu},
        {"JEDN_MIARY", it.jedn_miary},
        {"GRUPA", it.grupa},
        {"FLAGA", it.flaga},
        {"WAGA", it.waga},
        {"TYP_ZAM", it.typ_zam},
        {"CENAD", it.cenad},
        {"WALUTA", it.waluta},
        {"CENAS", it.cenas},
        {"CENAR", it.cenar},
        {"STAN", it.stan},
        {"CENA", it.cena},
    };
}

}  // namespace orb::cli::demo
