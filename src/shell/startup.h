// The start-up of the desktop program w_cen, without its windows: the steps
// that decide what the run works on (data folder, sub-folders, settings,
// customer profile, container check) and the values the main window takes
// from them (title, geometry). The windows apply the result; the steps run
// in the order the program's start-up has always had.
//
// prepare_run expects ctx.note, ctx.clock and ctx.errors set (the error
// handler is installed before anything else). It answers
//   ready           - the run can go on into the event loop;
//   no_data_folder  - no data folder is known and none was chosen: the
//                     message "Wcisnij ENTER..." has been shown;
//   folder_failed   - the data folder or one of its sub-folders cannot be
//                     created or written: a message naming the folder and the
//                     reason has been shown.
// In both failure cases nothing in the start folder or an existing data
// folder has been changed, and the program ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/clock.h"
#include "shell/context.h"
#include "shell/settings_store.h"

namespace orb::shell {

// The sub-folders every data folder has.
inline constexpr const char* data_sub_folders[] = {"import", "ask_ans", "temp"};

// Main window geometry in pixels: top and left of the window, its height and width.
struct window_geometry {
    int top = 0, left = 0, height = 0, width = 0;
    bool operator==(const window_geometry&) const = default;
};

inline constexpr int min_window_height = 10;
inline constexpr int min_window_width = 450;
inline constexpr int strip_height = 50;  // the window is a strip holding the menu bar
inline constexpr int strip_width = 800;

// "Dravel-ORB_TARIF v.1.14": the title while the run is being prepared.
std::string start_title();
// "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) " followed by the customer's
// caption lines, each trimmed, the non-empty ones separated by single blanks.
std::string main_title(const customer_profile& p);

// The basic VAT rate on a day: 22 before 2011-01-01, 23 from that day on.
double vat_rate_on(const date_time& today);

// The geometry SCR.MEM gives (scr_t, scr_l, scr_h, scr_w): top at least 100,
// left at least 20, height at least 10, width at least 450. Values outside
// any screen (or not finite) are brought into a sane range first.
window_geometry restored_geometry(const settings_store& s);
// The strip the window is cut to at the end of start-up: height at most 50,
// width at most 800 (the minimums still hold).
window_geometry strip_geometry(window_geometry g);
// Copies the geometry into scr_h, scr_w, scr_t and scr_l.
void store_geometry(settings_store& s, const window_geometry& g);

enum class startup_outcome { ready, no_data_folder, folder_failed };

struct startup_hooks {
    // The data folder selection form of the first start, given the start
    // folder; the chosen folder or nothing (the form saves ORB_CEN.MEM).
    std::function<std::optional<std::string>(context&)> get_sys_dir;
    // Make the data folder the process's current folder (the program does;
    // tests running many starts in one process do not).
    bool change_dir = true;
};

struct startup_report {
    startup_outcome outcome = startup_outcome::ready;
    std::string title;         // the final window title
    window_geometry geometry;  // the strip geometry, limits applied
};

// Steps 5 to 17 of the start-up (the splash window aside), with start_dir as
// the start folder (cur_dir).
startup_report prepare_run(context& ctx, const std::string& start_dir, const startup_hooks& hooks);

// The run-wide settings every work screen starts from (again before each
// work screen): err_info cleared. Dates, code pages and sharing are fixed
// properties of this program's core and need no switch.
void all_sets(context& ctx);

}  // namespace orb::shell
