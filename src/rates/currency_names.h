// The currency name list: the settings wal_k1..wal_k48 (codes) and
// wal_n1..wal_n48 (names), kept in WALUTY.MEM. Entry j holds the code and
// name of the j-th position of the last table A read; positions past the
// 48th are not kept.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "rates/nbp_table.h"
#include "shell/context.h"

namespace orb::rates {

inline constexpr int name_slots = 48;

// Takes the names and codes of table A's positions into the list (a
// position that stores nothing leaves its entry as it was). Answers how
// many positions did not fit.
int keep_names(shell::settings_store& s, const nbp_table& a);

// The name of the first entry whose code equals code; "" when none has it.
std::string currency_name(const shell::settings_store& s, std::string_view code);

// Saves every wal_ setting to WALUTY.MEM / reloads them from it.
status save_names(const shell::context& ctx);
status reload_names(shell::context& ctx);

}  // namespace orb::rates
