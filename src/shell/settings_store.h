// The settings store: the run's settings variables by name, and the files
// they are kept in. A settings file is a small JSON object
//   {"cen_naz1": {"type": "text", "value": "Cennik - 1"}, ...}
// written atomically, so a crash never leaves half a file.
//
// save(file, prefix) writes every variable whose name begins with prefix,
// replacing the file's previous content. restore(file) is additive: every
// variable of the file is set (created when missing), no other is touched.
// A restore is all or nothing: a file that is not valid JSON, has an entry
// of unknown form, or gives a variable that already exists a value of
// another type changes nothing and fails with a message naming the file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "shell/settings_value.h"

namespace orb::shell {

class settings_store {
  public:
    // Sets (or creates) a variable.
    void set(const std::string& name, setting_value v);
    // The variable, or nullptr when there is none.
    const setting_value* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // Typed reads: the value when the variable exists with that type, else
    // the empty value of the type ("", 0, false, empty date).
    std::string text(std::string_view name) const;
    double number(std::string_view name) const;
    bool logical(std::string_view name) const;
    date_time date(std::string_view name) const;

    // Names of all variables beginning with prefix, in name order.
    std::vector<std::string> names(std::string_view prefix = "") const;

    // Writes the group of prefix (and of a second prefix also, when not
    // empty) into path (atomic; the old file stays when writing fails).
    status save(const std::string& path, std::string_view prefix, std::string_view also = {}) const;
    // Restores every variable of path. A missing file fails with a message
    // too; callers that treat it as normal test for the file first.
    status restore(const std::string& path);

    // The JSON text save would write, and the parse restore does on it (for
    // callers that keep settings elsewhere, and for tests).
    std::string to_json(std::string_view prefix, std::string_view also = {}) const;
    status apply_json(std::string_view json_text, const std::string& file_name);

  private:
    std::map<std::string, setting_value, std::less<>> vars_;
};

}  // namespace orb::shell
