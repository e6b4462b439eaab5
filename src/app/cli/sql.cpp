// orb-tarif-cli sql STATEMENT: one SQL statement on the container; the rows of
// a query are printed as TSV, the column names first. Several arguments are
// joined by blanks into the one statement.
#include "app/cli/table_access.h"

namespace orb::cli {
namespace {

int run_sql(const env& e, const std::vector<std::string>& args) {
    if (args.empty()) return usage("sql needs a statement");
    std::string statement;
    for (const auto& a : args) statement += (statement.empty() ? "" : " ") + a;
    // A query runs on a read-only data folder; a statement that writes is
    // refused there by the store.
    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    store::database* db = cli_container(*ctx);
    if (!db) return exit_failed;
    status st =
        db->exec_sql(statement, [](const std::vector<std::string>& row) { print_tsv(row); });
    std::cout.flush();
    if (!st || ctx->ending) {
        if (!st) std::cerr << "orb-tarif-cli: sql: " << st.message() << "\n";
        return exit_failed;
    }
    return exit_ok;
}

command reg{"sql", "sql STATEMENT",
            "one SQL statement on the container; a query prints TSV with a header line", run_sql};

}  // namespace
}  // namespace orb::cli
