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
    const std::string before = s.to_json("");

    const orb::status st = s.apply_json(bytes, "ust.json");
    if (!st) {
        if (st.message().rfind("ust.json: ", 0) != 0) std::abort();
        if (s.to_json("") != before) std::abort();
        return 0;
    }

    // Everything now held must survive its own file form unchanged.
    const std::string saved = s.to_json("");
    settings_store fresh;
    if (!fresh.apply_json(saved, "again.json")) std::abort();
    if (fresh.names() != s.names()) std::abort();
    for (const std::string& name : s.names()) {
        if (!(*fresh.find(name) == *s.find(name))) std::abort();
    }
    if (fresh.to_json("") != saved) std::abort();
    return 0;
}
