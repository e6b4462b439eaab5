// Fuzzes the read-ahead wrapper the real import uses: the first byte chooses
// the format (every one that reads ahead), the second the unit after which
// the sink stops (0: never), the rest is the file. The units the sink gets
// through read_ahead, with small batches so that hand-overs happen often,
// must be exactly those a direct read gives up to the same stop: the same
// total, the same records in the same order, nothing after the stop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pricelist/import/import_format.h"
#include "pricelist/import/import_read_ahead.h"

namespace {

using namespace orb;

struct recording_sink : pricelist::item_sink {
    size_t stop_after = 0;  // 0: never stops
    bool total_seen = false;
    size_t total_units = 0;
    std::vector<std::string> units;  // one line per unit: code, lookup, field count
    void total(size_t n) override {
        if (!units.empty() || total_seen) std::abort();
        total_seen = true;
        total_units = n;
    }
    bool unit(pricelist::import_item* item) override {
        std::string u =
            item ? item->code + '\x1f' + item->lookup + '\x1f' + std::to_string(item->fields.size())
                 : std::string("-");
        units.push_back(std::move(u));
        return stop_after == 0 || units.size() < stop_after;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::vector<const pricelist::import_format*> formats;
    for (const auto* f : pricelist::import_formats())
        if (f->reads_ahead) formats.push_back(f);
    if (formats.empty()) std::abort();
    const pricelist::import_format& f = *formats[data[0] % formats.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    pricelist::read_env env;
    env.glob_vat_a = 23;

    recording_sink direct, ahead;
    direct.stop_after = ahead.stop_after = data[1];
    const auto r1 = f.read(bytes, env, direct);
    const auto r2 = pricelist::read_ahead(f, bytes, env, ahead, 3, 2);
    if (r1.ok != r2.ok || r1.message != r2.message) std::abort();
    if (direct.total_seen != ahead.total_seen || direct.total_units != ahead.total_units)
        std::abort();
    if (direct.units != ahead.units) std::abort();
    return 0;
}
