#include "service/histories.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/mask.h"
#include "formats/record_xml.h"

namespace orb::service {

namespace {

namespace fs = std::filesystem;

std::string right_trimmed(std::string s) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t'))
        s.pop_back();
    return s;
}

}  // namespace

result<history_row> read_history(const std::string& path, const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return status::failure("Nie można odczytać pliku: " + ec.message());
    if (size > max_history_bytes)
        return status::failure("Plik jest za duży na historię (" + std::to_string(size) +
                               " bajtów)");
    const result<std::string> bytes = read_file(path);
    if (!bytes) return status::failure(bytes.message());
    return read_history_bytes(*bytes, name);
}

result<history_row> read_history_bytes(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return status::failure("Plik jest pusty");
    // An answer line has no width of its own; the widest line we keep.
    const std::vector<formats::record_field> fields = {{"LINIA", 'C', 4000, 0}};
    const auto rows = formats::read_record_xml(bytes, fields);
    if (!rows) return status::failure("Plik nie jest plikiem odpowiedzi: " + rows.message());
    if (rows->empty()) return status::failure("Historia nie zawiera żadnej linii");

    history_row h;
    for (const formats::record_row& r : *rows) {
        h.info += right_trimmed(std::get<std::string>(r[0]));
        h.info += '\n';
    }
    h.vin = right_trimmed(utf8_left(std::get<std::string>((*rows)[0][0]), 17));
    if (auto t = parse_stamp(std::string_view(name).substr(0, std::min<size_t>(14, name.size()))))
        h.time_rej = *t;
    h.plik = "import/" + name;
    return h;
}

history_list list_histories(const shell::context& ctx) {
    history_list out;
    const fs::path dir = fs::path(ctx.sys_dir) / "import";
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        const std::string n = it->path().filename().string();
        if (mask_match("*.anh", n)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        result<history_row> h = read_history((dir / n).string(), n);
        if (h)
            out.rows.push_back(std::move(*h));
        else
            out.skipped.push_back({n, h.message()});
    }
    return out;
}

std::string shown_info(const std::string& info) {
    if (utf8_length(info) <= max_shown_chars) return info;
    return utf8_left(info, max_shown_chars) +
           "\n... (dalsza część historii pominięta: pokazano pierwsze " +
           std::to_string(max_shown_chars) + " znaków)\n";
}

std::string info_line(const std::string& info, size_t n) {
    std::string s = utf8_left(info, n);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return right_trimmed(s);
}

}  // namespace orb::service
