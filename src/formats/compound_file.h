// A compound file (the container format of legacy office documents) holding
// one stream in its root storage: version 3, 512-byte sectors, a single FAT
// without extension sectors. Streams shorter than the 4,096-byte mini-stream
// cut-off are padded with zero bytes to it, so every stream lives in
// ordinary sectors and no mini stream is needed; the stream's recorded size
// is the padded one.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace orb::formats {

// The largest stream one FAT without extension sectors can address (about
// 6.8 MB); longer streams fail.
inline constexpr size_t compound_max_stream = (109u * 128u - 110u) * 512u;

// The container bytes with stream_name (ASCII, at most 31 characters) holding
// stream.
result<std::string> compound_file_bytes(const std::string& stream_name, std::string_view stream);

}  // namespace orb::formats
