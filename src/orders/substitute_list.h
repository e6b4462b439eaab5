// The substitutes viewer without its window: the products that can replace
// a product (pairs KOD_PROD -> KOD_PROD_Z of ZAMIEN, alias ZMM, opened shared
// when not open) built into the temporary table ZT (licz_porz N6, kod_prod
// C20, nazwa C50, indexed on kod_prod, which is its display order), each with
// its catalogue name from the list on display (CEN_ZEW in order 1, the
// upper-cased product code) or empty when the list lacks it.
//
// Numbering: every pair read counts, from 1; a repeated pair is listed once
// but uses up its number. The catalogue is left in order 1.
#pragma once

#include <string>
#include <vector>

#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* zmm_alias = "ZMM";
inline constexpr const char* zt_alias = "ZT";
inline constexpr const char* substitutes_caption_prefix = "Zamienniki kodu: ";
inline constexpr const char* substitutes_hint = "podwójny klik - skok do zamiennika";
inline constexpr const char* missing_title = "Przykro mi...";
inline constexpr const char* missing_text = "Tego zamiennika nie ma w katalogu...";

struct substitute {
    int licz_porz = 0;
    std::string kod_prod;                                 // without trailing blanks
    std::string nazwa;                                    // "" when not in the catalogue
    bool in_catalogue() const { return !nazwa.empty(); }  // yellow; grey otherwise
};

// Builds ZT for code and answers its rows in display order.
std::vector<substitute> build_substitutes(shell::context& ctx, const std::string& code);

// Double click on a row: a substitute with no name shows missing_text (title
// missing_title, 4 s) and leaves glob_kdp empty (false: the viewer stays
// open); otherwise glob_kdp becomes its code (true: the viewer closes).
bool choose_substitute(shell::context& ctx, const substitute& s);

}  // namespace orb::orders
