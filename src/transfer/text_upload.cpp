#include "transfer/text_upload.h"

namespace orb::transfer {

long text_upload_reader::read(char* buffer, std::size_t room) {
    if (room < 2) return -1;
    for (;;) {
        std::size_t out = 0;
        if (held_cr_) {
            // Whether the held CR ends a line shows only in the next byte.
            held_cr_ = false;
            const int next = std::fgetc(in_);
            if (next == EOF) {
                if (std::ferror(in_)) return -1;
                buffer[0] = '\r';
                return 1;
            }
            std::ungetc(next, in_);
            if (next != '\n') buffer[out++] = '\r';
        }
        const std::size_t n = std::fread(buffer + out, 1, room - out, in_);
        if (n < room - out && std::ferror(in_)) return -1;
        const std::size_t end = out + n;
        std::size_t w = out;
        for (std::size_t r = out; r < end; ++r) {
            if (buffer[r] == '\r') {
                if (r + 1 == end) {
                    held_cr_ = true;
                    continue;
                }
                if (buffer[r + 1] == '\n') continue;
            }
            buffer[w++] = buffer[r];
        }
        // 0 would end the upload: with nothing but a held CR, read on.
        if (w > 0 || !held_cr_) return static_cast<long>(w);
    }
}

}  // namespace orb::transfer
