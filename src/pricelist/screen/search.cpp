#include "pricelist/screen/search.h"

#include "common/codepage.h"

namespace orb::pricelist {

namespace {

constexpr int code_tag = 1;
constexpr int name_tag = 2;

std::string trim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Puts the cursor back on a record number (0: past the end, as a failed
// seek leaves it).
void return_to(store::table& t, int64_t recno) {
    if (recno > 0 && t.go(recno)) return;
    t.go_bottom();
    if (!t.eof()) t.skip(1);
}

}  // namespace

search_result incremental_search(store::table& t, std::string_view text) {
    search_result r;
    r.key = upper(trim(text));
    const int64_t before = t.recno();
    if (t.set_order(code_tag) && t.seek(r.key)) {
        r.found = search_found::by_code;
        return r;
    }
    if (t.set_order(name_tag) && t.seek(r.key)) {
        r.found = search_found::by_name;
        return r;
    }
    r.found = search_found::neither;
    return_to(t, before);
    return r;
}

bool sort_staying(store::table& t, int tag) {
    const int64_t here = t.recno();
    if (!t.set_order(tag)) return false;
    if (here > 0 && t.go(here)) return true;
    t.go_top();
    return true;
}

}  // namespace orb::pricelist
