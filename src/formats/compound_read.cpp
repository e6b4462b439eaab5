// Reading one stream out of a compound file. The container is walked without
// trusting it: sector numbers are checked against the file, chains may not
// loop (a chain longer than the allocation table fails), and sizes are
// checked against what the file can hold before anything is allocated.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/compound_file.h"

namespace orb::formats {

namespace {

constexpr uint32_t end_of_chain = 0xFFFFFFFE;
constexpr size_t mini_sector = 64;

uint16_t rd16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t rd32(std::string_view b, size_t at) {
    return rd16(b, at) | (uint32_t(rd16(b, at + 2)) << 16);
}

status fail(const char* why) {
    return status::failure(why);
}

struct container {
    std::string_view file;
    size_t sector = 512;
    size_t total = 0;  // sectors the file holds after its header
    std::vector<uint32_t> fat;

    // The bytes of a chain of sectors, cut to limit bytes; false on a chain
    // that leaves the file, loops or ends before limit bytes.
    bool chain(uint32_t start, size_t limit, std::string& out) const {
        out.clear();
        if (limit > file.size()) return false;
        out.reserve(limit);
        size_t steps = 0;
        uint32_t s = start;
        while (out.size() < limit) {
            if (s >= fat.size() || s >= total || ++steps > fat.size()) return false;
            const size_t at = sector + size_t(s) * sector;
            out.append(file.substr(at, std::min(sector, file.size() - at)));
            s = fat[s];
        }
        out.resize(limit);
        return true;
    }
};

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The name of a directory entry, its UTF-16 units narrowed (stream names of
// interest are ASCII; anything else only has to differ from them).
std::string entry_name(std::string_view dir, size_t at) {
    const size_t n = std::min<size_t>(rd16(dir, at + 64), 64);
    std::string name;
    for (size_t i = 0; i + 1 < n; i += 2) {
        const uint16_t u = rd16(dir, at + i);
        if (u == 0) break;
        name.push_back(u < 0x80 ? static_cast<char>(u) : '\x7F');
    }
    return name;
}

}  // namespace

result<std::string> compound_stream(std::string_view bytes,
                                    std::initializer_list<std::string_view> names) {
    static const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.size() < 512 || bytes.substr(0, 8) != std::string_view(sig, 8))
        return fail("not a compound file");
    container c;
    c.file = bytes;
    const uint16_t shift = rd16(bytes, 30);
    if (shift != 9 && shift != 12) return fail("unknown sector size");
    c.sector = size_t(1) << shift;
    if (bytes.size() < c.sector) return fail("the file is cut short");
    if (rd16(bytes, 32) != 6) return fail("unknown mini sector size");
    const uint32_t fat_sectors = rd32(bytes, 44);
    const uint32_t dir_start = rd32(bytes, 48);
    const uint32_t mini_cutoff = rd32(bytes, 56);
    const uint32_t minifat_start = rd32(bytes, 60);
    const uint32_t minifat_count = rd32(bytes, 64);
    uint32_t difat_next = rd32(bytes, 68);
    const uint32_t difat_count = rd32(bytes, 72);
    c.total = (bytes.size() - c.sector + c.sector - 1) / c.sector;
    if (fat_sectors == 0 || fat_sectors > c.total) return fail("the allocation table is damaged");

    // The allocation table's sectors: 109 in the header, the rest in DIFAT sectors.
    std::vector<uint32_t> fat_ids;
    for (uint32_t i = 0; i < 109 && fat_ids.size() < fat_sectors; ++i)
        fat_ids.push_back(rd32(bytes, 76 + 4 * i));
    for (uint32_t k = 0; k < difat_count && fat_ids.size() < fat_sectors; ++k) {
        if (difat_next >= c.total) return fail("the allocation table is damaged");
        const size_t at = c.sector + size_t(difat_next) * c.sector;
        if (at + c.sector > bytes.size()) return fail("the allocation table is damaged");
        const size_t per = c.sector / 4 - 1;
        for (size_t i = 0; i < per && fat_ids.size() < fat_sectors; ++i)
            fat_ids.push_back(rd32(bytes, at + 4 * i));
        difat_next = rd32(bytes, at + 4 * per);
    }
    if (fat_ids.size() < fat_sectors) return fail("the allocation table is damaged");
    c.fat.reserve(size_t(fat_sectors) * (c.sector / 4));
    for (uint32_t id : fat_ids) {
        if (id >= c.total) return fail("the allocation table is damaged");
        const size_t at = c.sector + size_t(id) * c.sector;
        if (at + c.sector > bytes.size()) return fail("the allocation table is damaged");
        for (size_t i = 0; i < c.sector / 4; ++i) c.fat.push_back(rd32(bytes, at + 4 * i));
    }

    // The directory: a chain of 128-byte entries, the root storage first.
    std::string dir;
    {
        size_t steps = 0;
        for (uint32_t s = dir_start; s != end_of_chain; s = c.fat[s]) {
            if (s >= c.fat.size() || s >= c.total || ++steps > c.fat.size())
                return fail("the directory is damaged");
            const size_t at = c.sector + size_t(s) * c.sector;
            if (at + c.sector > bytes.size()) return fail("the directory is damaged");
            dir.append(bytes.substr(at, c.sector));
        }
    }
    if (dir.size() < 128 || static_cast<uint8_t>(dir[66]) != 5)
        return fail("the directory is damaged");
    size_t entry = std::string::npos;
    for (std::string_view want : names) {
        for (size_t at = 128; at + 128 <= dir.size() && entry == std::string::npos; at += 128)
            if (static_cast<uint8_t>(dir[at + 66]) == 2 && same_name(entry_name(dir, at), want))
                entry = at;
        if (entry != std::string::npos) break;
    }
    if (entry == std::string::npos) return fail("no workbook stream");
    const uint32_t start = rd32(dir, entry + 116);
    const uint32_t size = rd32(dir, entry + 120);  // the high half is unused in version 3
    if (size > bytes.size()) return fail("the stream is longer than the file");

    std::string stream;
    if (size >= mini_cutoff) {
        if (!c.chain(start, size, stream)) return fail("the stream is damaged");
        return stream;
    }
    // Short streams live in 64-byte sectors of the root entry's stream.
    const uint32_t root_start = rd32(dir, 116);
    const uint32_t root_size = rd32(dir, 120);
    std::string mini;
    if (!c.chain(root_start, root_size, mini)) return fail("the mini stream is damaged");
    std::string minifat_bytes;
    if (minifat_count > c.total ||
        !c.chain(minifat_start, size_t(minifat_count) * c.sector, minifat_bytes))
        return fail("the mini allocation table is damaged");
    std::vector<uint32_t> minifat;
    minifat.reserve(minifat_bytes.size() / 4);
    for (size_t i = 0; i + 4 <= minifat_bytes.size(); i += 4)
        minifat.push_back(rd32(minifat_bytes, i));
    stream.reserve(size);
    size_t steps = 0;
    for (uint32_t s = start; stream.size() < size; s = minifat[s]) {
        if (s >= minifat.size() || ++steps > minifat.size()) return fail("the stream is damaged");
        const size_t at = size_t(s) * mini_sector;
        if (at + mini_sector > mini.size()) return fail("the stream is damaged");
        stream.append(mini, at, mini_sector);
    }
    stream.resize(size);
    return stream;
}

}  // namespace orb::formats
