// The data folder selection form get_sys_dir ("Parametry początkowe", modal).
//
// get_sys_dir(ctx, parent) is the first start's form: the folder is the start
// folder ctx.cur_dir, the field cannot be typed into (the browse button still
// changes it). get_sys_dir(ctx, parent, folder, read_only) is the general
// form; an empty folder means "no folder given".
//
// The field proposes the settings variable sys_dir when it is set, else the
// folder (without a trailing "/") + "/dane". "Gotowe" sets the settings
// variable sys_dir to the field and, when a folder was given, saves the
// sys_dir group into ORB_CEN.MEM in that folder (a file that cannot be
// written: a message through ctx.note, the value still returned); the form
// returns the chosen folder. "Rezygnacja", Escape or closing the window
// returns nullopt and changes nothing. ctx.sys_dir (the open data folder) is
// not touched: the caller decides when a new data folder takes effect.
#pragma once

#include <optional>
#include <string>

#include "shell/context.h"

class QWidget;

namespace orb::shell::ui {

std::optional<std::string> get_sys_dir(orb::shell::context& ctx, QWidget* parent);
std::optional<std::string> get_sys_dir(orb::shell::context& ctx, QWidget* parent,
                                       const std::string& folder, bool read_only);

}  // namespace orb::shell::ui
