// The DOS code pages of old tables, beside CP852 (which lives with
// Windows-1250 in codepage.cpp): US (437), Western European (850), Cyrillic
// (866) and Mazovia, the Polish DOS page of many older dealer tables.
#pragma once

#include <array>

#include "common/codepage.h"

namespace orb::detail {

// Unicode code points of bytes 0x80..0xFF of one of these pages (every byte
// is defined); nullptr for any other page.
const std::array<char16_t, 128>* dos_high_table(codepage cp);

}  // namespace orb::detail
