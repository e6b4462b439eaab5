// The steps that fill a demo data folder, each on the run context of that
// folder (ctx.sys_dir is the folder, ctx.cur_dir the same folder, so that
// ORB_CEN.MEM is written there). Each step returns false after saying why
// through ctx.note; none of them checks whether the folder held data before:
// the demo command refuses such a folder before any step runs.
#pragma once

#include <cstddef>
#include <string>

#include "shell/context.h"

namespace orb::cli::demo {

inline constexpr size_t catalogue_items = 50000;
inline constexpr size_t sample_list_records = 400;
inline constexpr const char* sample_folder = "cenniki";

// The supplier's profile source of the demo customer (plain passwords; the
// operators and the command-line password are the ones the README names).
std::string demo_profile_source();

// The sub-folders "import", "ask_ans", "temp" and the sample folder.
bool make_folders(shell::context& ctx);
// profile.json and profile_ftp.json from demo_profile_source.
bool issue_profile(shell::context& ctx);
// The four sample lists in the sample folder, and the cen_ settings of
// lists 1 to 4 naming them (type letters, files, names, currencies,
// supplier numbers, targets). Saves CEN_ZEW.MEM.
bool write_sample_lists(shell::context& ctx);
// The other groups: WALUTY.MEM with a few rate slots named, SCR.MEM,
// AKT_UZUP.MEM and CES.MEM with their defaults.
bool save_other_settings(shell::context& ctx);
// CENY_XX with catalogue_items generated items and ZAMIEN with their
// substitutes, each table in one transaction (undone whole on a failure).
bool fill_catalogue(shell::context& ctx);
// The vehicle stock POJAZDY, the customer sources ZRODLA and the register
// of sales BAZA_SPS (demo_vehicles.h), each table in one transaction.
bool fill_vehicles(shell::context& ctx);
// ORB_CEN.MEM naming the folder itself as the data folder.
bool name_data_folder(shell::context& ctx);

}  // namespace orb::cli::demo
