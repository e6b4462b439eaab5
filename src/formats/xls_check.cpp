#include "formats/xls_check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orb::formats {

namespace {

constexpr uint32_t end_of_chain = 0xFFFFFFFE;
constexpr size_t max_record = 8224;

uint16_t rd16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t rd32(std::string_view b, size_t at) {
    return rd16(b, at) | (uint32_t(rd16(b, at + 2)) << 16);
}

struct container {
    std::string_view file;
    size_t sector = 512;
    std::vector<uint32_t> fat;

    size_t sectors() const {
        return file.size() <= sector
                   ? 0
                   : (file.size() - sector) / sector + ((file.size() - sector) % sector ? 1 : 0);
    }

    // The bytes of a chain of sectors, at most limit bytes; false on a
    // chain that leaves the file, loops or ends early.
    bool chain(uint32_t start, size_t limit, std::string& out) const {
        out.clear();
        size_t steps = 0;
        uint32_t s = start;
        while (out.size() < limit) {
            if (s == end_of_chain) return false;
            if (s >= fat.size() || s >= sectors() || ++steps > fat.size()) return false;
            const size_t at = sector + size_t(s) * sector;
            const size_t n = std::min(sector, file.size() - at);
            out.append(file.substr(at, n));
            s = fat[s];
        }
        out.resize(limit);
        return true;
    }
};

status fail(const char* why) {
    return status::failure(why);
}

// The records of a workbook stream.
status check_records(std::string_view w) {
    if (w.size() < 4) return fail("the workbook stream is empty");
    const uint16_t first = rd16(w, 0);
    if (first != 0x0809 && first != 0x0409 && first != 0x0209 && first != 0x0009)
        return fail("the workbook stream does not start with a BOF record");
    bool biff8 = false;
    bool seen_eof = false;
    int depth = 0;  // substreams open: BOF opens one, EOF closes it
    size_t pos = 0;
    while (pos + 4 <= w.size()) {
        const uint16_t type = rd16(w, pos);
        const size_t len = rd16(w, pos + 2);
        const size_t body = pos + 4;
        if (len > max_record || body + len > w.size()) {
            // Whatever follows a closed substream (zero padding, leftovers of
            // an earlier save) is not read; a record cut short inside a
            // substream is damage.
            if (seen_eof && depth == 0) break;
            return fail("a record runs past the workbook stream");
        }
        const std::string_view r = w.substr(body, len);
        if (type == 0x0809 || type == 0x0409 || type == 0x0209 || type == 0x0009) ++depth;
        if (type == 0x000A) {
            seen_eof = true;
            if (depth > 0) --depth;
        }
        if (pos == 0 && type == 0x0809 && len >= 2) biff8 = rd16(r, 0) == 0x0600;
        switch (type) {
            case 0x0204:  // LABEL
            case 0x00D6:  // RSTRING
                if (len < 8) return fail("a text cell record is too short");
                {
                    const size_t cch = rd16(r, 6);
                    size_t need = 8 + cch;
                    if (biff8) {
                        if (len < 9) return fail("a text cell record is too short");
                        need = 9 + cch * ((static_cast<uint8_t>(r[8]) & 1) ? 2 : 1);
                    }
                    if (need > len) return fail("a text runs past its record");
                }
                break;
            case 0x0203:  // NUMBER
                if (len < 14) return fail("a number cell record is too short");
                break;
            case 0x027E:  // RK
                if (len < 10) return fail("a number cell record is too short");
                break;
            case 0x00BD:  // MULRK
                if (len < 6 || (len - 6) % 6 != 0) return fail("a number cell record is damaged");
                break;
            case 0x00FD:  // LABELSST
                if (len < 10) return fail("a text cell record is too short");
                break;
            default:
                break;
        }
        pos = body + len;
    }
    return status::success();
}

}  // namespace

