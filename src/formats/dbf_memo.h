// Memo files beside a dBase-format table: .dbt (dBase III: blocks ending with
// 0x1A; dBase IV: blocks with a length header) and .fpt (later versions:
// big-endian block size, type and length). A block number that points
// outside the file, or a length that runs past it, is a failure naming the
// memo file; nothing is read past its end. Internal to formats/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/result.h"
#include "formats/dbf_layout.h"
#include "formats/dbf_source.h"

namespace orb::formats {

class memo_file {
  public:
    // Reads the memo header; kind is dbt or fpt. A dBase III .dbt (dbase3) always has
    // blocks of 512 bytes; later ones keep the block size in their header.
    static result<std::unique_ptr<memo_file>> open(std::unique_ptr<byte_source> src, memo_kind kind,
                                                   bool dbase3 = false);
    // The raw bytes of the memo starting at block (block > 0).
    result<std::string> read(uint64_t block);
    const std::string& name() const { return src_->name(); }

  private:
    memo_file(std::unique_ptr<byte_source> src, memo_kind kind, uint32_t block_size)
        : src_(std::move(src)), kind_(kind), block_size_(block_size) {}
    result<std::string> read_dbt(uint64_t off);
    result<std::string> read_fpt(uint64_t off);

    std::unique_ptr<byte_source> src_;
    memo_kind kind_;
    uint32_t block_size_;
};

// The memo file's name beside a table: its stem with .fpt or .dbt, in the case
// of the table's extension (".DBF" -> ".FPT").
std::string memo_name_for(const std::string& table_path, memo_kind kind);

// The memo file on disk: memo_name_for, or the same name in any letter case;
// "" when there is none.
std::string find_memo_file(const std::string& table_path, memo_kind kind);

}  // namespace orb::formats
