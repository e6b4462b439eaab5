#include "vehicles/source_fields.h"

#include <cmath>

namespace orb::vehicles::source_fields {

void bad(const std::string& key, const std::string& what) {
    throw bad_value{"Pole " + key + ": " + what + "."};
}

std::string text_of(const std::string& key, const nlohmann::json& v) {
    if (!v.is_string()) bad(key, "oczekiwano tekstu");
    return v.get<std::string>();
}

date_time date_of(const std::string& key, const nlohmann::json& v) {
    const std::string t = text_of(key, v);
    if (t.empty()) return {};
    auto d = ctod(t);
    if (!d || t.size() != 10) bad(key, "oczekiwano daty RRRR.MM.DD albo \"\", nie \"" + t + "\"");
    return *d;
}

double whole_of(const std::string& key, const nlohmann::json& v, double hi) {
    if (!v.is_number()) bad(key, "oczekiwano liczby");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d > hi)
        bad(key,
            "oczekiwano liczby całkowitej od 0 do " + std::to_string(static_cast<long long>(hi)));
    return d;
}

}  // namespace orb::vehicles::source_fields
