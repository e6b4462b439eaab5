// Reading dBase-format tables record by record (dbf_reader) or whole
// (read_dbf), from a file or from bytes in memory.
#include <algorithm>
#include <functional>
#include <vector>

#include "formats/dbf.h"
#include "formats/dbf_decode.h"
#include "formats/dbf_layout.h"
#include "formats/dbf_memo.h"
#include "formats/dbf_source.h"

namespace orb::formats {
namespace {

// Records are read in chunks of about this many bytes.
constexpr uint64_t chunk_bytes = 64 * 1024;

// Finds the memo source for a layout that needs one; a failure when it is missing.
using memo_opener = std::function<result<std::unique_ptr<byte_source>>(memo_kind)>;

class reader_impl : public dbf_reader {
  public:
    reader_impl(std::unique_ptr<byte_source> src, std::unique_ptr<memo_file> memo,
                dbf_layout layout)
        : src_(std::move(src)),
          memo_(std::move(memo)),
          layout_(std::move(layout)),
          error_(status::success()) {}

    const dbf_table& header() const override { return layout_.table; }
    uint32_t record_count() const override { return layout_.record_count; }
    const status& error() const override { return error_; }

    bool next(dbf_record& out) override {
        if (!error_.ok() || next_ >= layout_.record_count) return false;
        const uint64_t rl = layout_.record_length;
        if (next_ < first_ || next_ >= first_ + buffered_) {
            const uint64_t left = layout_.record_count - next_;
            const uint64_t n = std::min<uint64_t>(left, std::max<uint64_t>(1, chunk_bytes / rl));
            buf_.resize(n * rl);
            if (!src_->read_at(layout_.header_length + next_ * rl, buf_.size(), buf_.data())) {
                error_ = status::failure("Błąd odczytu pliku tabeli " + src_->name() +
                                         " w rekordzie " + std::to_string(next_ + 1));
                return false;
            }
            first_ = next_;
            buffered_ = static_cast<uint32_t>(n);
        }
        status s =
            decode_record(layout_, buf_.data() + (next_ - first_) * rl, memo_.get(), next_, out);
        if (!s) {
            error_ = std::move(s);
            return false;
        }
        ++next_;
        return true;
    }

  private:
    std::unique_ptr<byte_source> src_;
    std::unique_ptr<memo_file> memo_;
    dbf_layout layout_;
    status error_;
    std::vector<char> buf_;
    uint32_t next_ = 0, first_ = 0, buffered_ = 0;
};

result<std::unique_ptr<dbf_reader>> open_over(std::unique_ptr<byte_source> src,
                                              const memo_opener& open_memo,
                                              std::optional<codepage> cp) {
    const std::string& name = src->name();
    std::string head(std::min<uint64_t>(src->size(), dbf_prefix_size), '\0');
    if (!src->read_at(0, head.size(), head.data())) {
        return status::failure("Błąd odczytu pliku tabeli " + name);
    }
    auto hl = dbf_header_length(name, head, src->size());
    if (!hl) return hl.error();
    head.resize(*hl);
    if (!src->read_at(0, head.size(), head.data())) {
        return status::failure("Błąd odczytu pliku tabeli " + name);
    }
    auto layout = parse_dbf_header(name, head, src->size(), cp);
    if (!layout) return layout.error();
    std::unique_ptr<memo_file> memo;
    if (layout->memo != memo_kind::none) {
        auto msrc = open_memo(layout->memo);
        if (!msrc) return msrc.error();
        auto m = memo_file::open(std::move(*msrc), layout->memo, layout->table.version == 0x83);
        if (!m) return m.error();
        memo = std::move(*m);
    }
    return std::unique_ptr<dbf_reader>(
        new reader_impl(std::move(src), std::move(memo), std::move(*layout)));
}

status missing_memo(const std::string& memo_name, const std::string& table) {
    return status::failure("Brak pliku memo " + memo_name + " tabeli " + table);
}

result<dbf_table> read_all(result<std::unique_ptr<dbf_reader>> opened) {
    if (!opened) return opened.error();
    dbf_reader& r = **opened;
    dbf_table t = r.header();
    t.records.reserve(r.record_count());
    dbf_record rec;
    while (r.next(rec)) t.records.push_back(std::move(rec));
    if (!r.error()) return r.error();
    return t;
}

}  // namespace

result<std::unique_ptr<dbf_reader>> dbf_reader::open(const std::string& path,
                                                     std::optional<codepage> cp) {
    auto src = open_file_source(path);
    if (!src) return src.error();
    return open_over(
        std::move(*src),
        [&](memo_kind kind) -> result<std::unique_ptr<byte_source>> {
            std::string found = find_memo_file(path, kind);
            if (found.empty()) return missing_memo(memo_name_for(path, kind), path);
            return open_file_source(found);
        },
        cp);
}

result<std::unique_ptr<dbf_reader>> dbf_reader::open_bytes(const std::string& name,
                                                           std::string_view bytes,
                                                           std::optional<std::string_view> memo,
                                                           std::optional<codepage> cp) {
    return open_over(
        make_memory_source(name, bytes),
        [&](memo_kind kind) -> result<std::unique_ptr<byte_source>> {
            const std::string memo_name = memo_name_for(name, kind);
            if (!memo) return missing_memo(memo_name, name);
            return make_memory_source(memo_name, *memo);
        },
        cp);
}

result<dbf_table> read_dbf(const std::string& path, std::optional<codepage> cp) {
    return read_all(dbf_reader::open(path, cp));
}

result<dbf_table> read_dbf_bytes(const std::string& name, std::string_view bytes,
                                 std::optional<std::string_view> memo, std::optional<codepage> cp) {
    return read_all(dbf_reader::open_bytes(name, bytes, memo, cp));
}

}  // namespace orb::formats
