// What the register record and the report share: the texts of a release
// report trimmed and cut to their widths, and the fields both carry alike
// (VIN .. telephone), the NIP and contact widths being the only ones that
// differ between the two.
#pragma once

#include <string>
#include <string_view>

#include "store/value.h"
#include "vehicles/sale_entry.h"

namespace orb::vehicles {

// The text without blanks at either end.
std::string alltrim(std::string_view s);
// The text without trailing blanks, cut to width characters.
std::string cut(const std::string& s, size_t width);

// VIN, make, model, version, registration, invoice number and date, release
// date, mileage, buyer and user lines, NIPs (nip_width), e-mail and
// telephone (contact_width).
store::record shared_fields(const sale_entry& e, size_t nip_width, size_t contact_width);

}  // namespace orb::vehicles
