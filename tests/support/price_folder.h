// A data folder for the price-list tests: a container holding the ten list
// tables, TAB_KUR and ZAMIEN exactly as the catalogue defines them (fields
// and tags), the settings at their defaults, and helpers that add list
// items, rates and substitute pairs through the table engine.
#pragma once

#include <string>

#include "shell/settings_groups.h"
#include "support/data_folder.h"

namespace orb::test {

struct price_folder : data_folder<null_error_sink> {
    price_folder()
        : data_folder({"CENY_XX", "CENY_NS", "CENY_PG", "CENY_MB", "CENY_DB", "CENY_SB", "CENY_MZ",
                       "CENY_VL", "CENY_SU", "CENY_FI", "TAB_KUR", "ZAMIEN"}) {
        ctx.glob_vat_a = 23;
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
    }

    void add_rate(const std::string& code, date_time day, double kurs_sr,
                  const std::string& tabela) {
        add("TAB_KUR",
            {{{"WALUTA", code}, {"DATA", day}, {"TABELA", tabela}, {"KURS_SR", kurs_sr}}});
    }

    void set(const std::string& name, const std::string& text) {
        ctx.settings.set(name, shell::setting_value::of_text(text));
    }
    void set_number(const std::string& name, double n) {
        ctx.settings.set(name, shell::setting_value::of_number(n));
    }
};

}  // namespace orb::test
