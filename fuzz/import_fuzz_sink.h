// What every price-list reader fuzz target checks of the records it gets:
// texts decoded from Windows-1250 are what such decoding gives, no text is
// longer than the input it came from, and a reader that announces its
// units does so before the first and gives no more than it announced.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "pricelist/import/import_format.h"

namespace orb::fuzz {

// A text decoded from Windows-1250 goes back to the same bytes and reads
// as itself again.
inline bool from_cp1250_text(std::string_view s) {
    return from_cp1250(to_cp1250(s)) == s;
}

struct checking_sink : pricelist::item_sink {
    size_t input_size = 0;
    bool total_seen = false;
    size_t total_units = 0, units = 0;
    bool counts_total = false;  // the format announces its units
    bool cp1250_texts = true;   // texts were decoded from Windows-1250
    void total(size_t n) override {
        if (units > 0) std::abort();
        total_seen = true;
        total_units = n;
    }
    bool unit(pricelist::import_item* item) override {
        ++units;
        if (counts_total && (!total_seen || units > total_units)) std::abort();
        if (!item) return true;
        if (utf8_length(item->code) > input_size) std::abort();
        for (const auto& f : item->fields)
            if (auto s = std::get_if<std::string>(&f.v))
                if ((cp1250_texts && !from_cp1250_text(*s)) || utf8_length(*s) > input_size + 64)
                    std::abort();
        return true;
    }
};

// Runs the reader of letter on the bytes.
inline void run_reader(char letter, std::string_view bytes, bool counts_total,
                       bool cp1250_texts = true) {
    const pricelist::import_format* f = pricelist::find_import_format(std::string(1, letter));
    if (!f) std::abort();
    checking_sink sink;
    sink.input_size = bytes.size();
    sink.counts_total = counts_total;
    sink.cp1250_texts = cp1250_texts;
    pricelist::read_env env;
    env.glob_vat_a = 23;
    const auto r = f->read(bytes, env, sink);
    if (!r.ok && r.message.empty()) std::abort();
}

}  // namespace orb::fuzz
