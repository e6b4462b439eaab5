#include "store/error_map.h"

#include <sqlite3.h>

#include "common/codepage.h"

namespace orb::store {

// SQLite result code                         -> handler number
//   SQLITE_BUSY (after the busy time-out)     -> 108 file locked by another user
//   SQLITE_BUSY_SNAPSHOT, SQLITE_LOCKED       -> 109 record in use (a write conflict)
//   SQLITE_CORRUPT*, SQLITE_NOTADB            -> 2091 table damaged
//   SQLITE_CANTOPEN                           -> 1 file does not exist
//   SQLITE_READONLY*                          -> 1718 file is read-only
//   SQLITE_PERM, SQLITE_AUTH                  -> 1705 access denied
//   SQLITE_FULL                               -> 56 no space left on the disk
//   SQLITE_IOERR*                             -> 1426 cannot create / write the file
//   SQLITE_CONSTRAINT_CHECK, SQLITE_TOOBIG,
//   SQLITE_RANGE, SQLITE_MISMATCH             -> 39 value does not fit its field
//   SQLITE_ERROR "no such table"              -> 1 file does not exist
//   SQLITE_ERROR "no such column"             -> 12 variable not found
//   SQLITE_CONSTRAINT (others), SQLITE_ERROR  -> 1426 (the statement could not be carried out)
int error_number_for_sqlite(int code) {
    switch (code) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return 0;
        case SQLITE_BUSY_SNAPSHOT:
            return err::record_locked;
        default:
            break;
    }
    switch (code & 0xff) {
        case SQLITE_BUSY:
            return err::file_locked;
        case SQLITE_LOCKED:
            return err::record_locked;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return err::table_damaged;
        case SQLITE_CANTOPEN:
            return err::file_not_found;
        case SQLITE_READONLY:
            return err::read_only;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return err::access_denied;
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
            return err::numeric_overflow;
        case SQLITE_FULL:
            return err::disk_full;
        case SQLITE_CONSTRAINT:
            return code == SQLITE_CONSTRAINT_CHECK || code == SQLITE_CONSTRAINT_NOTNULL
                       ? err::numeric_overflow
                       : err::cannot_create;
        default:
            return err::cannot_create;
    }
}

int error_number_for_sqlite(int code, std::string_view message) {
    if ((code & 0xff) == SQLITE_ERROR) {
        if (message.starts_with("no such table")) return err::file_not_found;
        if (message.starts_with("no such column")) return err::variable_not_found;
    }
    return error_number_for_sqlite(code);
}

// SQLSTATE                                   -> handler number
//   23514 check, 23502 not null, 22001 too long,
//   22003 out of range, 22P02 bad text, 22007/22008 bad date -> 39 value does not fit its field
//   55P03 lock not available, 40P01 deadlock   -> 108 file locked by another user
//   40001 serialization failure                -> 109 record in use
//   42P01 undefined table                      -> 1 file does not exist
//   42703 undefined column                     -> 12 variable not found
//   25006 read-only transaction                -> 1718 file is read-only
//   42501 insufficient privilege, 28*          -> 1705 access denied
//   53100 disk full                            -> 56 no space left on the disk
//   XX001 data corrupted, XX002 index corrupted -> 2091 table damaged
//   08* connection, 57P0* server shut down, "" -> 1426 (the write could not be carried out)
int error_number_for_sqlstate(std::string_view s) {
    static const struct {
        const char* state;
        int number;
    } exact[] = {
        {"23514", err::numeric_overflow}, {"23502", err::numeric_overflow},
        {"22001", err::numeric_overflow}, {"22003", err::numeric_overflow},
        {"22P02", err::numeric_overflow}, {"22007", err::numeric_overflow},
        {"22008", err::numeric_overflow}, {"55P03", err::file_locked},
        {"40P01", err::file_locked},      {"40001", err::record_locked},
        {"42P01", err::file_not_found},   {"42703", err::variable_not_found},
        {"25006", err::read_only},        {"42501", err::access_denied},
        {"53100", err::disk_full},        {"XX001", err::table_damaged},
        {"XX002", err::table_damaged},
    };
    for (const auto& e : exact)
        if (s == e.state) return e.number;
    if (s.starts_with("28")) return err::access_denied;
    return err::cannot_create;
}

std::string file_label(std::string_view table, file_part part, std::string_view container_file) {
    switch (part) {
        case file_part::data:
            return upper(table) + ".DBF";
        case file_part::index:
            return upper(table) + ".CDX";
        case file_part::container:
            return std::string(container_file);
    }
    return std::string(table);
}

std::string error_message(int number, std::string_view file, std::string_view detail) {
    const std::string f = "'" + std::string(file) + "'";
    std::string m;
    switch (number) {
        case err::file_not_found:
            m = "Plik " + f + " nie istnieje";
            break;
        case err::file_in_use:
            m = "Plik " + f + " jest w użyciu";
            break;
        case err::variable_not_found:
            m = "Nie znaleziono pola w pliku " + f;
            break;
        case err::numeric_overflow:
            m = "Wartość nie mieści się w polu pliku " + f;
            break;
        case err::file_locked:
            m = "Plik " + f + " jest używany przez innego użytkownika";
            break;
        case err::record_locked:
            m = "Rekord pliku " + f + " jest używany przez innego użytkownika";
            break;
        case err::exclusive_required:
            m = "Plik " + f + " musi być otwarty na wyłączność";
            break;
        case err::bad_path:
            m = "Niepoprawna ścieżka lub nazwa pliku " + f;
            break;
        case err::cannot_create:
            m = "Nie można utworzyć lub zapisać pliku " + f;
            break;
        case err::tag_not_found:
            m = "Nie znaleziono znacznika indeksu w pliku " + f;
            break;
        case err::access_denied:
            m = "Odmowa dostępu do pliku " + f;
            break;
        case err::read_only:
            m = "Plik " + f + " jest tylko do odczytu";
            break;
        case err::table_damaged:
            m = "Plik " + f + " jest uszkodzony";
            break;
        case err::disk_full:
            m = "Plik " + f + " nie mieści się na dysku";
            break;
        default:
            m = "Błąd pliku " + f;
            break;
    }
    if (!detail.empty()) m += " - " + std::string(detail);
    return m;
}

bool report_error(error_sink& sink, int number, std::string message, std::string operation,
                  std::string procedure, int line) {
    error_info e;
    e.number = number;
    e.message = std::move(message);
    e.operation = std::move(operation);
    e.procedure = std::move(procedure);
    e.line = line;
    return sink.report(e) == error_action::retry;
}

}  // namespace orb::store
