#include "common/paths.h"

#include <algorithm>
#include <vector>

#include "common/mask.h"
#include "common/os_error.h"

namespace orb {

namespace fs = std::filesystem;

std::string fun_pth(std::string_view pth) {
    size_t b = pth.find_first_not_of(' ');
    if (b == std::string_view::npos) return "";
    size_t e = pth.find_last_not_of(' ');
    std::string out(pth.substr(b, e - b + 1));
    if (out.back() != '/') out.push_back('/');
    return out;
}

namespace {

std::error_code remove_file(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);  // false without error when the file is already gone
    return ec;
}

// Guards against a handler that answers "retry" for ever without a person
// behind it; an operator retrying by hand never gets near this.
constexpr int max_retries = 100;

}  // namespace

int del_files(std::string_view d_pth, std::string_view d_tp, error_sink& errors) {
    return del_files(d_pth, d_tp, errors, remove_file);
}

int del_files(std::string_view d_pth, std::string_view d_tp, error_sink& errors,
              const file_remover& remove) {
    std::string folder = fun_pth(d_pth);
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);

    // List first, delete after: deleting while iterating a directory may
    // skip or repeat entries.
    std::vector<fs::path> victims;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        fs::file_status st = it->symlink_status(sec);
        if (sec || fs::is_directory(st)) continue;
        if (mask_match(d_tp, it->path().filename().string())) victims.push_back(it->path());
    }
    std::sort(victims.begin(), victims.end());

    int deleted = 0;
    for (const auto& p : victims) {
        for (int attempt = 0;; ++attempt) {
            std::error_code rc = remove(p);
            if (!rc) {
                ++deleted;
                break;
            }
            if (rc == std::errc::no_such_file_or_directory) break;  // gone already
            error_info e;
            e.number = error_number_for(rc);
            e.message = "Nie można usunąć pliku '" + p.string() + "' - " + rc.message();
            e.operation = "delete file " + p.string();
            e.procedure = "del_files";
            error_action a = errors.report(e);
            if (a == error_action::end) return deleted;
            if (a != error_action::retry || attempt >= max_retries) break;
        }
    }
    return deleted;
}

}  // namespace orb
