#include "app/cli/demo_vehicles.h"

#include <cstdio>
#include <string>

#include "app/cli/demo_random.h"

namespace orb::cli::demo {

namespace {

struct make_kind {
    const char* make;
    const char* models[3];
    const char* versions[3];
};

const make_kind makes[] = {
    {"ORBIS",
     {"Kometa", "Kometa Kombi", "Astra Van"},
     {"1.4 Classic", "1.6 Comfort", "2.0 Elegance"}},
    {"MAZUR", {"Jezioro", "Jezioro Sedan", "Puszcza 4x4"}, {"1.2 Start", "1.5 Plus", "2.2 Diesel"}},
    {"KARPAT", {"Halny", "Halny Cargo", "Smrek"}, {"1.9 Van", "2.5 Pro", "3.0 Max"}},
    {"BALTYK", {"Bryza", "Fala", "Sztorm"}, {"1.0 City", "1.4 Tour", "1.8 Sport"}},
};
const char* colours[] = {"BIA", "CZA", "SRE", "NIE", "CZE", "ZIE"};
const char* sources[] = {"Polecenie klienta", "Strona internetowa", "Targi motoryzacyjne",
                         "Reklama w prasie",  "Stały klient",       "Salon - wizyta",
                         "Telefon",           "Flota firmowa"};
const char* buyers[] = {"Jan Nowak",         "Anna Kowalska",       "Firma Transbud Sp. z o.o.",
                        "Piotr Wiśniewski",  "Hurtownia Smak s.c.", "Ewa Zielińska",
                        "Usługi Leśne Grab", "Tomasz Wójcik"};
const char* towns[] = {"30-001 Kraków", "00-950 Warszawa", "80-001 Gdańsk", "60-101 Poznań"};
const char* branze[] = {"H 001", "U 008", "HP011", "P 001", "U 015", "H 005"};

// 17 characters of letters (no I, O, Q) and digits, unique by serial.
std::string make_vin(size_t serial, random_source& r) {
    static const char alnum[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
    std::string v = "DRV";
    for (int i = 0; i < 6; ++i) v += alnum[r.below(sizeof alnum - 1)];
    v += "R";
    char tail[16];
    std::snprintf(tail, sizeof tail, "A%06zu", 100000 + serial);
    return v + tail;
}

}  // namespace

vehicle_data make_vehicles(size_t count, uint64_t seed) {
    random_source r(seed);
    vehicle_data d;
    for (size_t i = 0; i < sizeof sources / sizeof *sources; ++i)
        d.zrodla.push_back({{"KOD", double(i + 1)}, {"OPIS", std::string(sources[i])}});

    size_t sales = 0;
    for (size_t i = 0; i < count; ++i) {
        const make_kind& m = makes[r.below(4)];
        const size_t mi = r.below(3);
        const std::string vin = make_vin(i, r);
        // One in three is free stock; the rest sold to dealers, this dealer's
        // ("S-1", "S") or another's ("S-2").
        const uint64_t kind = r.below(6);
        const std::string status = kind < 2    ? (kind == 0 ? "Z-1" : "M")
                                   : kind < 4  ? "S-1"
                                   : kind == 4 ? "S"
                                               : "S-2";
        const int year = 2024 + int(r.below(3));
        const date_time invoice{year, int(1 + r.below(12)), int(1 + r.below(28))};
        char faktura[48];
        std::snprintf(faktura, sizeof faktura, "FV/%d/%04zu", year, i + 1);
        d.pojazdy.push_back({{"POZYCJA", double(i + 1)},
                             {"STATUS", status},
                             {"FAKTURA", std::string(faktura)},
                             {"DATA_FAKT", invoice},
                             {"TYP_POJ", std::string(mi == 2 ? "D" : "O")},
                             {"MARKA", std::string(m.make)},
                             {"MODEL", std::string(m.models[mi])},
                             {"WERSJA", std::string(m.versions[r.below(3)])},
                             {"KOLOR", std::string(colours[r.below(6)])},
                             {"ROK_PROD", double(year)},
                             {"ROK_MODEL", double(year)},
                             {"VIN", vin},
                             {"GWAR_KM", 150000.0}});
        // Every fourth vehicle sold to this dealer has already gone to an end customer.
        if (status != "S-1" || r.below(4) != 0) continue;
        const std::string buyer = buyers[r.below(8)];
        const std::string town = towns[r.below(4)];
        const date_time released{year, invoice.month, invoice.day};
        const bool sent = ++sales % 8 != 0;
        d.baza_sps.push_back(
            {{"VIN", vin},
             {"MARKA", std::string(m.make)},
             {"MODEL", std::string(m.models[mi])},
             {"WERSJA", std::string(m.versions[0])},
             {"FAKT_NR", "S/" + std::to_string(1000 + sales)},
             {"FAKT_DT", released},
             {"WYD_DT", released},
             {"PRZEBIEG", double(r.below(40))},
             {"N_NAZWA_1", buyer},
             {"N_NAZWA_2", town},
             {"U_NAZWA_1", buyer},
             {"U_NAZWA_2", town},
             {"ZGODA_A", std::string("T")},
             {"ZGODA_B", std::string(r.one_in(2) ? "T" : "N")},
             {"ZGODA_E", std::string("N")},
             {"ZGODA_F", std::string("T")},
             {"ASSIST_TYP", std::string("1")},
             {"ASSIST_UN", std::string("N")},
             {"ASS_TERM", date_time{year + 1, released.month, released.day}},
             {"GWAR_TYP", std::string("1")},
             {"GWAR_TERM", date_time{year + 4, released.month, released.day}},
             {"BRANZA", std::string(branze[r.below(6)])},
             {"ZRODLO", double(1 + r.below(8))},
             {"FINANS_TYP", std::string(r.one_in(3) ? "L" : "")},
             {"TIME_WYS",
              sent ? date_time{year, released.month, released.day, 12, 0, 0} : date_time{}}});
    }
    return d;
}

}  // namespace orb::cli::demo
