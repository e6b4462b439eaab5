// Fuzzes the answer (".ans") intake over arbitrary bytes: the text the query
// form shows for an answer file, read as a record file of one text field
// LINIA. Nothing may crash; a refusal says why; the text ends with a whole
// line (CR LF) and is never more than the input can give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orders/query_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const result<std::string> read = orders::read_answer(bytes);
    if (!read) {
        if (read.message().empty()) std::abort();
        return 0;
    }
    const std::string& text = *read;
    if (text.empty()) return 0;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
    // An input byte decodes to at most three bytes of text, and every line
    // takes more than the two bytes of its line end from the input.
    if (text.size() > 5 * bytes.size()) std::abort();
    return 0;
}
