// One of the central bank's daily rate tables as a document: table A (mid
// rates) or table C (buying and selling rates), read from the bytes the
// server sent.
//
// The document is decoded from the encoding its declaration names (the
// bank's are ISO-8859-2; UTF-8 when none is named) and parsed as XML. The
// root's children are header elements, whose name compared without regard
// to case occurs in "numer_tabeli=data_publikacji" (numer_tabeli and
// data_publikacji are kept), and positions, whose children are read by
// place: name, multiplier, code, then the mid rate (A) or the buying and
// selling rates (C). A child of the root with no element children of its
// own (the bank's data_notowania of table C) holds no position and is passed
// over. Rates are written with a decimal comma and are divided by the
// multiplier, so that each is the rate of one unit; the first three
// characters of the code are the currency code.
//
// A document that is not well-formed, names an encoding we cannot read, has
// no root, lacks the table number or the publication date, or has a
// position with fewer children than its kind needs is refused whole, with
// the reason. A position whose multiplier or rates are not numbers (or a
// multiplier of 0) stores nothing: it is kept with its problem so the
// caller can log it, and the rest of the table stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/result.h"

namespace orb::rates {

enum class table_kind { a, c };

struct nbp_position {
    std::string name;       // nazwa_waluty
    std::string code;       // the first three characters of kod_waluty
    double multiplier = 0;  // przelicznik
    double mid = 0;         // A: mid rate of one unit
    double buying = 0;      // C: buying rate of one unit
    double selling = 0;     // C: selling rate of one unit
    std::string problem;    // why the position stores nothing; "" when it is usable
};

struct nbp_table {
    table_kind kind = table_kind::a;
    std::string number;                   // numer_tabeli as written ("001/A/NBP/2012")
    date_time published;                  // data_publikacji
    std::vector<nbp_position> positions;  // in document order, usable or not
};

// Reads a document of the given kind.
result<nbp_table> read_nbp_table(std::string_view bytes, table_kind kind);

// The document's text in UTF-8, decoded from the encoding its declaration
// names; failure for an encoding that cannot be read or bytes that are not
// valid in it.
result<std::string> nbp_document_text(std::string_view bytes);

// A rate as the bank writes it ("4,4640", blanks around allowed): the first
// comma is the decimal point; only digits and one decimal point are a
// number. False when it is not one.
bool parse_rate(std::string_view text, double& out);

}  // namespace orb::rates
