// Fuzzes the SQL command line's statement check: arbitrary text, followed by
// a second statement that writes into a canary table, is run on a fresh
// in-memory database. Whatever the text (unless it holds no statement at
// all), the second statement never runs
// (only one statement is carried out), nothing crashes, and a refusal says
// why. Texts that name the canary, and the few constructs that only make a
// statement run long or big (recursive queries, big blobs, printf widths),
// and those that write files of their own (ATTACH, VACUUM INTO), are left
// out: they test nothing of the check.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"

namespace {

bool mentions(const std::string& lower_text, std::string_view word) {
    return lower_text.find(word) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view w : {"canary", "with", "blob", "printf", "format", "attach", "vacuum"})
        if (mentions(low, w)) return 0;

    null_error_sink sink;
    // A text that holds no statement at all (blanks, semicolons, comments)
    // leaves the canary's insert as the one statement: that one may run.
    {
        auto alone = store::database::open_memory(sink);
        if (!alone) std::abort();
        const status st = alone->exec_sql(text, [](const std::vector<std::string>&) {});
        if (!st && st.message() == "Puste polecenie SQL") return 0;
    }
    auto db = store::database::open_memory(sink);
    if (!db) std::abort();
    store::table_def canary{"CANARY", {{"N", 'N', 4, 0}}, {}};
    store::table_def t{
        "T", {{"KOD", 'C', 10, 0}, {"CENA", 'N', 10, 2}}, {{"t", "t1", "upper(kod)"}}};
    if (!db->create_table(canary) || !db->create_table(t) || !db->create_tag("T", t.tags[0]))
        std::abort();
    const status st = db->exec_sql(text + "\n;INSERT INTO CANARY(recno, N) VALUES (1, 1)",
                                   [](const std::vector<std::string>&) {});
    if (!st && st.message().empty()) std::abort();
    auto c = db->open("CANARY", store::access::shared);
    if (c && c->reccount() != 0) std::abort();
    return 0;
}
