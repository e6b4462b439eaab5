#include "pricelist/incoming_pairs.h"

#include <filesystem>
#include <vector>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "formats/dbf.h"
#include "pricelist/read_uzup.h"

namespace orb::pricelist {

namespace {

std::vector<std::string> required_fields(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return {"INDEKS", "KOD_PROD"};
        case pair_kind::stock:
            return {"INDEKS"};
        case pair_kind::substitutes:
            break;
    }
    return {"KOD_PROD", "KOD_PROD_Z"};
}

std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string pair_kind_name(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return "aktualizacja katalogu";
        case pair_kind::stock:
            return "stany i ceny";
        case pair_kind::substitutes:
            break;
    }
    return "zamienniki";
}

status check_pair(pair_kind kind, const std::string& dbf, const std::string& drl) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(drl, ec))
        return status::failure("Brak pliku opisu " + file_name(drl));
    if (kind == pair_kind::update) {
        auto bytes = read_file(drl);
        if (!bytes) return bytes.error();
        auto names = parse_companion(*bytes);
        if (!names) return status::failure(names.message() + ": " + file_name(drl));
    }
    auto reader = formats::dbf_reader::open(dbf);
    if (!reader) return reader.error();
    const auto& fields = (*reader)->header().fields;
    for (const std::string& want : required_fields(kind)) {
        bool found = false;
        for (const auto& f : fields) found = found || upper(f.name) == want;
        if (!found) return status::failure("Tabela " + file_name(dbf) + " nie ma pola " + want);
    }
    formats::dbf_record rec;
    while ((*reader)->next(rec)) {
    }
    return (*reader)->error();
}

}  // namespace orb::pricelist
