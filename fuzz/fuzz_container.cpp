// Fuzzes the opening and reading of a damaged container file. A small sound
// container with one tagged table is built once; every input is a list of
// patches (two bytes of offset, one byte of value) applied to a copy of it.
// Opening, walking in every order, seeking and counting must never crash or
// hang; a failure must reach the error sink with a number and a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_temp_dir.h"
#include "store/database.h"
#include "store/table.h"

namespace {

struct checking_sink : orb::error_sink {
    orb::error_action report(const orb::error_info& e) override {
        if (e.number == 0 || e.message.empty()) std::abort();
        return orb::error_action::resume;
    }
};

std::string dir, file, sound;

void build_template() {
    dir = orb::fuzz::temp_folder("container");
    file = dir + "/CEN.db";
    checking_sink sink;
    {
        auto db = orb::store::database::open_container(dir, "CEN", orb::store::access::shared, true,
                                                       sink);
        if (!db) std::abort();
        orb::store::table_def d;
        d.name = "T";
        d.fields = {{"KOD", 'C', 10, 0}, {"CENA", 'N', 10, 2}, {"DATA", 'D', 8, 0}};
        db->create_table(d);
        db->create_tag("T", {"t", "t1", "upper(kod)+dtoc(data)"});
        auto t = db->open("T", orb::store::access::shared);
        for (int i = 0; i < 60; ++i)
            t->append({{"KOD", "k" + std::to_string(i * 7 % 60)},
                       {"CENA", i * 1.25},
                       {"DATA", orb::date_time{2020, 1 + i % 12, 1 + i % 28}}});
    }
    std::ifstream in(file, std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (sound.empty()) build_template();
    std::string bytes = sound;
    for (size_t i = 0; i + 3 <= size; i += 3) {
        const size_t off = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
        bytes[off] = static_cast<char>(data[i + 2]);
    }
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    checking_sink sink;
    auto db =
        orb::store::database::open_container(dir, "CEN", orb::store::access::shared, false, sink);
    if (!db) return 0;
    for (const std::string& name : db->table_names()) {
        auto t = db->open(name, orb::store::access::shared);
        if (!t) continue;
        for (int order = 0; order <= static_cast<int>(t->def().tags.size()); ++order) {
            if (!t->set_order(order)) continue;
            int steps = 0;
            for (t->go_top(); !t->eof() && steps < 200; t->skip()) ++steps;
            t->fetch(-40);
            if (order > 0) t->seek("K1", true);
            t->position_estimate();
        }
        t->reccount();
    }
    return 0;
}
