#include "formats/tar_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace orb::formats {

namespace {

constexpr size_t block = 512;
using header_block = std::array<unsigned char, block>;

void put_octal(header_block& h, size_t at, size_t width, std::uint64_t value) {
    // width - 1 digits and a NUL, as ustar writes them.
    for (size_t i = width - 1; i-- > 0;) {
        h[at + i] = static_cast<unsigned char>('0' + (value & 7));
        value >>= 3;
    }
    h[at + width - 1] = 0;
}

unsigned checksum(const header_block& h) {
    unsigned sum = 0;
    for (size_t i = 0; i < block; ++i) sum += (i >= 148 && i < 156) ? ' ' : h[i];
    return sum;
}

// An octal field (digits, padded with blanks or NULs); false when malformed.
bool get_octal(const header_block& h, size_t at, size_t width, std::uint64_t& out) {
    out = 0;
    size_t i = at;
    const size_t end = at + width;
    while (i < end && h[i] == ' ') ++i;
    bool digits = false;
    for (; i < end && h[i] >= '0' && h[i] <= '7'; ++i) {
        if (out > (UINT64_MAX >> 3)) return false;
        out = (out << 3) | static_cast<std::uint64_t>(h[i] - '0');
        digits = true;
    }
    for (; i < end; ++i)
        if (h[i] != ' ' && h[i] != 0) return false;
    return digits;
}

bool plain_name(const std::string& n) {
    return !n.empty() && n.size() <= 100 && n != "." && n != ".." &&
           n.find('/') == std::string::npos && n.find('\\') == std::string::npos;
}

std::uint64_t padded(std::uint64_t size) {
    return (size + block - 1) / block * block;
}

}  // namespace

result<tar_writer> tar_writer::create(const std::string& path, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return status::failure("nie można utworzyć pliku " + path + ": " + std::strerror(errno));
    static_cast<void>(::fchmod(fd, mode));
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return status::failure("nie można utworzyć pliku " + path);
    }
    return tar_writer(f, path);
}

tar_writer::tar_writer(tar_writer&& other) noexcept : f_(other.f_), path_(std::move(other.path_)) {
    other.f_ = nullptr;
}

tar_writer::~tar_writer() {
    if (f_) std::fclose(f_);
}

status tar_writer::header(const std::string& name, std::uint64_t size, unsigned mode,
                          std::int64_t mtime) {
    if (!plain_name(name)) return status::failure("niepoprawna nazwa w archiwum: " + name);
    header_block h{};
    std::memcpy(h.data(), name.data(), name.size());
    put_octal(h, 100, 8, mode & 07777);
    put_octal(h, 108, 8, 0);
    put_octal(h, 116, 8, 0);
    put_octal(h, 124, 12, size);
    put_octal(h, 136, 12, static_cast<std::uint64_t>(mtime < 0 ? 0 : mtime));
    h[156] = '0';
    std::memcpy(h.data() + 257, "ustar", 6);  // magic with its NUL
    h[263] = '0';
    h[264] = '0';
    // The checksum: six digits, a NUL and a blank.
    const unsigned sum = checksum(h);
    put_octal(h, 148, 7, sum);
    h[155] = ' ';
    if (std::fwrite(h.data(), 1, block, f_) != block)
        return status::failure("zapis do pliku " + path_ + " nie powiódł się");
    return status::success();
}

status tar_writer::pad(std::uint64_t size) {
    static const std::array<char, block> zeros{};
    const std::uint64_t rest = padded(size) - size;
    if (rest && std::fwrite(zeros.data(), 1, rest, f_) != rest)
        return status::failure("zapis do pliku " + path_ + " nie powiódł się");
    return status::success();
}

