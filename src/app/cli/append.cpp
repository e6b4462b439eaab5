// orb-tarif-cli append TABLE FIELD=VALUE ...: appends one record to a container
// table through the engine, values in their TSV forms; fields not named stay
// blank. Prints the new record's number. A value that is not of its field's
// type or does not fit it refuses the whole record (exit 1, nothing stored).
#include "app/cli/table_access.h"
#include "common/codepage.h"

namespace orb::cli {
namespace {

int run_append(const env& e, const std::vector<std::string>& args) {
    if (args.empty()) return usage("append needs a table");
    const std::string& name = args[0];
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 1; i < args.size(); ++i) {
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return usage("append takes FIELD=VALUE, not " + args[i]);
        pairs.emplace_back(upper(args[i].substr(0, eq)), args[i].substr(eq + 1));
    }

    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    store::table* t = cli_table(*ctx, name);
    if (!t) return exit_failed;

    store::record rec;
    for (const auto& [field, text] : pairs) {
        const store::field_def* f = t->def().field(field);
        if (!f) {
            std::cerr << "orb-tarif-cli: table " << name << " has no field " << field << "\n";
            return exit_failed;
        }
        for (const auto& r : rec) {
            if (r.name == f->name) {
                std::cerr << "orb-tarif-cli: field " << f->name << " given twice\n";
                return exit_failed;
            }
        }
        auto v = store::tsv_parse(*f, text);
        if (!v) {
            std::cerr << "orb-tarif-cli: " << v.message() << "\n";
            return exit_failed;
        }
        rec.push_back({f->name, *v});
    }
    if (!t->append(rec) || ctx->ending) {
        std::cerr << "orb-tarif-cli: the record was not appended to " << name << "\n";
        return exit_failed;
    }
    std::cout << t->recno() << "\n";
    return exit_ok;
}

command reg{"append", "append TABLE FIELD=VALUE ...",
            "append one record (values in the TSV forms); a value that does not fit is refused",
            run_append};

}  // namespace
}  // namespace orb::cli
