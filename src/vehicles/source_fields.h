// The values of a JSON source file handed to a command (a sale, a service
// report), read one field at a time. A value of the wrong kind throws
// bad_value with the Polish text the command prints ("Pole KEY: ...").
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "common/dates.h"

namespace orb::vehicles::source_fields {

struct bad_value {
    std::string text;
};

[[noreturn]] void bad(const std::string& key, const std::string& what);

std::string text_of(const std::string& key, const nlohmann::json& v);

// "YYYY.MM.DD", or "" for no date.
date_time date_of(const std::string& key, const nlohmann::json& v);

// A whole number from 0 to hi.
double whole_of(const std::string& key, const nlohmann::json& v, double hi);

}  // namespace orb::vehicles::source_fields
