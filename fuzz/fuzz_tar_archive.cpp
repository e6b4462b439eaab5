// Fuzzes the reader of backup archives over arbitrary bytes written to a
// file. The first byte picks how: odd, the header checksums are set right
// first (so that mutations of the header fields get past the checksum and
// reach what the reader makes of them); even, the bytes are taken as they
// come. Reading the index must never crash or hang; a refusal names the
// archive. An accepted index must hold together: plain member names, each
// member's bytes after its own header block and inside the file, members in
// file order without overlap; and every member read whole or copied out
// into a file must give exactly its bytes of the archive. An archive whose
// index reads is then restored into a new folder: a refusal says why and
// leaves no folder behind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "formats/tar_archive.h"
#include "fuzz_temp_dir.h"
#include "shell/backup.h"
#include "shell/console_notifier.h"

namespace {

// Sets the checksum of every header the reader would meet, walking from
// header to header by the sizes they give.
void set_checksums(std::string& a) {
    for (size_t at = 0; at + 512 <= a.size();) {
        unsigned char* h = reinterpret_cast<unsigned char*>(&a[at]);
        if (std::all_of(h, h + 512, [](unsigned char c) { return c == 0; })) return;
        unsigned sum = 8 * ' ';
        for (size_t i = 0; i < 512; ++i)
            if (i < 148 || i >= 156) sum += h[i];
        std::snprintf(reinterpret_cast<char*>(h) + 148, 8, "%06o", sum & 0777777);
        h[155] = ' ';
        std::uint64_t size = 0;
        for (size_t i = 124; i < 136 && h[i] >= '0' && h[i] <= '7'; ++i)
            size = size << 3 | static_cast<std::uint64_t>(h[i] - '0');
        if (size > a.size()) return;
        at += 512 + (size + 511) / 512 * 512;
    }
}

std::string read_back(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb::formats;
    const std::string& dir = orb::fuzz::temp_folder("tar_archive");
    const std::string archive = dir + "/kopia.tar";
    const std::string target = dir + "/element";
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) set_checksums(input);
    const std::string_view bytes = input;
    size = bytes.size();
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) std::abort();
    }

    const auto index = tar_read_index(archive);
    if (!index) {
        if (index.message().find(archive) == std::string::npos) std::abort();
        return 0;
    }
    std::uint64_t end = 0;  // where the previous member's bytes end
    for (const tar_member& m : *index) {
        if (m.name.empty() || m.name.size() > 100 || m.name == "." || m.name == ".." ||
            m.name.find_first_of("/\\") != std::string::npos ||
            m.name.find('\0') != std::string::npos)
            std::abort();
        if (m.mode > 0777) std::abort();
        if (m.offset % 512 != 0 || m.offset < end + 512) std::abort();
        if (m.size > size || m.offset > size - m.size) std::abort();
        end = m.offset + m.size;

        const std::string_view want = bytes.substr(m.offset, m.size);
        const auto whole = tar_read_member(archive, m);
        if (!whole || *whole != want) std::abort();
        if (!tar_extract(archive, m, target, 0600) || read_back(target) != want) std::abort();
    }

    const std::string folder = dir + "/odtworzony";
    std::ostringstream said;
    orb::shell::console_notifier note(false, said, true);
    const auto restored = orb::shell::restore_backup(archive, folder, note);
    std::error_code ec;
    if (!restored) {
        if (restored.message().empty() || std::filesystem::exists(folder, ec)) std::abort();
        return 0;
    }
    if (!std::filesystem::exists(folder + "/CEN.db", ec)) std::abort();
    std::filesystem::remove_all(folder, ec);
    return 0;
}
