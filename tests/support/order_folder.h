// A data folder for the order tests: a container with the order archive
// (ZAM_ARCH, ZAM_PART), the substitutes table ZAMIEN and the basic list
// CENY_XX as the catalogue defines them, a fixed clock, a recording notifier
// and an error sink that remembers every report.
#pragma once

#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/access.h"
#include "support/data_folder.h"

namespace orb::test {

struct recording_sink : error_sink {
    std::vector<error_info> reports;
    error_action report(const error_info& e) override {
        reports.push_back(e);
        return error_action::resume;
    }
};

struct order_folder : data_folder<recording_sink> {
    order_folder() : data_folder({"ZAM_ARCH", "ZAM_PART", "ZAMIEN", "CENY_XX"}) {}

    // The catalogue on display, open under CEN_ZEW as the price-list screen has it.
    void show_basic_list() { ASSERT_TRUE(store::open_dbc(ctx, "CEN", "CENY_XX", "S", "CEN_ZEW")); }

    std::string file(const std::string& type) { return ctx.sys_dir + "zam_akt_" + type + ".XLS"; }
};

inline const store::value* field(const store::record& r, const std::string& name) {
    for (const auto& f : r)
        if (f.name == name) return &f.v;
    return nullptr;
}
inline double num(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : -999999;
}
inline std::string txt(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    if (!v || !std::holds_alternative<std::string>(*v)) return "<none>";
    std::string s = std::get<std::string>(*v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
inline date_time when(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<date_time>(*v) ? std::get<date_time>(*v) : date_time{};
}

}  // namespace orb::test
