// orb-tarif-cli tables: one TSV line per table stored in the container:
// name, number of fields, total width, records (deleted ones included) and
// the tag names in order, joined by commas. A table that cannot be opened
// (held exclusively by another copy) shows an empty record count and makes
// the exit status 1.
#include "app/cli/table_access.h"

namespace orb::cli {
namespace {

int run_tables(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("tables takes no arguments");
    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    store::database* db = cli_container(*ctx);
    if (!db) return exit_failed;
    int rc = exit_ok;
    for (const auto& name : db->table_names()) {
        if (ctx->ending) break;
        auto def = db->stored_structure(name);
        if (!def) continue;
        std::string tags;
        for (const auto& t : def->tags) tags += (tags.empty() ? "" : ",") + t.name;
        std::string records;
        ctx->glob_file = name;
        if (auto t = db->open(name, store::access::shared))
            records = std::to_string(t->reccount());
        else
            rc = exit_failed;
        print_tsv({def->name, std::to_string(def->fields.size()),
                   std::to_string(def->total_width()), records, tags});
    }
    return ctx->ending ? exit_failed : rc;
}

command reg{"tables", "tables",
            "one line per container table: name, fields, total width, records (deleted "
            "included), tags in order",
            run_tables};

}  // namespace
}  // namespace orb::cli
