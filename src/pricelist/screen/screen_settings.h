// The values behind the settings form of the price lists (cen_zew_opc), and
// how they go to and from the cen_ settings group (CEN_ZEW.MEM).
//
// load_list_settings first reloads CEN_ZEW.MEM into ctx.settings (the file
// wins over what memory holds; a missing file changes nothing, a damaged
// one is reported once and changes nothing), then answers the fields of the
// five lists. List 0 uses only name and supplier; its type is always "X".
//
// save_list_settings copies every field back to its setting and saves the
// whole cen_ group, so the settings the form does not show travel along
// unchanged. Type letters and currencies are stored upper-cased; a supplier
// number keeps its digits only, at most six (empty = 0).
//
// The list's target cen_trgN: a list button opens only when cen_trgN is not
// blank, and nothing else gives it a value, so saving sets it from the type
// letter: the name of the list table of a known letter (e.g. "CENY_PG" for
// "P"), the upper-cased letter itself for a letter the screen does not know
// (the list still opens and the screen names the wrong format), and blank
// for an empty letter (the list's button is hidden then anyway).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/context.h"

namespace orb::pricelist {

struct list_settings {
    std::string naz;  // cen_nazN
    std::string src;  // cen_srcN (lists 1..4)
    std::string plk;  // cen_plkN (lists 1..4)
    std::string frm;  // cen_frmN (lists 1..4); "X" shown for list 0
    std::string wal;  // cen_walN (lists 1..4)
    std::string dst;  // cen_dstN as digits ("" for 0)
};

using all_list_settings = std::array<list_settings, 5>;

all_list_settings load_list_settings(shell::context& ctx);

// The fields as ctx.settings holds them now, without reloading.
all_list_settings current_list_settings(const shell::context& ctx);

// Sets the cen_ variables from the fields and saves CEN_ZEW.MEM; failure
// when the file cannot be written (memory holds the new values then).
status save_list_settings(shell::context& ctx, const all_list_settings& lists);

// cen_trgN for a type letter (see above).
std::string list_target(std::string_view type_letter);

// The supplier number field's rule: the digits of text, at most six.
std::string supplier_digits(std::string_view text);

}  // namespace orb::pricelist
