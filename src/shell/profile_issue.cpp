// Issuing a customer profile: the checks, the guard against replacing
// another customer's profile, and the dated copy of what is replaced.
#include "shell/profile_issue.h"

#include <cstdio>
#include <filesystem>

#include "common/atomic_file.h"

namespace orb::shell {

namespace fs = std::filesystem;

namespace {

std::string slash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string stamp(const date_time& t) {
    char s[32];
    std::snprintf(s, sizeof s, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return s;
}

// Copies file (when it exists) to the same name with the stamp before its
// extension, keeping its permission; "" when there was nothing to copy.
result<std::string> keep_copy(const std::string& dir, const std::string& base,
                              const std::string& when, unsigned mode) {
    const std::string from = dir + base + ".json";
    std::error_code ec;
    if (!fs::exists(from, ec)) return std::string();
    auto bytes = read_file(from);
    if (!bytes) return status::failure("Nie można odczytać pliku " + from + ".");
    const std::string to = dir + base + "." + when + ".json";
    if (status st = write_file_atomic(to, *bytes, mode); !st) return st;
    return to;
}

}  // namespace

std::string no_profile_text(const std::string& data_dir) {
    return "Folder danych " + data_dir +
           " nie ma profilu klienta (pliku profile.json), więc nikt nie może się zalogować ani "
           "połączyć z serwerem dostawcy.\n\nProfil wystawia administrator z pliku źródłowego "
           "od dostawcy:\n  orb-tarif-cli --data " +
           data_dir +
           " profile issue ZRODLO.json\nalbo zakłada od razu gotowy folder danych:\n"
           "  orb-tarif-cli setup FOLDER --profile ZRODLO.json";
}

status check_issuable(const customer_profile& p) {
    if (p.glob_host.empty())
        return status::failure(
            "plik źródłowy profilu nie podaje serwera FTP dostawcy (pole \"ftp.host\")");
    for (const auto& a : p.tbh)
        if (!a.code.empty() && !a.password_hash.empty()) return status::success();
    return status::failure(
        "plik źródłowy profilu nie podaje żadnego operatora z hasłem (pole \"operators\")");
}

result<issue_outcome> issue_profile(const std::string& data_dir, const customer_profile& p,
                                    bool replace_other, const date_time& now) {
    if (status st = check_issuable(p); !st) return st;
    const std::string dir = slash(data_dir);
    std::error_code ec;
    if (!p.ftp_ca_file.empty() && !fs::is_regular_file(p.ftp_ca_file, ec))
        return status::failure("plik certyfikatu serwera FTP (pole \"ftp.ca_file\") " +
                               p.ftp_ca_file + " nie istnieje");

    issue_outcome out;
    if (fs::exists(dir + profile_file, ec)) {
        auto old = load_profile(dir);
        if (!old && !replace_other)
            return status::failure(old.message() +
                                   " Nowy profil zastąpi go tylko z --yes (stary zostanie "
                                   "zachowany jako kopia z datą).");
        if (old && old->glob_user_nr != p.glob_user_nr && !replace_other)
            return status::failure(
                "Folder danych " + dir + " ma już profil innego klienta (numer " +
                std::to_string(old->glob_user_nr) + ", nowy: " + std::to_string(p.glob_user_nr) +
                "). Nowy profil zastąpi go tylko z --yes (stary zostanie zachowany jako kopia "
                "z datą).");
        const std::string when = stamp(now);
        auto kept = keep_copy(dir, "profile", when, 0600);
        if (!kept) return kept.error();
        auto kept_ftp = keep_copy(dir, "profile_ftp", when, 0600);
        if (!kept_ftp) return kept_ftp.error();
        out.kept_copy = *kept;
    }
    if (status st = save_profile(dir, p); !st) return st;
    return out;
}

}  // namespace orb::shell
