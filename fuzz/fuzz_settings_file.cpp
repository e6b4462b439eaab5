// Fuzzes restoring a settings group from a file's bytes. A restore must never
// crash; a refusal names the file and changes nothing; an accepted file sets
// exactly its variables, and what is saved from them restores to the same
// values in a fresh store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/settings_groups.h"
#include "shell/settings_store.h"

namespace {

bool same_vars(const orb::shell::settings_store& a, const orb::shell::settings_store& b) {
    const auto names = a.names();
    if (names != b.names()) return false;
    for (const std::string& name : names)
        if (!(*a.find(name) == *b.find(name))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb::shell;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A store holding every group's defaults, as at start-up, so that type
    // clashes with the system's own variables are reached too.
    static const settings_store defaults = [] {
        settings_store d;
        for (const settings_group& g : settings_groups()) set_group_defaults(d, g);
        return d;
    }();
    settings_store s = defaults;

    const orb::status st = s.apply_json(bytes, "ust.json");
    if (!st) {
        if (st.message().rfind("ust.json: ", 0) != 0) std::abort();
        if (!same_vars(s, defaults)) std::abort();
        return 0;
    }

    // Everything now held must survive its own file form unchanged.
    const std::string saved = s.to_json("");
    settings_store fresh;
    if (!fresh.apply_json(saved, "again.json")) std::abort();
    if (!same_vars(fresh, s)) std::abort();
    if (fresh.to_json("") != saved) std::abort();
    return 0;
}
