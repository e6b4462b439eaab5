#include "service/service_checks.h"

#include "common/codepage.h"
#include "vehicles/sale_checks.h"

namespace orb::service {

std::string vin_refusal(const std::string& vin, const char* length_text) {
    const std::string v = vehicles::register_vin(vin);
    if (utf8_length(v) != 17) return length_text;
    if (!vehicles::letters_and_digits(v)) return vin_characters;
    return {};
}

}  // namespace orb::service
