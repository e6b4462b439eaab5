// The compound file, the container format of legacy office documents.
//
// Writing: one stream in the root storage, version 3, 512-byte sectors.
// Streams shorter than the 4,096-byte mini-stream cut-off are padded with
// zero bytes to it, so every stream lives in ordinary sectors and no mini
// stream is needed; the stream's recorded size is the padded one.
//
// Reading: a stream of the root storage by name, from containers of either
// version (512- or 4,096-byte sectors), short streams from the mini stream.
// Every sector number, chain and size is checked against the file: a damaged
// container fails, it is never read past.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orb::formats {

// The largest stream the writer puts in one container (64 MB); longer
// streams fail.
inline constexpr size_t compound_max_stream = size_t(64) << 20;

// The container bytes with stream_name (ASCII, at most 31 characters) holding
// stream.
result<std::string> compound_file_bytes(const std::string& stream_name, std::string_view stream);

// The bytes of the first stream whose name (compared without regard to
// ASCII case) is one of names, tried in the order given; fails when the file
// is not a compound file, is damaged or holds none of them.
result<std::string> compound_stream(std::string_view file,
                                    std::initializer_list<std::string_view> names);

}  // namespace orb::formats
