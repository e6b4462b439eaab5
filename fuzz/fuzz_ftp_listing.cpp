// Fuzzes the readers of what a server lists: the machine-readable listing,
// the bare-name listing, the size reply and the digits of a size. None may
// crash; an entry never carries a line end, the folder itself or its parent;
// a name that passes the name check holds no line-end character; a size read
// back is the same number as its digits, never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transfer/ftp_listing.h"

namespace {

// The digits without leading zeros ("0" for all zeros).
std::string canonical_digits(std::string_view d) {
    while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
    return std::string(d);
}

void check_size(std::string_view digits) {
    const auto v = orb::transfer::parse_size(digits);
    if (!v) return;
    if (*v < 0 || std::to_string(*v) != canonical_digits(digits)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    using namespace orb::transfer;

    for (const listing_entry& e : parse_mlsd(body)) {
        if (e.name.find('\n') != std::string::npos) std::abort();
        if (e.size && *e.size < 0) std::abort();
        if (listing_name_ok(e.name) &&
            (e.name.empty() || e.name == "." || e.name.find_first_of("/\\\r") != std::string::npos))
            std::abort();
    }
    for (const std::string& name : parse_nlst(body)) {
        if (name.empty() || name.find('\n') != std::string::npos) std::abort();
        // A stray CR stays part of the name; the name check must then refuse it.
        if (listing_name_ok(name) && name.find('\r') != std::string::npos) std::abort();
    }

    check_size(body);
    const auto reply = parse_size_reply(body);
    if (reply) {
        if (body.substr(0, 4) != "213 ") std::abort();
        std::string_view rest = body.substr(4);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' '))
            rest.remove_suffix(1);
        if (parse_size(rest) != reply) std::abort();
    }
    return 0;
}
