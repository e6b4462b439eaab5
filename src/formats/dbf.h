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
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

struct dbf_table {
    std::string path;
    unsigned char version = 0;      // first header byte
    date_time last_update;          // date part only
    codepage cp = codepage::cp1250;
    std::vector<dbf_field> fields;  // the null-flags field is not listed
    std::vector<dbf_record> records;
};

// Reads a whole table (with its memo file when it has memo fields).
result<dbf_table> read_dbf(const std::string& path);

// Streams a table record by record, for large files.
class dbf_reader {
public:
    static result<std::unique_ptr<dbf_reader>> open(const std::string& path);
    virtual ~dbf_reader() = default;
    virtual const dbf_table& header() const = 0;  // records empty
    virtual uint32_t record_count() const = 0;
    // Reads the next record; false at the end. A read failure sets error().
    virtual bool next(dbf_record& out) = 0;
    virtual const status& error() const = 0;
};

// Writes a table (fields C, N, D, L, T; code page written into the header).
status write_dbf(const std::string& path, const std::vector<dbf_field>& fields,
                 const std::vector<dbf_record>& records, codepage cp = codepage::cp1250);

}  // namespace orb::formats
