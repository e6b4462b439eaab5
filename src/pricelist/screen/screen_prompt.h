// The price-list screen becoming active: the update prompt. It is asked at
// most once per opening of the screen, and only while the last transfer
// (akt_uday) did not run today (an empty akt_uday counts as not today).
#pragma once

#include "shell/context.h"

namespace orb::pricelist {

inline constexpr const char* update_prompt_title =
    "W dniu dzisiejszym nie aktualizowano katalogu...";
inline constexpr const char* update_prompt_text =
    "Czy chcesz pobrać i wczytać ewentualne aktualizacje?";

// True when the prompt is due: not shown yet in this opening and akt_uday
// is not the clock's today.
bool update_prompt_due(const shell::context& ctx, bool shown);

// When due, marks it shown (before asking, so an activation during the
// question does not ask again) and asks with Yes and No. True only on Yes:
// the caller then runs the transfer.
bool ask_update(shell::context& ctx, bool& shown);

}  // namespace orb::pricelist
