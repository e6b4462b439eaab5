// Folder paths and file clean-up.
//
// fun_pth makes a folder path ready for a file name to be appended:
//   fun_pth("  /data/cen ") -> "/data/cen/"   fun_pth("/data/cen/") -> "/data/cen/"
//   fun_pth("   ") -> ""
// The separator is "/", the one of the file systems this program runs on.
//
// del_files deletes the files of one folder whose names match a mask with
// "*" and "?" (orb::mask_match: case-insensitive, Polish letters included).
// Only names directly in the folder are candidates: sub-folders are never
// deleted nor entered, and a mask can never reach outside the folder. A
// missing folder or a folder without matches is no error. A file that cannot
// be deleted is reported to the error sink (error_action::retry tries it
// again, end stops, resume goes on) and the remaining files are still tried.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/error_sink.h"

namespace orb {

// Blanks (code 32) trimmed on both sides; "" when nothing is left; otherwise
// with one "/" appended unless it already ends in "/".
std::string fun_pth(std::string_view pth);

// Deletes the files in fun_pth(d_pth) matching d_tp; returns how many were
// deleted. An empty folder text means the current folder.
int del_files(std::string_view d_pth, std::string_view d_tp, error_sink& errors);

// The same with the deletion of one file supplied, so tests can make it fail
// where the machine cannot (a test run as root may delete anything). The
// remover returns an error code; a file that is already gone is no error.
using file_remover = std::function<std::error_code(const std::filesystem::path&)>;
int del_files(std::string_view d_pth, std::string_view d_tp, error_sink& errors,
              const file_remover& remove);

}  // namespace orb
