// The store-level steps of structure verification. They work on the
// container the session holds open (ctx.areas.container()), which the caller
// has opened exclusively, show their waiting texts through ctx.note and send
// engine errors to the engine's error sink. No step ever loses a record: a
// table that cannot be taken in or converted is left as it was, and the step
// says why.
//
//   dod_bazy   takes the dBase files of an older data folder (TABLE.DBF or
//              table.dbf, any case) into a newly created container: each is
//              stored with its own structure, deleted records left out; the
//              files themselves are never touched.
//   test_dbf   runs test_dbf2 for every table of def_bazy.
//   test_dbf2  brings one table into line with the catalogue: creates it
//              when missing; when its total width differs from the
//              catalogue's, converts it through AKUKU (fields matched by
//              name, values converted by field_convert.h, deleted records
//              left out) in one transaction; a table of equal width is never
//              rewritten. The table's tags are removed; the create pass
//              rebuilds them.
//   inde_dbf   one index pass over the tag list: 'E' removes every tag the
//              container knows, 'C' builds every tag it does not know.
//   kontrola   the work of a pass on one tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "store/catalogue.h"
#include "store/store_context.h"

namespace orb::store {

inline constexpr const char* verify_wait_text = "Testowanie systemu... C Z E K A J...";

// What verification found beyond its waiting texts.
struct verify_report {
    bool ended = false;                 // a step asked for the end of the run
    std::vector<std::string> problems;  // tables left as they were, tags not built
};

// The file of table in folder: TABLE.DBF matched in any case; "" when none.
std::string find_table_file(const std::string& folder, std::string_view table);

// Takes the old table files found in folder into the open container. A
// failure (a damaged file, a value that does not fit its own field) names
// the file; the tables taken in before it stay in the container.
status dod_bazy(store_context& ctx, const std::string& folder);

// test_dbf over def_bazy; report collects what was left as it was.
void test_dbf(store_context& ctx, verify_report& report);

enum class table_check { created, unchanged, converted, left_as_is };
// One table; left_as_is (with the reason in report) when it could not be
// opened or converted.
table_check test_dbf2(store_context& ctx, const std::string& table, verify_report& report);

// One index pass: 'E' erase, 'C' create.
void inde_dbf(store_context& ctx, char pass, verify_report& report);
void kontrola(store_context& ctx, char pass, const tag_def& tag, verify_report& report);

}  // namespace orb::store
