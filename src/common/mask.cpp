#include "common/mask.h"

#include <vector>

#include "common/codepage.h"

namespace orb {
namespace {
std::u32string to_chars(std::string_view s) {
    std::u32string out;
    size_t pos = 0;
    while (pos < s.size()) out.push_back(upper_char(utf8_next(s, pos)));
    return out;
}
}  // namespace

bool mask_match(std::string_view mask_text, std::string_view name_text) {
    const std::u32string mask = to_chars(mask_text);
    const std::u32string name = to_chars(name_text);
    // Iterative wildcard matching with one backtrack point: linear in practice,
    // never exponential whatever the mask holds.
    size_t m = 0, n = 0, star = std::u32string::npos, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == U'*') {
            star = m++;
            mark = n;
        } else if (star != std::u32string::npos) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

}  // namespace orb
