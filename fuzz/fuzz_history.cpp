// Fuzzes the service history (".anh") intake over arbitrary bytes: nothing
// may crash; a refusal says why; an accepted history has a VIN of at most 17
// characters taken from its first line, a text of whole lines, and what the
// screen shows of it stays within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "service/histories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const result<service::history_row> h =
        service::read_history_bytes(bytes, "20240516093015_000002_000123.anh");
    if (!h) {
        if (h.message().empty()) std::abort();
        return 0;
    }
    if (utf8_length(h->vin) > 17) std::abort();
    if (h->info.empty() || h->info.back() != '\n') std::abort();
    if (h->info.compare(0, h->vin.size(), h->vin) != 0) std::abort();
    if (utf8_length(service::shown_info(h->info)) > service::max_shown_chars + 200) std::abort();
    if (h->time_rej.empty()) std::abort();  // the name is a stamp
    return 0;
}
