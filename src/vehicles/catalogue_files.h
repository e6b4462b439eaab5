// The files of a vehicle catalogue delivery, each read from its record file
// XML form (formats/record_xml.h) into what it fills. Every field of a
// record is a child element named in lower case; the record element's name
// is not used. Texts lose the trailing blanks the sender's schema padded
// them with.
//
//   makes (_mar)      klucz, kod_mr, marka; only records keyed "MARKA" count
//   models (_mod)     klucz, kod_mr, kod_md, model, pozycja; only "MODEL"
//   versions (_wer)   kod_mr, kod_md, kod_wr, pozycja, nazwa, cena_r,
//                     waluta_r, cena_s, waluta_s
//   equipment (_wyp)  kod_mr, kod_md, kod_wr, kod_wp, opis_1, opis_2,
//                     wyklucz, standard, opcja, cena_r, waluta_r, cena_s,
//                     waluta_s
//   stock (_cars)     the fields of POJAZDY by name, others ignored
//
// Prices are whole hundredths ("12345678" is 123456.78) and positions
// digits. A counting record must carry every field of its kind but the
// free texts (opis_1, opis_2, wyklucz), a stock record its VIN. A document
// that is not well-formed, a missing field, a number that is not one or a
// value wider than its field fails with a message naming the record and
// the field; the appenders have then appended part of the file, and the
// caller undoes that (table_replace.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "store/table.h"

namespace orb::vehicles {

struct make_entry {
    std::string kod_mr;
    std::string marka;
};

// The make records of a makes file, in file order.
result<std::vector<make_entry>> read_makes(std::string_view bytes);

// Append one record per counting record of the file to the table of its
// kind (MODELE, WERSJE, WYPOSAZ, POJAZDY), counting them in appended.
status append_models(std::string_view bytes, store::table& t, int64_t& appended);
status append_versions(std::string_view bytes, store::table& t, int64_t& appended);
status append_options(std::string_view bytes, store::table& t, int64_t& appended);
status append_stock(std::string_view bytes, store::table& t, int64_t& appended);

}  // namespace orb::vehicles
