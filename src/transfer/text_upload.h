// The byte stream of a text (ASCII) upload. The library turns every line
// feed into CR LF on the wire, so a file that has CR LF line ends already is
// fed to it with plain line feeds; otherwise each of its lines would go out
// as CR CR LF. A CR that does not end a line passes unchanged.
#pragma once

#include <cstddef>
#include <cstdio>

namespace orb::transfer {

class text_upload_reader {
  public:
    explicit text_upload_reader(std::FILE* in) : in_(in) {}
    // Fills up to room bytes (room >= 2); 0 at the end of the file, -1 on a
    // read error.
    long read(char* buffer, std::size_t room);

  private:
    std::FILE* in_;
    bool held_cr_ = false;  // a CR that ended the last chunk, not passed on yet
};

}  // namespace orb::transfer
