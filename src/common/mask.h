// File-name masks with "*" (any run of characters, also none) and "?" (exactly
// one character), as the dealer types them and as folder listings use them.
// Matching ignores case (Polish letters included) and works on characters,
// not bytes.
#pragma once

#include <string_view>

namespace orb {

bool mask_match(std::string_view mask, std::string_view name);

}  // namespace orb
