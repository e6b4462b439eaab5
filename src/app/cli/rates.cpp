// rates [--from YYYY.MM.DD] [--yes]: the download of the central bank's rate
// tables without the form, for a nightly job. Without --from it runs as the
// rate form opens (the catch-up from the newest stored date, the previous
// year first when needed), asking its question, which only --yes answers
// Yes. With --from it downloads the tables published on that day and later,
// continuing from the newest table stored before it in its year. The server
// is the setting nbp_url. Every table read and stored is printed as a TSV
// line: document name, table number, publication date, positions written.
// Exit 0 when the download ended normally (also when nothing new was
// published), 1 when the server could not be reached or timed out. With
// --quiet nothing is printed but failures and warnings.
#include <iostream>

#include "app/cli/table_access.h"
#include "common/dates.h"
#include "rates/tab_nbp.h"

namespace orb::cli {
namespace {

class print_view : public rates::download_view {
  public:
    explicit print_view(bool quiet) : quiet_(quiet) {}
    void working_on(const std::string&) override {}
    void countdown(const std::string&) override {}
    void table_stored(const rates::table_read& r) override {
        if (quiet_) return;
        print_tsv({r.name, r.number, dtoc(r.published), std::to_string(r.stored)});
        std::cout.flush();
    }

  private:
    bool quiet_;
};

int run_rates(const env& given, const std::vector<std::string>& args) {
    env e = given;
    std::optional<date_time> from;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--yes") {
            e.yes = true;
        } else if (args[i] == "--from" && i + 1 < args.size()) {
            from = ctod(args[++i]);
            if (!from || from->empty()) return usage("rates: --from needs a date YYYY.MM.DD");
        } else {
            return usage("rates takes [--from YYYY.MM.DD] [--yes]");
        }
    }
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    store::table* t = cli_table(*ctx, "TAB_KUR");
    if (!t) return exit_failed;
    store::database& db = t->db();

    print_view view(e.quiet);
    if (!e.quiet) print_tsv({"PLIK", "TABELA", "DATA", "POZYCJE"});
    rates::download_outcome out;
    if (from) {
        const date_time today = ctx->clock->today();
        const auto runs = rates::runs_from(rates::newest_before(db, *from), *from, today);
        out = rates::run_downloads(*ctx, db, runs, view);
    } else if (!rates::opening_download(*ctx, db, view, out)) {
        ctx->note->message("Gotowe...", "Nie pobrano tabel kursów.", msg_icon::information,
                           msg_buttons::ok, 0);
        return ctx->ending ? exit_failed : exit_ok;
    }
    if (ctx->ending) return exit_failed;
    return out.end == rates::download_end::normal ? exit_ok : exit_failed;
}

const command reg{"rates", "rates [--from YYYY.MM.DD] [--yes]",
                  "download the central bank's rate tables into TAB_KUR (the server is nbp_url)",
                  run_rates};

}  // namespace
}  // namespace orb::cli