status tar_writer::add_file(const std::string& name, const std::string& source, unsigned mode,
                            std::int64_t mtime) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return status::failure("nie można odczytać pliku " + source);
    struct stat st {};
    if (::fstat(::fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(in);
        return status::failure("nie można odczytać pliku " + source);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    status h = header(name, size, mode, mtime);
    if (!h) {
        std::fclose(in);
        return h;
    }
    std::array<char, 1 << 16> buf{};
    std::uint64_t left = size;
    while (left > 0) {
        const size_t want = left < buf.size() ? size_t(left) : buf.size();
        const size_t got = std::fread(buf.data(), 1, want, in);
        if (got != want || std::fwrite(buf.data(), 1, got, f_) != got) {
            std::fclose(in);
            return status::failure("kopiowanie pliku " + source + " do archiwum nie powiodło się");
        }
        left -= got;
    }
    std::fclose(in);
    return pad(size);
}

status tar_writer::add_bytes(const std::string& name, const std::string& bytes, unsigned mode,
                             std::int64_t mtime) {
    if (status h = header(name, bytes.size(), mode, mtime); !h) return h;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
        return status::failure("zapis do pliku " + path_ + " nie powiódł się");
    return pad(bytes.size());
}

status tar_writer::finish() {
    static const std::array<char, 2 * block> zeros{};
    bool ok = std::fwrite(zeros.data(), 1, zeros.size(), f_) == zeros.size();
    ok = std::fflush(f_) == 0 && ok;
    ok = ::fsync(::fileno(f_)) == 0 && ok;
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (!ok) return status::failure("zapis do pliku " + path_ + " nie powiódł się");
    return status::success();
}

result<std::vector<tar_member>> tar_read_index(const std::string& archive) {
    std::FILE* f = std::fopen(archive.c_str(), "rb");
    if (!f) return status::failure("nie można odczytać pliku " + archive);
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0) {
        std::fclose(f);
        return status::failure("nie można odczytać pliku " + archive);
    }
    const auto length = static_cast<std::uint64_t>(st.st_size);
    auto bad = [&](const std::string& why) {
        std::fclose(f);
        return status::failure("plik " + archive + " nie jest poprawnym archiwum kopii: " + why);
    };
    std::vector<tar_member> out;
    std::uint64_t at = 0;
    for (;;) {
        header_block h{};
        if (at + block > length) return bad("brak końca archiwum");
        if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(h.data(), 1, block, f) != block)
            return bad("nie można odczytać nagłówka");
        bool zero = true;
        for (unsigned char c : h) zero = zero && c == 0;
        if (zero) break;
        std::uint64_t sum = 0, size = 0, mode = 0;
        if (!get_octal(h, 148, 8, sum) || sum != checksum(h))
            return bad("błędna suma kontrolna nagłówka");
        if (h[156] != '0' && h[156] != 0) return bad("element, który nie jest zwykłym plikiem");
        if (!get_octal(h, 124, 12, size) || !get_octal(h, 100, 8, mode))
            return bad("błędny rozmiar albo tryb elementu");
        const auto name_end = std::find(h.begin(), h.begin() + 100, 0);
        std::string name(h.begin(), name_end);
        if (!plain_name(name) || (h[345] != 0)) return bad("nazwa ze ścieżką: " + name);
        at += block;
        if (size > length || at + padded(size) > length) return bad("element " + name + " ucięty");
        out.push_back({name, static_cast<unsigned>(mode & 0777), size, at});
        at += padded(size);
    }
    std::fclose(f);
    return out;
}

status tar_extract(const std::string& archive, const tar_member& m, const std::string& target,
                   unsigned mode) {
    std::FILE* in = std::fopen(archive.c_str(), "rb");
    if (!in) return status::failure("nie można odczytać pliku " + archive);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        std::fclose(in);
        return status::failure("nie można utworzyć pliku " + target + ": " + std::strerror(errno));
    }
    static_cast<void>(::fchmod(fd, mode));
    bool ok = std::fseek(in, static_cast<long>(m.offset), SEEK_SET) == 0;
    std::array<char, 1 << 16> buf{};
    std::uint64_t left = m.size;
    while (ok && left > 0) {
        const size_t want = left < buf.size() ? size_t(left) : buf.size();
        ok = std::fread(buf.data(), 1, want, in) == want &&
             ::write(fd, buf.data(), want) == static_cast<ssize_t>(want);
        left -= want;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::fclose(in);
    if (!ok) return status::failure("odtworzenie pliku " + target + " nie powiodło się");
    return status::success();
}

result<std::string> tar_read_member(const std::string& archive, const tar_member& m) {
    if (m.size > (16u << 20)) return status::failure("element " + m.name + " za duży");
    std::FILE* in = std::fopen(archive.c_str(), "rb");
    if (!in) return status::failure("nie można odczytać pliku " + archive);
    std::string bytes(m.size, '\0');
    const bool ok = std::fseek(in, static_cast<long>(m.offset), SEEK_SET) == 0 &&
                    std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!ok) return status::failure("nie można odczytać elementu " + m.name);
    return bytes;
}

}  // namespace orb::formats
