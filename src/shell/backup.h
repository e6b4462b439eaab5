// A backup of a data folder in one archive file, and its restore into a new
// folder. The archive is a plain tar (formats/tar_archive.h) holding
//   ORB_BACKUP.json   what it is: format, the folder it was taken from, when,
//                     the customer number, the members
//   CEN.db            the container, copied by SQLite's online backup
//                     (store/container_backup.h): consistent while other copies
//                     of the program work on the folder, checked before it
//                     is archived
//   *.MEM             the settings files of the folder
//   profile.json, profile_ftp.json   the customer profile (owner only)
// The archive itself is written owner-only (it holds the FTP password and
// the operators' password hashes) under a temporary name and renamed into
// place, so a failed backup never leaves a half archive under the name.
//
// restore_backup unpacks an archive into a folder that holds no data yet
// (a new or an empty folder, or one without a container, profile or
// ORB_CEN.MEM), checks the container, makes the sub-folders, writes
// ORB_CEN.MEM naming the folder itself and turns the settings' folders that
// pointed inside the original folder into the same places inside the new
// one: the restored folder works where it is. An archive that is no backup
// (another tar, a member with a path or of an unknown name, a damaged
// container) is refused and nothing stays behind.
#pragma once

#include <string>

#include "common/result.h"
#include "shell/context.h"

namespace orb::shell {

inline constexpr const char* backup_manifest = "ORB_BACKUP.json";

struct backup_summary {
    std::string archive;      // the file written
    std::string taken;        // "YYYY.MM.DD hh:mm:ss"
    int customer_number = 0;  // 0 when the folder has no profile
    std::uint64_t bytes = 0;  // size of the archive
};

// Backs up ctx.sys_dir into archive (its clock stamps the manifest).
result<backup_summary> make_backup(context& ctx, const std::string& archive);

struct restore_summary {
    std::string data_dir;    // the restored folder, ending in "/"
    std::string source_dir;  // the folder the backup was taken from
    std::string taken;
    int customer_number = 0;
};

// Restores archive into dir (created when missing).
result<restore_summary> restore_backup(const std::string& archive, const std::string& dir,
                                       notifier& note);

}  // namespace orb::shell
