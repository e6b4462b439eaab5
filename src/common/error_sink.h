// The one way an unexpected condition of the table engine or the operating
// system reaches the global error handler. Lower layers (store, formats) report
// through this interface; the shell installs the handler that implements it.
#pragma once

#include <string>

#include "common/error_numbers.h"

namespace orb {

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
