#include "pricelist/screen/work_table.h"

#include "store/access.h"

namespace orb::pricelist {

work_table::work_table(store::store_context& ctx, const std::string& table,
                       const std::string& alias)
    : ctx_(ctx), alias_(alias), previous_area_(ctx.areas.current_area()) {
    // An alias left over from an earlier run of the same operation.
    ctx_.areas.close(alias_);
    const std::string open_mode = ctx_.glob_open;
    ctx_.glob_open = "NOSELECT";
    if (store::open_dbc(ctx_, ctx_.glob_sys, table, "S", alias_)) t_ = ctx_.areas.at(alias_);
    ctx_.glob_open = open_mode;
    ctx_.areas.select(previous_area_);
}

work_table::~work_table() {
    ctx_.areas.close(alias_);
    ctx_.areas.select(previous_area_);
}

}  // namespace orb::pricelist
