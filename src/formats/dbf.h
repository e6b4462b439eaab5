// dBase-format table files (.dbf), the format of the supplier's update,
// stock and substitutes tables and of the tables of an older data folder.
//
// Reading covers dBase III and IV and the later header versions: field types
// C, N, F, D, L, T (date-time), I (integer), Y (currency), B (double), M, G
// (memo, from the .dbt / .fpt file beside the table), the null-flags field,
// the deletion mark and the code-page byte (Windows-1250 when it names none;
// texts come out as UTF-8). A damaged or truncated file gives a failure that
// names the file and what is wrong; the reader never reads past the file.
//
// Writing produces dBase files with fields C, N, D, L, T for exports and test
// data, written through a temporary file and renamed into place.
//
// Values as read, by field type:
//   C, V       text in UTF-8, trailing blanks (and NULs) removed
//   N, F       double; a blank field is null_value
//   I          int64_t
//   Y          double (the stored integer divided by 10,000)
//   B          double (8 bytes); in dBase III/IV tables B of width 10 is a
//              binary memo, read like G
//   D          date_time with the date part; blank or "00000000" is null_value
//   T          date_time rounded to the nearest second; 8 zero or blank bytes
//              are null_value
//   L          bool; blank or "?" is null_value
//   M          memo text in UTF-8, as stored (no blanks removed); no memo is ""
//   G, W, P    memo content as raw bytes (binary, no code page)
//   Q          raw bytes (binary, no code page)
//   others     text, as C
// Field names are returned upper case. The null-flags field is not listed:
// its bits turn the values of nullable fields into null_value and give the
// length of V / Q values. Tables of dBase II and dBase 7 are refused with a
// clear message. The code-page byte (the language driver at offset 29) names
// the page texts are decoded from: Windows-1250 (0xC8), -1251 (0xC9), -1252
// (0x03, 0x57 ...), the other Windows pages, CP852 (0x64 and the national
// Latin-2 drivers), CP437 (0x01 ...), CP850 (0x02 ...), CP866 (0x65, 0x26)
// and Mazovia (0x69). A byte of 0, or one naming no page we hold, reads as
// Windows-1250, and dbf_table::cp_origin says which of these happened. The
// caller may name the page instead (a table whose byte is wrong).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/result.h"

namespace orb::formats {

struct dbf_field {
    std::string name;  // upper case as stored
    char type = 'C';   // C N F D L T I Y B M G (and others passed as C)
    int width = 0;
    int decimals = 0;
    bool nullable = false;
};

// null_value: a null (null-flags field) or an empty D/T/N value.
struct null_value {
    bool operator==(const null_value&) const = default;
};
using dbf_value = std::variant<null_value, std::string, double, int64_t, date_time, bool>;

struct dbf_record {
    bool deleted = false;
    std::vector<dbf_value> values;  // one per field, in field order
};

// Where dbf_table::cp came from.
enum class codepage_origin {
    header,      // the code-page byte names it
    none_named,  // the byte is 0: Windows-1250
    unknown,     // the byte names no page we hold: Windows-1250
    given        // the caller named it
};

struct dbf_table {
    std::string path;
    unsigned char version = 0;  // first header byte
    date_time last_update;      // date part only
    codepage cp = codepage::cp1250;
    std::vector<dbf_field> fields;  // the null-flags field is not listed
    std::vector<dbf_record> records;
    unsigned char language_driver = 0;  // the code-page byte as stored (offset 29)
    codepage_origin cp_origin = codepage_origin::none_named;
};

// Reads a whole table (with its memo file when it has memo fields). The memo
// file is the table's name with the extension .fpt (later versions) or .dbt
// (dBase III / IV), found whatever the case of its letters. cp, when given,
// decodes the texts instead of the page the header names.
result<dbf_table> read_dbf(const std::string& path, std::optional<codepage> cp = std::nullopt);

// Reads a table held in memory; name stands for the file in messages and in
// dbf_table::path. memo is the content of the memo file, when there is one.
result<dbf_table> read_dbf_bytes(const std::string& name, std::string_view bytes,
                                 std::optional<std::string_view> memo = std::nullopt,
                                 std::optional<codepage> cp = std::nullopt);

// The code page a code-page byte names; nullopt for 0 and for a byte naming
// no page we hold (such a table reads as Windows-1250). And the byte the
// writer stores for a code page (0 for UTF-8, which dBase files cannot name).
std::optional<codepage> codepage_of_language_driver(unsigned char id);
unsigned char language_driver_of(codepage cp);

// Streams a table record by record, for large files.
class dbf_reader {
  public:
    static result<std::unique_ptr<dbf_reader>> open(const std::string& path,
                                                    std::optional<codepage> cp = std::nullopt);
    // The same over bytes in memory (copied); see read_dbf_bytes.
    static result<std::unique_ptr<dbf_reader>> open_bytes(
        const std::string& name, std::string_view bytes,
        std::optional<std::string_view> memo = std::nullopt,
        std::optional<codepage> cp = std::nullopt);
    virtual ~dbf_reader() = default;
    virtual const dbf_table& header() const = 0;  // records empty
    virtual uint32_t record_count() const = 0;
    // Reads the next record; false at the end. A read failure sets error().
    virtual bool next(dbf_record& out) = 0;
    virtual const status& error() const = 0;
};

// Writes a table (fields C, N, D, L, T; code page written into the header).
// The header is dBase III (0x03), or the later version (0x30) when a T field
// is present. A value that does not fit its field (text too long, number too
// wide, wrong kind of value), a bad field definition or code page UTF-8 fails
// with a message and leaves any existing file untouched. null_value writes a
// blank field. Deleted records keep their mark. The header's date of last
// update is the machine's date; the overload takes it from the caller (the
// run context's clock).
status write_dbf(const std::string& path, const std::vector<dbf_field>& fields,
                 const std::vector<dbf_record>& records, codepage cp = codepage::cp1250);
status write_dbf(const std::string& path, const std::vector<dbf_field>& fields,
                 const std::vector<dbf_record>& records, codepage cp, const date_time& last_update);

// The bytes write_dbf would write; name stands for the file in messages.
result<std::string> encode_dbf(const std::string& name, const std::vector<dbf_field>& fields,
                               const std::vector<dbf_record>& records, codepage cp,
                               const date_time& last_update);

}  // namespace orb::formats
