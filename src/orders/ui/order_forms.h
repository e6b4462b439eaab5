// The order forms the price-list screen opens, each modal over parent and
// returning when it closes:
// - zam_dod: "Dodaj do zamówienia" for the current catalogue item; adds a
//   line to ZM and rewrites the workbook of its type (nothing when ZM is not
//   open). The caller refreshes its order summary afterwards.
// - zam_akt: "Bieżące zamówienie" over ZM of the list on display; the caller
//   passes the list's type letter and supplier number.
// - zam_arch: the order archive (ZAM_ARCH / ZAM_PART).
// - zam_show: the substitutes of a product code; the chosen code is left in
//   ctx.glob_kdp (empty when none was chosen). The caller empties glob_kdp
//   before and moves its catalogue afterwards.
// None of them calls back into the price-list screen.
#pragma once

#include <string>

#include "orders/order_line.h"
#include "shell/context.h"

class QWidget;

namespace orb::orders::ui {

// type_letter names the workbook ("X" on the basic list); the form sets the
// line's quantity.
void zam_dod(shell::context& ctx, QWidget* parent, const std::string& type_letter,
             const new_line& item);
void zam_akt(shell::context& ctx, QWidget* parent, const std::string& type_letter, double supplier);
void zam_arch(shell::context& ctx, QWidget* parent);
void zam_show(shell::context& ctx, QWidget* parent, const std::string& kod_prod);

}  // namespace orb::orders::ui
