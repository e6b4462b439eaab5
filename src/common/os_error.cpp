#include "common/os_error.h"

#include <cerrno>

#include "common/error_numbers.h"

namespace orb {

namespace {

struct errno_row {
    int errno_value;
    int number;
};

// One line per condition; a value not listed gets err::cannot_create.
constexpr errno_row errno_rows[] = {
    {EWOULDBLOCK, err::file_locked},  // EAGAIN has the same value on Linux
    {EAGAIN, err::file_locked},      {ENOENT, err::file_not_found}, {ENOTDIR, err::file_not_found},
    {EBUSY, err::file_in_use},       {ETXTBSY, err::file_in_use},   {EACCES, err::access_denied},
    {EPERM, err::access_denied},     {EROFS, err::read_only},       {ENAMETOOLONG, err::bad_path},
    {EINVAL, err::bad_path},         {ENOSPC, err::disk_full},      {EDQUOT, err::disk_full},
};

}  // namespace

int error_number_for_errno(int e) {
    if (e == 0) return 0;
    for (const errno_row& r : errno_rows)
        if (r.errno_value == e) return r.number;
    return err::cannot_create;
}

int error_number_for(const std::error_code& ec) {
    if (!ec) return 0;
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return error_number_for_errno(ec.value());
    return err::cannot_create;
}

}  // namespace orb
