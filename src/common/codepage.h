// Code pages at the file boundaries. Inside the program every text is UTF-8;
// files of suppliers and of older programs are Windows-1250 or CP852 (Latin-2
// for DOS); files that name their code page may use another single-byte
// Windows or DOS page (CP437, CP850, CP866, Mazovia). Decoding never fails: every byte is a
// character of the code page. Encoding writes "?" for a character the code page lacks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orb {

enum class codepage {
    utf8,
    cp1250,
    cp852,
    cp1251,
    cp1252,
    cp1253,
    cp1254,
    cp1255,
    cp1256,
    cp1257,
    cp1258,
    cp874,
    cp437,
    cp850,
    cp866,
    mazovia  // the last one: codepage.cpp sizes its tables by it
};

// The code page of a Windows code-page number (1250 ... 1258, 874, 852);
// nullopt for a number none of ours answers to.
std::optional<codepage> codepage_of_number(int number);

// The name a person knows the page by: "Windows-1250", "CP852", "Mazovia",
// "UTF-8" ...
std::string codepage_name(codepage cp);
// The page of a name, any case: codepage_name's ("windows-1251", "cp866",
// "mazovia", "utf-8") and the short forms "cp1250", "1250", "852"; nullopt for
// a name of no page we hold.
std::optional<codepage> codepage_of_name(std::string_view name);

// Single-byte text in the given code page -> UTF-8. Bytes 0..127 are ASCII.
// The bytes a Windows page leaves undefined pass through as the C1 control
// characters of the same value, as Windows itself reads them.
std::string decode(std::string_view bytes, codepage cp);
// The same into out (replacing what it held), reusing its storage: readers
// that decode many short texts call it with one buffer per field.
void decode_into(std::string& out, std::string_view bytes, codepage cp);

// UTF-8 -> single-byte text in the given code page; a character the code page
// does not hold, or a malformed UTF-8 sequence, becomes "?".
std::string encode(std::string_view utf8, codepage cp);

inline std::string from_cp1250(std::string_view b) {
    return decode(b, codepage::cp1250);
}
inline std::string to_cp1250(std::string_view u) {
    return encode(u, codepage::cp1250);
}
inline std::string from_cp852(std::string_view b) {
    return decode(b, codepage::cp852);
}
inline std::string to_cp852(std::string_view u) {
    return encode(u, codepage::cp852);
}

// UTF-8 helpers. utf8_next reads one code point at pos and advances pos; a
// malformed sequence yields U+FFFD and advances one byte.
char32_t utf8_next(std::string_view s, size_t& pos);
void utf8_append(std::string& out, char32_t cp);
// Number of characters (code points) in a UTF-8 text.
size_t utf8_length(std::string_view s);
// The first n characters of a UTF-8 text (all of it when shorter).
std::string utf8_left(std::string_view s, size_t n);
// Characters [from, from+n) of a UTF-8 text.
std::string utf8_substr(std::string_view s, size_t from, size_t n = std::string::npos);
// Pads with blanks (or cuts) to exactly n characters.
std::string utf8_pad(std::string_view s, size_t n);

// Upper and lower case that know the Polish letters (ą -> Ą, ł -> Ł ...) and
// the rest of Latin-1 and Latin Extended-A; other characters stay as they are.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
char32_t upper_char(char32_t c);
char32_t lower_char(char32_t c);

}  // namespace orb
