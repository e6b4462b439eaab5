// Fuzzes the customer profile readers: the supplier's source form and the
// stored profile file, on the same bytes. Neither may crash; a refusal says
// why; an accepted profile keeps every field within its range and width,
// and a profile read from a source saves and loads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "shell/password_hash.h"
#include "shell/profile.h"

namespace {

using orb::shell::customer_profile;

void check_fields(const customer_profile& p) {
    using namespace orb::shell;
    auto fits = [](const std::string& s, int width) {
        if (orb::utf8_length(s) > static_cast<size_t>(width)) std::abort();
    };
    if (p.glob_user_nr < 1 || p.glob_user_nr > max_user_nr) std::abort();
    for (const auto* s : {&p.glob_adr1, &p.glob_adr2, &p.glob_adr3, &p.glob_host, &p.glob_fol,
                          &p.glob_usr, &p.glob_pwd})
        fits(*s, profile_line_width);
    for (const auto& c : p.caption) fits(c, profile_line_width);
    if (!p.glob_fol.empty() && p.glob_fol.back() != '/') std::abort();
    if (p.ftp_port < 1 || p.ftp_port > 65535) std::abort();
    if (p.ftp_connect_timeout < 1 || p.ftp_connect_timeout > 600) std::abort();
    if (p.ftp_stall_timeout < 1 || p.ftp_stall_timeout > 3600) std::abort();
    for (const auto& a : p.tbh) {
        fits(a.code, login_code_width);
        fits(a.first_name, first_name_width);
        fits(a.surname, surname_width);
        if (!a.password_hash.empty() && !is_password_hash(a.password_hash)) std::abort();
        if (!a.empty() && a.code.empty()) std::abort();
    }
    if (!p.command_password_hash.empty() && !is_password_hash(p.command_password_hash))
        std::abort();
}

bool same(const customer_profile& a, const customer_profile& b) {
    if (a.tbh.size() != b.tbh.size()) return false;
    for (size_t i = 0; i < a.tbh.size(); ++i) {
        if (a.tbh[i].code != b.tbh[i].code || a.tbh[i].password_hash != b.tbh[i].password_hash ||
            a.tbh[i].first_name != b.tbh[i].first_name || a.tbh[i].surname != b.tbh[i].surname)
            return false;
    }
    return a.glob_user_nr == b.glob_user_nr && a.glob_adr1 == b.glob_adr1 &&
           a.glob_adr2 == b.glob_adr2 && a.glob_adr3 == b.glob_adr3 && a.caption == b.caption &&
           a.line_adr1 == b.line_adr1 && a.line_adr2 == b.line_adr2 && a.line_adr3 == b.line_adr3 &&
           a.glob_host == b.glob_host && a.ftp_port == b.ftp_port && a.glob_fol == b.glob_fol &&
           a.glob_usr == b.glob_usr && a.glob_pwd == b.glob_pwd && a.ftp_tls == b.ftp_tls &&
           a.ftp_connect_timeout == b.ftp_connect_timeout &&
           a.ftp_stall_timeout == b.ftp_stall_timeout &&
           a.command_password_hash == b.command_password_hash;
}

// One data folder for the whole run, for the save-and-load check; removed
// when the run ends.
struct run_dir {
    std::string path;
    run_dir() {
        auto d = std::filesystem::temp_directory_path() /
                 ("orb_fuzz_profile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        path = d.string();
    }
    ~run_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& work_dir() {
    static const run_dir dir;
    return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto src = orb::shell::profile_from_source(text);
    if (!src) {
        if (src.message().empty()) std::abort();
    } else {
        check_fields(*src);
        if (!orb::shell::save_profile(work_dir(), *src)) std::abort();
        auto back = orb::shell::load_profile(work_dir());
        if (!back || !same(*back, *src)) std::abort();
    }

    auto stored = orb::shell::profile_from_stored(text);
    if (!stored) {
        if (stored.message().empty()) std::abort();
    } else {
        check_fields(*stored);
    }
    return 0;
}
