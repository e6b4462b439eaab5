// The record file XML form: how a temporary table travels to and from the
// supplier as an XML document.
//
// Writing gives the bytes of one document in Windows-1250:
//   <?xml version="1.0" encoding="Windows-1250" standalone="yes"?>
//   <orb_records>
//     <xsd:schema ...> the root declared with a choice of record elements;
//       the record element (the table's name in lower case) a sequence of its
//       fields (lower case), typed string with maxLength (C), decimal with
//       totalDigits = width and fractionDigits = decimals (N), date (D),
//       dateTime (T) or boolean (L) </xsd:schema>
//     <t_zmc><licz_porz>1</licz_porz>...</t_zmc>   one element per record
//   </orb_records>
// Texts lose their trailing blanks; a character Windows-1250 lacks becomes
// "?", and so does a control character XML cannot carry. Numbers are plain
// decimal notation with a point and the field's decimals; dates are
// YYYY-MM-DD, date-times YYYY-MM-DDThh:mm:ss; an empty date is written as
// 1899-12-30 (the supplier's empty date). A value that does not fit its
// field (text too long, number too wide, wrong kind of value) fails the
// write with a message naming the record and the field; nothing is written.
//
// Reading takes any document of this form: the root's name and the schema
// are ignored; every other element under the root is a record, its child
// elements are matched to the receiving fields by name in any case (unknown
// ones ignored, missing ones blank). The text is decoded by the declared
// encoding (Windows-1250 when it names that code page or none and the bytes
// are not UTF-8; UTF-8 when it says so); any other encoding is refused.
// Values are converted to the field: texts cut to the field's width; numbers
// rounded to its decimals (empty = 0); 1899-12-30 and an empty element read
// as the empty date. A number or date that cannot be read, a document that
// is not well-formed or has no root fails with a message. DOCTYPE
// declarations are skipped: no entity is expanded and nothing is fetched.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/result.h"

namespace orb::formats {

// A field of the table: C text, N number, D date, T date-time, L logical.
struct record_field {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

using record_value = std::variant<std::string, double, date_time, bool>;
using record_row = std::vector<record_value>;  // one value per field, in field order

struct record_table {
    std::string name;  // the record element's name (written in lower case)
    std::vector<record_field> fields;
    std::vector<record_row> rows;
};

inline constexpr const char* record_xml_root = "orb_records";

// The document's bytes, or why it cannot be written.
result<std::string> write_record_xml(const record_table& table);

// The records of a document as rows of the given fields.
result<std::vector<record_row>> read_record_xml(std::string_view bytes,
                                                const std::vector<record_field>& fields);

// One record as for_each_record_xml hands it over: its number (1 for the
// first record), its values in field order, and which fields had an element.
struct record_xml_row {
    size_t number = 0;
    record_row values;
    std::vector<bool> present;
};

// The records of a document one at a time, in document order, without
// holding them all: on_row answers false to stop (the result is then
// success); it may take the row's values (they are made afresh for the next
// record). A document that cannot be read hands over nothing; a value
// that cannot be converted fails after the records before it were handed
// over, with the message read_record_xml gives.
status for_each_record_xml(std::string_view bytes, const std::vector<record_field>& fields,
                           const std::function<bool(record_xml_row&)>& on_row);

}  // namespace orb::formats
