// Small helpers shared by the dBase-format tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "formats/dbf.h"
#include "support/temp_dir.h"

namespace orb::formats::test {

// Lets tests read decoded tables by field name: value() finds the column through field_index() and
// returns a reference into the table, so the table must outlive it.
inline std::string fixture_path(const std::string& rel) {
    return orb::test::fixture("dbf/" + rel).string();
}

inline const std::string& text(const dbf_value& v) {
    static const std::string none = "<not a text>";
    auto* s = std::get_if<std::string>(&v);
    return s ? *s : none;
}

inline bool is_null(const dbf_value& v) {
    return std::holds_alternative<null_value>(v);
}

inline int field_index(const dbf_table& t, const std::string& name) {
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name) return static_cast<int>(i);
    // ADD_FAILURE fails the test but lets it run on, so the caller has to handle -1.
    ADD_FAILURE() << "no field " << name << " in " << t.path;
    return -1;
}

inline const dbf_value& value(const dbf_table& t, size_t rec, const std::string& name) {
    // Static because a reference to it is returned; a record past the end yields it too.
    static const dbf_value missing = std::string("<missing>");
    int i = field_index(t, name);
    if (i < 0 || rec >= t.records.size()) return missing;
    return t.records[rec].values[static_cast<size_t>(i)];
}

}  // namespace orb::formats::test
