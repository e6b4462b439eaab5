#include "formats/compound_file.h"

#include <cstdint>

namespace orb::formats {

namespace {

constexpr uint32_t sector = 512;
constexpr uint32_t free_sect = 0xFFFFFFFF;
constexpr uint32_t end_of_chain = 0xFFFFFFFE;
constexpr uint32_t fat_sect = 0xFFFFFFFD;
constexpr uint32_t difat_sect = 0xFFFFFFFC;
constexpr uint32_t no_stream = 0xFFFFFFFF;
constexpr uint32_t mini_cutoff = 4096;

void put16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One 128-byte directory entry.
void dir_entry(std::string& b, size_t at, const std::string& name, uint8_t type, uint32_t child,
               uint32_t start, uint32_t size) {
    for (size_t i = 0; i < name.size(); ++i) put16(b, at + 2 * i, static_cast<uint8_t>(name[i]));
    put16(b, at + 64, static_cast<uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
    b[at + 66] = static_cast<char>(type);
    b[at + 67] = 1;  // black
    put32(b, at + 68, no_stream);
    put32(b, at + 72, no_stream);
    put32(b, at + 76, child);
    put32(b, at + 116, start);
    put32(b, at + 120, size);
}

}  // namespace

result<std::string> compound_file_bytes(const std::string& stream_name, std::string_view stream) {
    if (stream_name.empty() || stream_name.size() > 31)
        return status::failure("stream name of 1 to 31 characters expected");
    if (stream.size() > compound_max_stream)
        return status::failure("plik XLS byłby większy niż " +
                               std::to_string(compound_max_stream >> 20) + " MB");
    std::string data(stream);
    if (data.size() < mini_cutoff) data.resize(mini_cutoff, '\0');
    const uint32_t stream_sectors = static_cast<uint32_t>((data.size() + sector - 1) / sector);
    data.resize(size_t(stream_sectors) * sector, '\0');

    // Sectors: the stream, one directory sector, the FAT sectors, then the
    // DIFAT sectors listing the FAT sectors beyond the header's 109.
    uint32_t fat_sectors = 1;
    auto difat_for = [](uint32_t fat) { return fat > 109 ? (fat - 109 + 126) / 127 : 0u; };
    while (size_t(fat_sectors) * (sector / 4) <
           size_t(stream_sectors) + 1 + fat_sectors + difat_for(fat_sectors))
        ++fat_sectors;
    const uint32_t difat_sectors = difat_for(fat_sectors);
    const uint32_t dir_sector = stream_sectors;
    const uint32_t first_fat = stream_sectors + 1;
    const uint32_t first_difat = first_fat + fat_sectors;

    std::string header(sector, '\0');
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) header[i] = static_cast<char>(sig[i]);
    put16(header, 24, 0x003E);  // minor version
    put16(header, 26, 0x0003);  // major version 3
    put16(header, 28, 0xFFFE);  // little-endian
    put16(header, 30, 9);       // 512-byte sectors
    put16(header, 32, 6);       // 64-byte mini sectors
    put32(header, 44, fat_sectors);
    put32(header, 48, dir_sector);
    put32(header, 56, mini_cutoff);
    put32(header, 60, end_of_chain);  // no mini FAT
    put32(header, 64, 0);
    put32(header, 68, difat_sectors ? first_difat : end_of_chain);
    put32(header, 72, difat_sectors);
    for (uint32_t i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < fat_sectors ? first_fat + i : free_sect);

    std::string difat(size_t(difat_sectors) * sector, '\0');
    for (uint32_t k = 0; k < difat_sectors; ++k) {
        for (uint32_t i = 0; i < 127; ++i) {
            const uint32_t n = 109 + k * 127 + i;
            put32(difat, size_t(k) * sector + 4 * i, n < fat_sectors ? first_fat + n : free_sect);
        }
        put32(difat, size_t(k) * sector + 508,
              k + 1 < difat_sectors ? first_difat + k + 1 : end_of_chain);
    }

    std::string dir(sector, '\0');
    dir_entry(dir, 0, "Root Entry", 5, 1, end_of_chain, 0);
    dir_entry(dir, 128, stream_name, 2, no_stream, 0, static_cast<uint32_t>(data.size()));
    for (size_t at : {size_t(256), size_t(384)}) {
        put32(dir, at + 68, no_stream);
        put32(dir, at + 72, no_stream);
        put32(dir, at + 76, no_stream);
    }

    std::string fat(size_t(fat_sectors) * sector, '\0');
    const uint32_t entries = fat_sectors * (sector / 4);
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t v = free_sect;
        if (i + 1 < stream_sectors)
            v = i + 1;
        else if (i + 1 == stream_sectors || i == dir_sector)
            v = end_of_chain;
        else if (i >= first_fat && i < first_fat + fat_sectors)
            v = fat_sect;
        else if (i >= first_difat && i < first_difat + difat_sectors)
            v = difat_sect;
        put32(fat, size_t(i) * 4, v);
    }

    std::string out;
    out.reserve(header.size() + data.size() + dir.size() + fat.size() + difat.size());
    out += header;
    out += data;
    out += dir;
    out += fat;
    out += difat;
    return out;
}

}  // namespace orb::formats