status check_xls_bytes(std::string_view bytes) {
    static const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.size() < 512 || bytes.substr(0, 8) != std::string_view(sig, 8))
        return fail("not a compound file");
    container c;
    c.file = bytes;
    const uint16_t shift = rd16(bytes, 30);
    if (shift != 9 && shift != 12) return fail("unknown sector size");
    c.sector = size_t(1) << shift;
    if (bytes.size() < c.sector) return fail("the file is cut short");
    const uint16_t mini_shift = rd16(bytes, 32);
    if (mini_shift != 6) return fail("unknown mini sector size");
    const uint32_t fat_sectors = rd32(bytes, 44);
    const uint32_t dir_start = rd32(bytes, 48);
    const uint32_t mini_cutoff = rd32(bytes, 56);
    const uint32_t minifat_start = rd32(bytes, 60);
    const uint32_t minifat_count = rd32(bytes, 64);
    uint32_t difat_next = rd32(bytes, 68);
    const uint32_t difat_count = rd32(bytes, 72);
    const size_t total = c.sectors();
    if (fat_sectors == 0 || fat_sectors > total) return fail("the allocation table is damaged");

    // The allocation table's sectors: 109 in the header, the rest in DIFAT sectors.
    std::vector<uint32_t> fat_ids;
    for (uint32_t i = 0; i < 109 && fat_ids.size() < fat_sectors; ++i)
        fat_ids.push_back(rd32(bytes, 76 + 4 * i));
    for (uint32_t k = 0; k < difat_count && fat_ids.size() < fat_sectors; ++k) {
        if (difat_next >= total) return fail("the allocation table is damaged");
        const size_t at = c.sector + size_t(difat_next) * c.sector;
        if (at + c.sector > bytes.size()) return fail("the allocation table is damaged");
        const size_t per = c.sector / 4 - 1;
        for (size_t i = 0; i < per && fat_ids.size() < fat_sectors; ++i)
            fat_ids.push_back(rd32(bytes, at + 4 * i));
        difat_next = rd32(bytes, at + 4 * per);
    }
    if (fat_ids.size() < fat_sectors) return fail("the allocation table is damaged");
    for (uint32_t id : fat_ids) {
        if (id >= total) return fail("the allocation table is damaged");
        const size_t at = c.sector + size_t(id) * c.sector;
        if (at + c.sector > bytes.size()) return fail("the allocation table is damaged");
        for (size_t i = 0; i < c.sector / 4; ++i) c.fat.push_back(rd32(bytes, at + 4 * i));
    }

    // The directory: a chain of 128-byte entries.
    std::string dir;
    {
        size_t steps = 0;
        for (uint32_t s = dir_start; s != end_of_chain; s = c.fat[s]) {
            if (s >= c.fat.size() || s >= total || ++steps > c.fat.size())
                return fail("the directory is damaged");
            const size_t at = c.sector + size_t(s) * c.sector;
            if (at + c.sector > bytes.size()) return fail("the directory is damaged");
            dir.append(bytes.substr(at, c.sector));
        }
    }
    if (dir.size() < 128 || static_cast<uint8_t>(dir[66]) != 5)
        return fail("the directory is damaged");
    auto entry_name = [&](size_t at) {
        const size_t n = std::min<size_t>(rd16(dir, at + 64), 64);
        std::string name;
        for (size_t i = 0; i + 1 < n; i += 2) name.push_back(static_cast<char>(dir[at + i]));
        while (!name.empty() && name.back() == '\0') name.pop_back();
        return name;
    };
    size_t book = std::string::npos;
    for (size_t at = 128; at + 128 <= dir.size(); at += 128) {
        if (static_cast<uint8_t>(dir[at + 66]) != 2) continue;
        const std::string name = entry_name(at);
        if (name == "Workbook" || (name == "Book" && book == std::string::npos)) book = at;
    }
    if (book == std::string::npos) return fail("no workbook stream");
    const uint32_t start = rd32(dir, book + 116);
    const uint32_t size = rd32(dir, book + 120);
    if (size > bytes.size()) return fail("the workbook stream is longer than the file");

    std::string stream;
    if (size >= mini_cutoff) {
        if (!c.chain(start, size, stream)) return fail("the workbook stream is damaged");
    } else {
        // Small streams live in 64-byte sectors of the root entry's stream.
        const uint32_t root_start = rd32(dir, 116);
        const uint32_t root_size = rd32(dir, 120);
        if (root_size > bytes.size()) return fail("the mini stream is damaged");
        std::string mini;
        if (!c.chain(root_start, root_size, mini)) return fail("the mini stream is damaged");
        std::string minifat_bytes;
        if (minifat_count > total ||
            !c.chain(minifat_start, size_t(minifat_count) * c.sector, minifat_bytes))
            return fail("the mini allocation table is damaged");
        std::vector<uint32_t> minifat;
        for (size_t i = 0; i + 4 <= minifat_bytes.size(); i += 4)
            minifat.push_back(rd32(minifat_bytes, i));
        size_t steps = 0;
        for (uint32_t s = start; stream.size() < size; s = minifat[s]) {
            if (s >= minifat.size() || ++steps > minifat.size())
                return fail("the workbook stream is damaged");
            const size_t at = size_t(s) * 64;
            if (at + 64 > mini.size()) return fail("the workbook stream is damaged");
            stream.append(mini, at, 64);
        }
        stream.resize(size);
    }
    return check_records(stream);
}

}  // namespace orb::formats
