// The one mapping from operating-system conditions (errno values, and the
// std::error_code of std::filesystem, which carries them) to the error
// handler's numbers (common/error_numbers.h). Every layer that meets an
// errno asks here, so one condition always gets one number.
//
//   EWOULDBLOCK/EAGAIN (a lock refused)  -> file_locked      108
//   ENOENT, ENOTDIR                      -> file_not_found     1
//   EBUSY, ETXTBSY                       -> file_in_use        3
//   EACCES, EPERM                        -> access_denied   1705
//   EROFS                                -> read_only       1718
//   ENAMETOOLONG, EINVAL                 -> bad_path         202
//   ENOSPC, EDQUOT (the disk is full)    -> disk_full         56
//   anything else (EEXIST, EIO)          -> cannot_create   1426
#pragma once

#include <system_error>

namespace orb {

// The handler's number for an errno value; 0 for 0.
int error_number_for_errno(int errno_value);

// The same for an error code of the generic or system category; any other
// category (never met from the standard library here) counts as "anything
// else". 0 for no error.
int error_number_for(const std::error_code& ec);

}  // namespace orb
