// The catalogue's data: every table's structure entries, the container's
// processing order and the tag list, and the readers over them.
#include "store/catalogue.h"

#include <cctype>

#include "common/codepage.h"

namespace orb::store {

namespace {

// Structure entries, one list per table: "NAME,TYPE,WIDTH[,DECIMALS]". A
// list ends at its first empty entry.
const char* const s_ceny_mb[] = {
    "KOD_PROD,C,20",   "KOD,C,1",       "NAZWA,C,50", "NAZWA_BRD,C,33", "CENA_T,N,10,2",
    "CENA_OLD,N,10,2", "CENA_D,N,10,2", "GRUPA,C,2",  "WAGA,N,10,2",    "KOD_MARKET,C,6",
    "PAKOW_1,N,6",     "PAKOW_2,N,6",   "WYMUSZ,C,1", "CENA,N,10,2",    "DATA_REJ,D,8",
    "TIME_REJ,T,8",    "DATA_UPD,D,8",  "",
};
const char* const s_ceny_db[] = {
    "KOD,C,1",
    "KOD_PROD,C,20",
    "CENA_D,N,10,2",
    "KOD_MARKET,C,6",
    "KOD_VAT,C,2",
    "KOD_MIARY,C,1",
    "JEDN_MIARY,C,6",
    "PAKOW_1,N,8,2",
    "INDYKATOR,C,1",
    "MIN_ORD,C,1",
    "LOCK_IND,C,1",
    "USE_UP,C,1",
    "GRUPA,C,2",
    "NAZWA,C,25",
    "NAZWA_BRD,C,25",
    "NAZWA_ENG,C,25",
    "IND_REL,C,1",
    "DEL_IND,C,1",
    "ADD_COSTS,C,3",
    "CURR_CODE,C,1",
    "WALUTA,C,3",
    "CUST_NO,C,8",
    "WAGA,N,10,2",
    "CENA_OLD,N,10,2",
    "CENA,N,10,2",
    "DATA_REJ,D,8",
    "TIME_REJ,T,8",
    "DATA_UPD,D,8",
    "",
};
const char* const s_ceny_op[] = {
    "KOD_PROD,C,10",   "KOD_DOST,C,10", "NAZWA,C,10",   "NAZWA_BRD,C,10", "CENA,N,10,2",
    "CENA_DEA,N,10,2", "DATA_REJ,D,8",  "TIME_REJ,T,8", "DATA_UPD,D,8",   "",
};
const char* const s_ceny_vl[] = {
    "KOD_PROD,C,20",
    "NAZWA_ENG,C,30",
    "NAZWA,C,30",
    "GRUPA_PRD,C,2",
    "GRUPA_FN,C,6",
    "GRUPA,C,2",
    "OBJETOSC,N,12,1",
    "WAGA,N,12",
    "LOKAL,C,10",
    "PAKOW_1,N,8,2",
    "PAKOW_2,N,8,2",
    "JEDN_MIARY,C,6",
    "CENA,N,10,2",
    "CENA_OLD,N,10,2",
    "VAT,N,2",
    "DATA_REJ,D,8",
    "TIME_REJ,T,8",
    "DATA_UPD,D,8",
    "",
};
const char* const s_ceny_pg[] = {
    "KOD_PROD,C,10", "NAZWA,C,25",     "ZAMIENNIK,C,10", "CENA,N,14,2",  "ILOSC,N,10",
    "GRUPA,C,2",     "NAZWA_BRD,C,25", "KOD,C,1",        "WAGA,N,14,3",  "KOD_MARKET,C,4",
    "RABAT,N,6,3",   "DATA_REJ,D,8",   "TIME_REJ,T,8",   "DATA_UPD,D,8", "",
};
const char* const s_ceny_fd[] = {
    "KOD_PROD,C,7",  "KOD_KONTR,C,1", "NAZWA,C,22",      "CENA,N,10,2",
    "GRUPA_RAB,C,2", "GRUPA_WYM,C,5", "GRUPA_MLI,C,3",   "ILOSC,N,5",
    "KOD_WYM,C,1",   "KOD_CRAFT,C,9", "CENA_ZAK,N,10,2", "CENA_KAUC,N,10,2",
    "DATA_REJ,D,8",  "TIME_REJ,T,8",  "DATA_UPD,D,8",    "",
};
const char* const s_ceny_hn[] = {
    "KOD_PROD,C,15",  "NAZWA,C,25",
    "NAZWA_BRD,C,25", "ZAMIENNIK,C,15",
    "ILOSC,N,5",      "GRUPA_RAB,C,2",
    "CENA,N,10,2",    "CENA_BRT,N,10,2",
    "RABAT,N,6,2",    "VAT,N,6,2",
    "DATA_REJ,D,8",   "TIME_REJ,T,8",
    "DATA_UPD,D,8",   "",
};
const char* const s_cen_op[] = {
    "LINE_OP,C,100",
    "",
};
const char* const s_ceny_ns[] = {
    "KOD_PROD,C,12",
    "NAZWA,C,20",
    "ZAMIEN_1,C,12",
    "ZAMIEN_2,C,12",
    "CENA,N,12,2",
    "KATEGOR,C,4",
    "VAT,N,4",
    "DATA_REJ,D,8",
    "TIME_REJ,T,8",
    "DATA_UPD,D,8",
    "",
};
const char* const s_ceny_bm[] = {
    "KOD_PROD,C,11", "CENA,N,12,2",  "CENA_2,N,12,2", "GRUPA,C,1",  "GRUPA_1,C,2", "GRUPA_2,C,2",
    "CENA_3,N,12,2", "PAKOW,N,6",    "DUMMY,C,21",    "WALUTA,C,3", "DUMMY_2,C,4", "NAZWA,C,1",
    "DATA_REJ,D,8",  "TIME_REJ,T,8", "DATA_UPD,D,8",  "",
};
const char* const s_ceny_su[] = {
    "KOD_PROD,C,15",
    "NAZWA,C,50",
    "CENA_T,N,12,2",
    "CENA_G,N,12,2",
    "CENA_S,N,12,2",
    "CENA,N,12,2",
    "RABAT,N,5",
    "DATA_REJ,D,8",
    "TIME_REJ,T,8",
    "DATA_UPD,D,8",
    "",
};
const char* const s_ceny_sb[] = {
    "KOD_PROD,C,15", "KOD_BIS,C,15", "NAZWA,C,50", "CENA_T,N,12,2",
    "CENA,N,12,2",   "GRUPA,C,6",    "PAKOW,N,6",  "DATA_REJ,D,8",
    "TIME_REJ,T,8",  "DATA_UPD,D,8", "",
};
const char* const s_ceny_fi[] = {
    "KOD_PROD,C,15",
    "NAZWA,C,25",
    "NAZWA_BRD,C,25",
    "ZAMIENNIK,C,15",
    "WAGA,N,8",
    "PAKOW,N,6",
    "CENA,N,10,2",
    "CENA_BRT,N,10,2",
    "RABAT,N,6,2",
    "VAT,N,6,2",
    "KOD,C,1",
    "GRUPA_RAB,C,1",
    "FAMILY,C,4",
    "MAKRO_FM,C,1",
    "MODEL,C,3",
    "DATA_REJ,D,8",
    "TIME_REJ,T,8",
    "DATA_UPD,D,8",
    "",
};
const char* const s_ceny_xx[] = {
    "INDEKS,N,8",      "KOD_PROD,C,20", "NAZWA,C,50",  "NAZWA_BRD,C,50", "PRODUCENT,C,10",
    "KOD_DOSTAW,C,20", "VAT,N,2",       "PKWIU,C,20",  "JEDN_MIARY,C,6", "GRUPA,C,2",
    "FLAGA,C,1",       "WAGA,N,12,3",   "TYP_ZAM,C,3", "CENAD,N,12,3",   "WALUTA,C,3",
    "CENAS,N,12,3",    "CENAR,N,12,3",  "STAN,N,16,3", "CENA,N,12,3",    "",
};
const char* const s_imp_nis[] = {
    "D1,C,7",      "KOD_PROD,C,17", "D2,C,1",     "NUM_F,C,6", "DAT_F,C,8",
    "LP_POZ,C,3",  "CN_POZ,C,9",    "IL_POZ,C,6", "D3,C,8",    "ZM_POZ,C,12",
    "NZ_POZ,C,40", "CS_POZ,C,9",    "D4,C,1",     "",
};
const char* const s_imp_nisc[] = {
    "KOD_PROD,C,12", "KOD_ZAM1,C,12", "KOD_LIT1,C,1",
    "KOD_ZAM2,C,12", "KOD_LIT2,C,1",  "NAZWA,C,20",
    "DUMMY1,C,20",   "WSK1,C,3",      "KATEGOR,C,4",
    "DUMMY2,C,44",   "CENASW,C,10",   "DUMMY3,C,10",
    "VAT,C,2",       "DUMMY4,C,5",    "WSK2,C,3",
    "DUMMY5,C,6",    "WSK3,C,8",      "DUMMY6,C,16",
    "WSK4,C,2",      "WSK5,C,10",     "",
};
const char* const s_tab_kur[] = {
    "WALUTA,C,3",     "DATA,D,8",       "TABELA,C,15",
    "KURS_KP,N,19,8", "KURS_SP,N,19,8", "KURS_KD,N,19,8",
    "KURS_SD,N,19,8", "KURS_SR,N,19,8", "",
};
const char* const s_zam_arch[] = {
    "DATA,D,8",   "NUM_EWID,N,6", "TIME_REJ,T,8", "WARTOSC,N,12,2", "DOSTAWCA,N,6",
    "FORMAT,C,1", "TIME_WYS,T,8", "RODZ_WYS,C,1", "PRIOR,C,1",      "",
};
const char* const s_zam_part[] = {
    "DATA,D,8",       "NUM_EWID,N,6", "TIME_REJ,T,8",     "KOD_PROD,C,20", "NAZWA,C,50",
    "JEDN_MIARY,C,6", "CENA,N,12,2",  "VAT,N,5,2",        "ILOSC,N,12,2",  "LICZ_PORZ,N,6",
    "PRIOR,C,1",      "TIME_POT,T,8", "ILOSC_POT,N,10,3", "INDEKS,N,8",    "",
};
const char* const s_zam_potw[] = {
    "DATA,D,8",    "NUM_EWID,N,6", "TIME_REJ,T,8",  "KOD_PROD,C,20", "NAZWA,C,50",   "KOD_ORG,C,20",
    "CENA,N,12,2", "ILOSC,N,12,2", "LICZ_PORZ,N,6", "INDEKS,N,8",    "TIME_POT,T,8", "",
};
const char* const s_zamien[] = {
    "KOD_PROD,C,20",
    "KOD_PROD_Z,C,20",
    "",
};
const char* const s_zrodla[] = {
    "KOD,N,2",
    "OPIS,C,60",
    "",
};
// The register of vehicles sold. TIME_WYS, last, is the moment the sale
// report reached the supplier's server (empty while it has not), so that a
// report whose upload failed can be sent again from the register.
const char* const s_baza_sps[] = {
    "VIN,C,20",       "MARKA,C,20",     "MODEL,C,40",     "WERSJA,C,40",
    "NR_REJ_PL,C,20", "FAKT_NR,C,20",   "FAKT_DT,D,8",    "WYD_DT,D,8",
    "PRZEBIEG,N,8",   "N_NAZWA_1,C,50", "N_NAZWA_2,C,50", "N_NAZWA_3,C,50",
    "N_NAZWA_4,C,50", "N_NIP,C,14",     "U_NAZWA_1,C,50", "U_NAZWA_2,C,50",
    "U_NAZWA_3,C,50", "U_NAZWA_4,C,50", "U_NIP,C,14",     "U_EMAIL,C,64",
    "U_TELEF,C,64",   "ZGODA_A,C,1",    "ZGODA_B,C,1",    "ZGODA_E,C,1",
    "ZGODA_F,C,1",    "ASSIST_TYP,C,1", "ASSIST_UN,C,1",  "ASS_TERM,D,8",
    "ASS_AKT,D,8",    "GWAR_TYP,C,1",   "GWAR_TERM,D,8",  "GWAR_BLOK,D,8",
    "BRANZA,C,6",     "ZRODLO,N,6",     "FINANS_TYP,C,1", "TIME_WYS,T,8",
    "",
};
// The register of inspections reported. TIME_WYS, last, is the moment the
// report reached the supplier's server (empty while it has not), so that a
// report whose upload failed can be sent again from the register.
const char* const s_baza_srv[] = {
    "VIN,C,20",     "MARKA,C,20",  "MODEL,C,40",   "WERSJA,C,40",     "NR_REJ_PL,C,20",
    "ZLEC_NR,C,20", "ZLEC_DT,D,8", "PRZEBIEG,N,8", "TYP_PRZEG,C,200", "TIME_WYS,T,8",
    "",
};
const char* const s_pojazdy[] = {
    "POZYCJA,N,6",     "STATUS,C,3",     "FAKTURA,C,20",    "DATA_FAKT,D,8",
    "TYP_POJ,C,1",     "MARKA,C,30",     "MODEL,C,30",      "WERSJA,C,40",
    "OZNACZENIE,C,10", "KOLOR,C,6",      "TAPICERKA,C,6",   "ROK_PROD,N,4",
    "ROK_MODEL,N,4",   "VIN,C,20",       "NR_SILN,C,20",    "DATA_WYD,D,8",
    "NR_REJ_PL,C,15",  "DAT_REJ_PL,D,8", "WYPOSAZ_1,C,180", "WYPOSAZ_2,C,180",
    "UZYWANY,C,1",     "KLASA,C,3",      "GWAR_TERM,D,8",   "GWAR_KM,N,8",
    "GWAR_INFO,C,20",  "ASS_TERM,D,8",   "ASS_UN,C,1",      "",
};
const char* const s_modele[] = {
    "KOD_MR,C,3", "POZYCJA,N,3", "KOD_MD,C,3", "NAZWA,C,40", "OPIS,C,60", "",
};
const char* const s_wersje[] = {
    "KOD_MR,C,3",     "KOD_MD,C,3",
    "POZYCJA,N,3",    "KOD_WR,C,3",
    "NAZWA,C,40",     "OPIS,C,60",
    "CENA_Z,N,14,2",  "CENA_R,N,14,2",
    "CENA_S,N,14,2",  "WALUTA_Z,C,3",
    "WALUTA_R,C,3",   "WALUTA_S,C,3",
    "HOMOLOG,C,20",   "PRZYCZEP1,N,6",
    "PRZYCZEP2,N,6",  "NACISK_1,N,7,3",
    "NACISK_2,N,7,3", "CIEZAR,N,5",
    "DOP_LAD,N,6",    "MASA_C,N,6",
    "MASA_CZ,N,6",    "ILOSC_M,N,4",
    "SILNIK,N,5",     "MOC_SILN,N,6,2",
    "PREDKOSC,N,3",   "",
};
const char* const s_wyposaz[] = {
    "KOD_MR,C,3",    "KOD_MD,C,3",   "KOD_WR,C,3",    "KOD_WP,C,3",
    "OPIS_1,C,120",  "OPIS_2,C,120", "CENA_Z,N,14,2", "CENA_R,N,14,2",
    "CENA_S,N,14,2", "WALUTA_Z,C,3", "WALUTA_R,C,3",  "WALUTA_S,C,3",
    "STANDARD,C,1",  "OPCJA,C,1",    "WYKLUCZ,C,120", "",
};

// The list of type "Z" prices. Its prices are N12.2 so that they hold a price
// with two decimals, and TIME_CEN keeps the date and time of the price that
// the "Z" import writes and the list screen shows.
const char* const s_ceny_mz[] = {
    "KOD_PROD,C,20", "NAZWA,C,50",   "CENA_OLD,N,12,2", "CENA_T,N,12,2", "CENA_D,N,12,2", "VAT,N,2",
    "CENA,N,12,2",   "DATA_REJ,D,8", "TIME_REJ,T,8",    "DATA_UPD,D,8",  "TIME_CEN,T,8",  "",
};

// Staging table of the type "S" import. The field order is the order of the
// values in an "S" line (values separated by ";", texts in double quotes):
//   1 GM_PART    code, cut or padded to 15 characters by the import
//   2 DESC       name
//   3 PRICE1     purchase price
//   4 PRICE2     retail price
//   5 CATA_PART  additional code
//   6 END_GRU    group
//   7 RAIT_QT    packaging quantity
// The widths follow the fields of CENY_SB they are written into; the code is
// wider than the list's code so that the import, not the staging, cuts it.
const char* const s_imp_saab[] = {
    "GM_PART,C,20",   "DESC,C,50",   "PRICE1,N,12,2", "PRICE2,N,12,2",
    "CATA_PART,C,15", "END_GRU,C,6", "RAIT_QT,N,6",   "",
};

// The free description table of verification: one record per field.
const char* const s_tmp_s[] = {
    "FIELD_NAME,C,10", "FIELD_TYPE,C,1", "FIELD_LEN,N,3", "FIELD_DEC,N,3", "",
};

struct structure {
    const char* name;
    const char* const* entries;
};

// def_bazy order first, then the tables of the program's own making.
const structure k_structures[] = {
    {"CENY_MB", s_ceny_mb},   {"CENY_DB", s_ceny_db},   {"CENY_OP", s_ceny_op},
    {"CENY_VL", s_ceny_vl},   {"CENY_PG", s_ceny_pg},   {"CENY_FD", s_ceny_fd},
    {"CENY_HN", s_ceny_hn},   {"CEN_OP", s_cen_op},     {"CENY_NS", s_ceny_ns},
    {"CENY_BM", s_ceny_bm},   {"CENY_SU", s_ceny_su},   {"CENY_SB", s_ceny_sb},
    {"CENY_FI", s_ceny_fi},   {"CENY_XX", s_ceny_xx},   {"IMP_NIS", s_imp_nis},
    {"IMP_NISC", s_imp_nisc}, {"TAB_KUR", s_tab_kur},   {"ZAM_ARCH", s_zam_arch},
    {"ZAM_PART", s_zam_part}, {"ZAM_POTW", s_zam_potw}, {"ZAMIEN", s_zamien},
    {"ZRODLA", s_zrodla},     {"BAZA_SPS", s_baza_sps}, {"BAZA_SRV", s_baza_srv},
    {"POJAZDY", s_pojazdy},   {"MODELE", s_modele},     {"WERSJE", s_wersje},
    {"WYPOSAZ", s_wyposaz},   {"CENY_MZ", s_ceny_mz},   {"IMP_SAAB", s_imp_saab},
    {"TMP_S", s_tmp_s},
};

// The tag list in creation order: table, tag, key expression.
const tag_def k_tags[] = {
    {"ceny_mb", "ceny_mb1", "upper(kod_prod)"},
    {"ceny_mb", "ceny_mb2", "upper(nazwa)"},
    {"ceny_db", "ceny_db1", "upper(kod_prod)"},
    {"ceny_db", "ceny_db2", "upper(nazwa)"},
    {"ceny_op", "ceny_op1", "upper(kod_prod)"},
    {"ceny_op", "ceny_op2", "upper(nazwa)"},
    {"ceny_vl", "ceny_vl1", "upper(kod_prod)"},
    {"ceny_vl", "ceny_vl2", "upper(nazwa)"},
    {"ceny_pg", "ceny_pg1", "upper(kod_prod)"},
    {"ceny_pg", "ceny_pg2", "upper(nazwa)"},
    {"ceny_fd", "ceny_fd1", "upper(kod_prod)"},
    {"ceny_fd", "ceny_fd2", "upper(nazwa)"},
    {"ceny_hn", "ceny_hn1", "upper(kod_prod)"},
    {"ceny_hn", "ceny_hn2", "upper(nazwa)"},
    {"ceny_ns", "ceny_ns1", "upper(kod_prod)"},
    {"ceny_ns", "ceny_ns2", "upper(nazwa)"},
    {"ceny_bm", "ceny_bm1", "upper(kod_prod)"},
    {"ceny_bm", "ceny_bm2", "upper(nazwa)"},
    {"ceny_su", "ceny_su1", "upper(kod_prod)"},
    {"ceny_su", "ceny_su2", "upper(nazwa)"},
    {"ceny_sb", "ceny_sb1", "upper(kod_prod)"},
    {"ceny_sb", "ceny_sb2", "upper(nazwa)"},
    {"ceny_fi", "ceny_fi1", "upper(kod_prod)"},
    {"ceny_fi", "ceny_fi2", "upper(nazwa)"},
    {"ceny_xx", "ceny_xx1", "upper(kod_prod)"},
    {"ceny_xx", "ceny_xx2", "upper(nazwa)"},
    {"ceny_xx", "ceny_xx3", "str(indeks,8)"},
    {"tab_kur", "tab_kur1", "waluta+dtoc(data)"},
    {"tab_kur", "tab_kur2", "dtoc(data)+waluta"},
    {"zam_arch", "zam_arc1", "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)"},
    {"zam_arch", "zam_arc2", "STR(num_ewid,6)+TTOC(time_rej)"},
    {"zam_part", "zam_par1", "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)+STR(licz_porz,6)"},
    {"zam_part", "zam_par2", "kod_prod+DTOC(data)"},
    {"zam_potw", "zam_pot1", "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)"},
    {"zamien", "zam1", "kod_prod+kod_prod_z"},
    {"zamien", "zam2", "kod_prod_z+kod_prod"},
    {"zrodla", "zrodla1", "str(kod,2)"},
    {"zrodla", "zrodla2", "opis"},
    {"baza_sps", "baza_sps", "vin"},
    {"baza_srv", "baza_srv", "vin"},
    {"pojazdy", "pojazdy", "vin"},
    {"modele", "modele", "kod_mr+str(pozycja,3)"},
    {"modele", "modele2", "kod_mr+nazwa"},
    {"wersje", "wersje", "kod_mr+kod_md+str(pozycja,3)"},
    {"wersje", "wersje2", "kod_mr+kod_md+nazwa"},
    {"wyposaz", "wyposaz", "kod_mr+kod_md+kod_wr"},
    {"ceny_mz", "ceny_mz1", "upper(kod_prod)"},
    {"ceny_mz", "ceny_mz2", "upper(nazwa)"},
};

constexpr int k_max_fields = 200;

const structure* find_structure(std::string_view table) {
    const std::string want = upper(table);
    for (const auto& s : k_structures)
        if (want == s.name) return &s;
    return nullptr;
}

// The leading digits of a text as a whole number (0 when there are none).
int leading_number(const std::string& s) {
    long n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
        if (n > 1000000) break;  // no field is this wide; stop before overflow
    }
    return static_cast<int>(n);
}

}  // namespace

