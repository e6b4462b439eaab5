// The single-byte Windows code pages beside Windows-1250 (which lives with
// CP852 in codepage.cpp): Cyrillic, Western, Greek, Turkish, Hebrew, Arabic,
// Baltic, Vietnamese and Thai, for files that name their code page.
#pragma once

#include <array>

#include "common/codepage.h"

namespace orb::detail {

// Unicode code points of bytes 0x80..0xFF of one of these pages (0 marks a
// byte the page leaves undefined); nullptr for any other page.
const std::array<char16_t, 128>* windows_high_table(codepage cp);

}  // namespace orb::detail
