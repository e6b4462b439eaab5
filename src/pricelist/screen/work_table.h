// A container table opened for the length of one operation (an import)
// under its own alias in the lowest free work area, with open_dbc and its
// messages; on destruction the alias is closed and the work area that was
// current before is current again, so the screen's areas are left as found.
#pragma once

#include <string>

#include "store/store_context.h"
#include "store/table.h"

namespace orb::pricelist {

class work_table {
  public:
    // Opens table of ctx.glob_sys shared under alias; get() is nullptr when
    // open_dbc failed (it has said why).
    work_table(store::store_context& ctx, const std::string& table, const std::string& alias);
    ~work_table();
    work_table(const work_table&) = delete;
    work_table& operator=(const work_table&) = delete;

    store::table* get() const { return t_; }

  private:
    store::store_context& ctx_;
    std::string alias_;
    int previous_area_;
    store::table* t_ = nullptr;
};

}  // namespace orb::pricelist