int table_def::total_width() const {
    int w = 0;
    for (const auto& f : fields) w += f.width;
    return w;
}

const field_def* table_def::field(std::string_view name) const {
    const std::string want = upper(name);
    for (const auto& f : fields)
        if (f.name == want) return &f;
    return nullptr;
}

std::optional<field_def> parse_structure_entry(std::string_view entry) {
    std::vector<std::string> parts(1);
    bool any = false;
    for (char c : entry) {
        if (c == ' ' || c == '\t') continue;
        any = true;
        if (c == ',' || c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (!any) return std::nullopt;
    field_def f;
    f.name = upper(parts[0]);
    if (parts.size() > 1 && !parts[1].empty())
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
    if (parts.size() > 2) f.width = leading_number(parts[2]);
    if (parts.size() > 3) {
        std::string rest;
        for (size_t i = 3; i < parts.size(); ++i) rest += parts[i];
        f.decimals = leading_number(rest);
    }
    // Dates, date-times and logicals have their fixed widths whatever the
    // entry says.
    if (f.type == 'D' || f.type == 'T') f.width = 8;
    if (f.type == 'L') f.width = 1;
    return f;
}

std::vector<field_def> def_baza(std::string_view table) {
    std::vector<field_def> out;
    const structure* s = find_structure(table);
    if (!s) return out;
    for (const char* const* e = s->entries; out.size() < k_max_fields; ++e) {
        auto f = parse_structure_entry(*e);
        if (!f) break;
        out.push_back(std::move(*f));
    }
    return out;
}

const std::vector<std::string>& def_bazy() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const auto& s : k_structures) {
            if (std::string_view(s.name) == "TMP_S") break;
            v.emplace_back(s.name);
        }
        return v;
    }();
    return list;
}

const std::vector<tag_def>& inde_dbf_bis() {
    static const std::vector<tag_def> list(std::begin(k_tags), std::end(k_tags));
    return list;
}

std::optional<table_def> find_table(std::string_view table) {
    const structure* s = find_structure(table);
    if (!s) return std::nullopt;
    table_def d;
    d.name = s->name;
    d.fields = def_baza(s->name);
    const std::string low = lower(s->name);
    for (const auto& t : inde_dbf_bis())
        if (t.table == low) d.tags.push_back(t);
    return d;
}

table_def tmp_s_def() {
    return *find_table("TMP_S");
}

}  // namespace orb::store
