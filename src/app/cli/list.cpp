// orb-tarif-cli list TABLE [--order N] [--desc] [--fields F1,F2,...] [--deleted]:
// the records of a container table in tag order N (0 = record order) as TSV
// with a header line of field names. With --deleted the deleted records are
// listed too, marked by a first column "*" (its header cell is "*" as well,
// its cell empty for a record that is not deleted). Texts are shown without
// their trailing blanks, numbers with their field's decimals, dates as
// YYYY.MM.DD, date-times as YYYY.MM.DD hh:mm:ss, empty dates empty.
#include <charconv>

#include "app/cli/table_access.h"
#include "common/codepage.h"

namespace orb::cli {
namespace {

std::vector<std::string> split_names(const std::string& s) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= s.size()) {
        size_t to = s.find(',', from);
        if (to == std::string::npos) to = s.size();
        out.push_back(upper(s.substr(from, to - from)));
        from = to + 1;
    }
    return out;
}

int run_list(const env& e, const std::vector<std::string>& args) {
    std::string name;
    int order = 0;
    bool desc = false, deleted = false;
    std::vector<std::string> fields;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--order") {
            if (i + 1 >= args.size()) return usage("--order needs a number");
            const std::string& n = args[++i];
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), order);
            if (ec != std::errc() || p != n.data() + n.size() || order < 0)
                return usage("--order needs a number 0 or greater, not " + n);
        } else if (a == "--desc") {
            desc = true;
        } else if (a == "--deleted") {
            deleted = true;
        } else if (a == "--fields") {
            if (i + 1 >= args.size()) return usage("--fields needs a list of names");
            fields = split_names(args[++i]);
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option of list: " + a);
        } else if (name.empty()) {
            name = a;
        } else {
            return usage("list takes one table");
        }
    }
    if (name.empty()) return usage("list needs a table");

    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    store::table* t = cli_table(*ctx, name);
    if (!t) return exit_failed;
    const store::table_def& def = t->def();

    std::vector<const store::field_def*> shown;
    if (fields.empty()) {
        for (const auto& f : def.fields) shown.push_back(&f);
    } else {
        for (const auto& n : fields) {
            const store::field_def* f = def.field(n);
            if (!f) {
                std::cerr << "orb-tarif-cli: table " << name << " has no field " << n << "\n";
                return exit_failed;
            }
            shown.push_back(f);
        }
    }
    if (order > static_cast<int>(def.tags.size())) {
        std::cerr << "orb-tarif-cli: table " << name << " has no order " << order << "\n";
        return exit_failed;
    }
    if (!t->set_order(order, desc)) {
        std::cerr << "orb-tarif-cli: table " << name << " has no order " << order << "\n";
        return exit_failed;
    }
    t->set_show_deleted(deleted);

    std::vector<std::string> cells;
    if (deleted) cells.push_back("*");
    for (const auto* f : shown) cells.push_back(f->name);
    print_tsv(cells);
    // Positions of the shown fields in a fetched row.
    std::vector<size_t> at;
    for (const auto* f : shown) at.push_back(static_cast<size_t>(f - def.fields.data()));
    // Windows of rows, as a grid reads them: one query per window.
    constexpr int window = 512;
    t->go_top();
    while (!t->eof() && !ctx->ending) {
        const std::vector<store::row> rows = t->fetch(window);
        if (rows.empty()) break;
        for (const auto& r : rows) {
            cells.clear();
            if (deleted) cells.push_back(r.deleted ? "*" : "");
            for (size_t k = 0; k < shown.size(); ++k)
                cells.push_back(at[k] < r.values.size()
                                    ? store::tsv_format(*shown[k], r.values[at[k]])
                                    : std::string());
            print_tsv(cells);
        }
        if (t->skip(static_cast<int64_t>(rows.size())) < static_cast<int64_t>(rows.size())) break;
    }
    std::cout.flush();
    // The error handler ends the run on damage met while reading.
    if (ctx->ending) return exit_failed;
    return std::cout ? exit_ok : exit_failed;
}

command reg{"list", "list TABLE [--order N] [--desc] [--fields F1,F2,...] [--deleted]",
            "records in tag order N (0 = record order) as TSV with a header line; with "
            "--deleted also the deleted ones, marked by a first column \"*\"",
            run_list};

}  // namespace
}  // namespace orb::cli
