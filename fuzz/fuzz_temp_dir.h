// A private folder for a fuzz target that needs files: made once per process
// under $TMPDIR (or /tmp), and removed with everything in it when the
// process exits normally (libFuzzer ends a timed run through exit()).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orb::fuzz {

inline const std::string& temp_folder(const char* name) {
    static std::string dir;
    if (!dir.empty()) return dir;
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orb_fuzz_" + name + "_XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

}  // namespace orb::fuzz
