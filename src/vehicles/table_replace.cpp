#include "vehicles/table_replace.h"

#include "orders/temp_table.h"
#include "store/access.h"

namespace orb::vehicles {

namespace {

// Opens table under alias in the given mode in the lowest free work area,
// leaving the current work area as it was.
bool open_as(shell::context& ctx, const std::string& table, const std::string& alias,
             const char* mode) {
    const int current = ctx.areas.current_area();
    const std::string saved_open = ctx.glob_open;
    ctx.glob_open = "NOSELECT";
    const bool ok = store::open_dbc(ctx, ctx.glob_sys, table, mode, alias);
    ctx.glob_open = saved_open;
    ctx.areas.select(current);
    return ok;
}

}  // namespace

replace_result replace_table(shell::context& ctx, const std::string& table,
                             const std::string& alias, const table_filler& fill) {
    replace_result res;
    ctx.areas.close(alias);
    if (!open_as(ctx, table, alias, "E")) {
        res.outcome = replace_outcome::in_use;
        ctx.areas.close(alias);
        orders::ensure_open(ctx, table, alias);
        return res;
    }
    store::table* t = ctx.areas.at(alias);
    store::database& db = t->db();
    int64_t appended = 0;
    if (!db.begin()) {
        res.outcome = replace_outcome::failed;
        res.message = "Nie można rozpocząć zapisu tabeli " + table;
    } else {
        // The tag indexes are built once, sorted, after the appends: much
        // cheaper than keeping them up to date record by record. Both steps
        // are part of the transaction.
        status filled = t->zap() && db.suspend_tag_indexes(table)
                            ? fill(*t, appended)
                            : status::failure("Nie można opróżnić tabeli " + table);
        if (filled && !db.rebuild_tag_indexes(table))
            filled = status::failure("Nie można zbudować indeksów tabeli " + table);
        if (filled && db.commit()) {
            res.outcome = replace_outcome::replaced;
            res.records = appended;
        } else {
            db.rollback();
            res.outcome = replace_outcome::failed;
            res.message = filled ? "Nie można zapisać tabeli " + table : filled.message();
        }
    }
    ctx.areas.close(alias);
    orders::ensure_open(ctx, table, alias);
    return res;
}

}  // namespace orb::vehicles
