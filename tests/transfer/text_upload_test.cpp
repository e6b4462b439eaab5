// The text-upload stream: CR LF line ends become LF (the library puts the CR
// back on the wire), any other CR stays, whatever the chunk boundaries.
#include "transfer/text_upload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orb::transfer {
namespace {

std::string convert(const std::string& input, size_t chunk) {
    std::string copy = input;
    std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
    if (copy.empty()) f = std::tmpfile();
    text_upload_reader reader(f);
    std::string out;
    std::string buf(chunk, '\0');
    for (int guard = 0; guard < 10000; ++guard) {
        const long n = reader.read(buf.data(), chunk);
        if (n <= 0) break;
        out.append(buf.data(), static_cast<size_t>(n));
    }
    std::fclose(f);
    return out;
}

TEST(text_upload, crlf_becomes_lf_at_every_chunk_boundary) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\nb\n", "a\nb\n"},
        {"a\rb", "a\rb"},
        {"\r\r\n", "\r\n"},
        {"x\r", "x\r"},
        {"\r\n\r\n", "\n\n"},
        {"", ""},
        {"\r", "\r"},
        {"\r\r", "\r\r"},
        {"ab\r\r\r\ncd", "ab\r\r\ncd"},
    };
    for (const auto& c : cases) {
        for (size_t chunk : {2u, 3u, 4u, 5u, 64u}) {
            EXPECT_EQ(convert(c.in, chunk), c.out) << "chunk " << chunk;
        }
    }
}

}  // namespace
}  // namespace orb::transfer
