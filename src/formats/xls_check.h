// A structural check of a legacy workbook before it is handed to the
// workbook reader, which trusts lengths inside the file: the compound-file
// container is walked (sector chains, the mini stream of small files), the
// workbook stream ("Workbook" or "Book") is found, and its records are
// walked, each within the stream and within the format's record size, with
// the texts of text cells inside their records. A file that fails is not a
// readable workbook; one that passes may still be refused by the reader.
#pragma once

#include <string_view>

#include "common/result.h"

namespace orb::formats {

status check_xls_bytes(std::string_view bytes);

}  // namespace orb::formats
