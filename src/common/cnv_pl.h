// Conversion of the 18 Polish letters (ę Ę ó Ó ą Ą ś Ś ł Ł ż Ż ź Ź ć Ć ń Ń)
// between single-byte code pages, or to the plain letters without
// diacritics. Works on bytes: the text is a std::string in the source code
// page, the result the same number of bytes in the target one. Every byte
// that is not one of the 18 letters of the source code page passes through
// unchanged; a byte that equals one of them is converted, whatever it was
// meant to be. Each byte is converted once.
//
// Code letters (case matters):
//   'W' Windows-1250   'M' Mazovia   'L' CP852 (DOS Latin-2)
//   any other letter: as source CP852, as target the plain letters (e, E, o ...).
//
//   cnv_pl("\xA3\xF3\x64\x9F", 'W', 'X') -> "Lodz"   (Łódź in Windows-1250)
#pragma once

#include <string>
#include <string_view>

namespace orb {

// The codes of the 18 letters in the order above, each as three decimal
// digits followed by "|".
inline constexpr std::string_view s_maz =
    "145|144|162|163|134|143|158|152|146|156|167|161|166|160|141|149|164|165|";
inline constexpr std::string_view s_lat =
    "169|168|162|224|165|164|152|151|136|157|190|189|171|141|134|143|228|227|";
inline constexpr std::string_view s_win =
    "234|202|243|211|185|165|156|140|179|163|191|175|159|143|230|198|241|209|";
inline constexpr std::string_view s_npl =
    "101|069|111|079|097|065|115|083|108|076|122|090|122|090|099|067|110|078|";

std::string cnv_pl(std::string_view text, char source, char target);

}  // namespace orb
