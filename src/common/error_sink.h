// The one way an unexpected condition of the table engine or the operating
// system reaches the global error handler. Lower layers (store, formats) report
// through this interface; the shell installs the handler that implements it.
#pragma once

#include <string>

namespace orb {

// Error numbers the handler knows (its table of rows is keyed by them). The
// store maps SQLite and OS conditions onto these in one place.
namespace err {
inline constexpr int file_not_found = 1;           // file does not exist
inline constexpr int file_in_use = 3;              // file in use
inline constexpr int alias_in_use = 24;            // alias name already in use
inline constexpr int numeric_overflow = 39;        // value does not fit its field
inline constexpr int memo_invalid = 41;            // memo file missing or invalid
inline constexpr int file_locked = 108;            // lock refused (other user)
inline constexpr int record_locked = 109;          // record in use by another user
inline constexpr int bad_path = 202;               // invalid path or file name
inline constexpr int cannot_create = 1426;         // cannot create file
inline constexpr int xls_format = 1661;            // spreadsheet file in a wrong format
inline constexpr int tag_not_found = 1683;         // index tag not found
inline constexpr int access_denied = 1705;         // file access denied
inline constexpr int read_only = 1718;             // file is read-only
inline constexpr int table_damaged = 2091;         // table damaged
}  // namespace err

struct error_info {
    int number = 0;
    std::string message;    // the error's message text
    std::string operation;  // description of the failing command
    std::string procedure;  // procedure (function) name
    int line = 0;           // line number in it
};

enum class error_action {
    resume,  // go on with the next command; the caller checks the outcome
    retry,   // run the failing command again
    end      // end the program (the handler has already said so)
};

class error_sink {
public:
    virtual ~error_sink() = default;
    virtual error_action report(const error_info& e) = 0;
};

// A sink that only remembers the last report and resumes; for code paths
// that run before the handler is installed, and for tests.
class null_error_sink : public error_sink {
public:
    error_action report(const error_info& e) override {
        last = e;
        ++count;
        return error_action::resume;
    }
    error_info last;
    int count = 0;
};

}  // namespace orb
