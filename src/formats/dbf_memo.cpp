#include "formats/dbf_memo.h"

#include <algorithm>
#include <filesystem>

namespace orb::formats {
namespace {

uint32_t be32(const unsigned char* b) {
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}
uint32_t le32(const unsigned char* b) {
    return uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0];
}

std::string damaged(const std::string& name, const std::string& what) {
    return "Uszkodzony plik memo " + name + ": " + what;
}

std::string ascii_lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

constexpr uint64_t max_memo = uint64_t{1} << 30;  // beyond any real memo: a damaged length

}  // namespace

result<std::unique_ptr<memo_file>> memo_file::open(std::unique_ptr<byte_source> src, memo_kind kind,
                                                   bool dbase3) {
    unsigned char head[32];
    if (!src->read_at(0, sizeof head, reinterpret_cast<char*>(head))) {
        return status::failure(damaged(src->name(), "plik jest krótszy niż nagłówek"));
    }
    uint32_t bs = 0;
    if (kind == memo_kind::fpt) {
        bs = uint32_t{head[6]} << 8 | head[7];
        if (bs == 0) return status::failure(damaged(src->name(), "rozmiar bloku 0"));
    } else {
        // dBase IV keeps the block size at 20; dBase III uses 512 (and may leave
        // anything there).
        bs = dbase3 ? 0 : uint32_t{head[20]} | uint32_t{head[21]} << 8;
        if (bs == 0) bs = 512;
    }
    return std::unique_ptr<memo_file>(new memo_file(std::move(src), kind, bs));
}

result<std::string> memo_file::read(uint64_t block) {
    // A block inside the file's header is taken as it is (some writers point there with
    // empty memos); only one past the end is refused.
    const uint64_t off = block * block_size_;
    if (off >= src_->size()) {
        return status::failure(
            damaged(name(), "blok " + std::to_string(block) + " leży poza danymi pliku"));
    }
    return kind_ == memo_kind::fpt ? read_fpt(off) : read_dbt(off);
}

result<std::string> memo_file::read_fpt(uint64_t off) {
    unsigned char head[8];
    if (!src_->read_at(off, 8, reinterpret_cast<char*>(head))) {
        return status::failure(damaged(name(), "obcięty nagłówek bloku"));
    }
    const uint64_t len = be32(head + 4);
    if (len > max_memo || off + 8 + len > src_->size()) {
        return status::failure(
            damaged(name(), "memo o długości " + std::to_string(len) + " B wychodzi poza plik"));
    }
    std::string out(len, '\0');
    if (len && !src_->read_at(off + 8, len, out.data())) {
        return status::failure(damaged(name(), "błąd odczytu"));
    }
    return out;
}

result<std::string> memo_file::read_dbt(uint64_t off) {
    unsigned char head[8];
    if (src_->read_at(off, 8, reinterpret_cast<char*>(head)) && head[0] == 0xFF &&
        head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        // dBase IV block: the length counts the 8 bytes of its own header.
        const uint64_t len = le32(head + 4);
        if (len < 8 || len > max_memo || off + len > src_->size()) {
            return status::failure(damaged(
                name(), "memo o długości " + std::to_string(len) + " B wychodzi poza plik"));
        }
        std::string out(len - 8, '\0');
        if (len > 8 && !src_->read_at(off + 8, len - 8, out.data())) {
            return status::failure(damaged(name(), "błąd odczytu"));
        }
        return out;
    }
    // dBase III: the text runs to the first 0x1A (or to the end of the file).
    std::string out;
    char buf[512];
    for (uint64_t at = off; at < src_->size();) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof buf, src_->size() - at));
        if (!src_->read_at(at, n, buf)) return status::failure(damaged(name(), "błąd odczytu"));
        const char* end = std::find(buf, buf + n, '\x1A');
        out.append(buf, static_cast<size_t>(end - buf));
        if (end != buf + n) break;
        if (out.size() > max_memo) {
            return status::failure(damaged(name(), "memo nie ma znaku końca"));
        }
        at += n;
    }
    return out;
}

std::string memo_name_for(const std::string& table_path, memo_kind kind) {
    std::filesystem::path p(table_path);
    const std::string ext = p.extension().string();
    const bool upper_ext = ext.size() > 1 && ext[1] >= 'A' && ext[1] <= 'Z';
    std::string memo_ext = kind == memo_kind::fpt ? ".fpt" : ".dbt";
    if (upper_ext) memo_ext = kind == memo_kind::fpt ? ".FPT" : ".DBT";
    p.replace_extension(memo_ext);
    return p.string();
}

std::string find_memo_file(const std::string& table_path, memo_kind kind) {
    namespace fs = std::filesystem;
    const std::string wanted = memo_name_for(table_path, kind);
    std::error_code ec;
    if (fs::is_regular_file(wanted, ec)) return wanted;
    fs::path dir = fs::path(wanted).parent_path();
    const std::string target = ascii_lower(fs::path(wanted).filename().string());
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (ascii_lower(it->path().filename().string()) == target && it->is_regular_file(ec)) {
            return (dir / it->path().filename()).string();
        }
    }
    return "";
}

}  // namespace orb::formats
