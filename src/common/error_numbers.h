// The error handler's numbers: the one namespace every layer reports with.
// The handler's table of rows is keyed by them (shell/error_handler.cpp).
// SQLite conditions become these numbers in store/error_map.cpp, operating
// system conditions (errno) in common/os_error.cpp; nowhere else.
//
// A new condition gets a named number here, a row in the handler if it needs
// words of its own, and a line in the mapping that raises it.
#pragma once

namespace orb::err {

inline constexpr int file_not_found = 1;        // file does not exist
inline constexpr int file_in_use = 3;           // file in use
inline constexpr int command_error = 10;        // a typed statement the engine refuses
inline constexpr int variable_not_found = 12;   // a field name the table lacks
inline constexpr int alias_in_use = 24;         // alias name already in use
inline constexpr int numeric_overflow = 39;     // value does not fit its field
inline constexpr int memo_invalid = 41;         // memo file missing or invalid
inline constexpr int disk_full = 56;            // no room left on the disk for a file
inline constexpr int file_locked = 108;         // lock refused (other user)
inline constexpr int record_locked = 109;       // record in use by another user
inline constexpr int exclusive_required = 110;  // pack/zap/... on a shared table
inline constexpr int bad_path = 202;            // invalid path or file name
inline constexpr int prepared_notice = 1231;    // shows the text glob_er_ops prepared
inline constexpr int cannot_create = 1426;      // cannot create or write a file
inline constexpr int xls_format = 1661;         // spreadsheet file in a wrong format
inline constexpr int tag_not_found = 1683;      // index tag not found
inline constexpr int access_denied = 1705;      // file access denied
inline constexpr int read_only = 1718;          // file is read-only
inline constexpr int table_damaged = 2091;      // table damaged

}  // namespace orb::err
