// One SQLite database holding catalogued tables: the container CEN.db in the
// data folder, or the in-memory database of temporary tables. Every table
// the program keeps is reached through this interface and table (table.h);
// no other layer writes SQL.
//
// Errors the engine meets (a lock refused, a damaged file, a value that does
// not fit its field ...) are reported to the error_sink given at opening,
// with the handler's numbers (error_map.h); the operation then returns its
// failure value. When the sink answers retry, the operation runs again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_sink.h"
#include "common/notifier.h"
#include "common/result.h"
#include "store/catalogue.h"

namespace orb::store {

class table;

enum class access { shared, exclusive };

// The reason every write into a read-only data folder is refused with.
inline constexpr const char* read_only_folder_text =
    "Folder danych jest tylko do odczytu... Odczyt danych jest możliwy, zapis nie.";

// Whether the data folder dir cannot be written (its files then cannot be
// created or changed either).
bool data_folder_read_only(const std::string& dir);

class database {
  public:
    // Opens (creating when create is true) the container file
    // data_dir + name + ".db" in WAL mode, synchronous=NORMAL, with a busy
    // time-out of 5 s, and takes the container's advisory lock in the given
    // mode without waiting (lock files in data_dir + name + ".locks/"). A
    // file that is not a database (its header, or the schema read fails) is
    // reported as damaged, naming the container file ("Plik 'CEN.db' jest
    // uszkodzony"), and gives nullptr; so does a refused lock (file in use by
    // another user) and a missing or empty (0-byte) file when create is
    // false (file does not exist). An existing container in a read-only
    // data folder is opened read-only (read_only()). Damage met later, inside a table, is reported
    // naming the table's file ('NAME.DBF').
    static std::unique_ptr<database> open_container(const std::string& data_dir,
                                                    const std::string& name, access mode,
                                                    bool create, error_sink& errors);
    // Opens the container name on a PostgreSQL server: the database and
    // schema (its search path) that conninfo, a libpq connection string,
    // names; the password comes from the environment or the libpq password
    // file, never from the string's caller. Takes the container's advisory
    // lock in the given mode without waiting. A server that cannot be
    // reached is reported (cannot create or write) and gives nullptr; so
    // does a database without the container's registry when create is false
    // (file does not exist). With create the registry and the key functions
    // are made when missing.
    static std::unique_ptr<database> open_server(const std::string& conninfo,
                                                 const std::string& name, access mode, bool create,
                                                 error_sink& errors);
    // The server a data folder's container lives on: the environment's
    // ORB_DB when set (the CLI's --db), else the first line of the folder's
    // NAME.server; "" when the container is the folder's NAME.db, as it is
    // unless a folder has been moved onto a server. open_container opens
    // the server's container when there is one.
    static std::string server_of(const std::string& data_dir, const std::string& name);
    // Names the server of a data folder's container in NAME.server, written
    // safely; "" goes back to NAME.db. An address that holds a password is
    // refused: the password belongs in ~/.pgpass or PGPASSWORD.
    static status set_server(const std::string& data_dir, const std::string& name,
                             const std::string& conninfo);
    // Whether a libpq connection string (or URL) carries a password.
    static bool server_password_given(const std::string& conninfo);
    // Whether the data folder has a container: a server named for it, or a
    // NAME.db that is not empty.
    static bool container_present(const std::string& data_dir, const std::string& name);
    // An empty in-memory database for temporary tables.
    static std::unique_ptr<database> open_memory(error_sink& errors);
    // Path of the container file for a data folder ("" for memory).
    static std::string container_path(const std::string& data_dir, const std::string& name);

    ~database();
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    const std::string& path() const;
    // What it was opened from: the container file's path, the server's
    // connection string, or "" for memory.
    const std::string& source() const;
    access mode() const;
    // Opened from a data folder that cannot be written (a read-only mount or
    // share, a folder without write permission): read through SQLite's
    // read-only (or, lacking the WAL's -shm file, immutable) open, without
    // locks; writes fail, and exec_sql refuses every statement that writes
    // with read_only_folder_text.
    bool read_only() const;
    error_sink& errors() const;

    // Tables. A table "exists" when it is stored here (whatever its membership
    // flag). create_table stores the structure of def (fields only; tags are
    // added by create_tag) and returns false without a report when the table
    // exists; a structure it cannot store (bad name, width or type, a field
    // named RECNO, more than 255 fields) is reported (cannot create).
    // Table names are stored upper-cased; every name compares in any case.
    bool has_table(std::string_view name) const;
    std::vector<std::string> table_names() const;
    bool create_table(const table_def& def);
    bool drop_table(std::string_view name);
    bool rename_table(std::string_view from, std::string_view to);
    // The structure as stored (fields in order, tags in order); nullopt when
    // the table does not exist.
    std::optional<table_def> stored_structure(std::string_view name) const;

    // Membership of the container: a stored table may be outside it (its
    // tags then unknown to the container), as verification needs.
    bool is_member(std::string_view name) const;
    bool set_member(std::string_view name, bool member);

    // Tags, numbered by creation order per table (order 1 is the first).
    // Changing the tags rebuilds the table, so it needs the table to itself:
    // refused (file in use, reported) while another cursor has it open,
    // unless this database holds it exclusively. drop_tag of an unknown tag
    // reports "index tag not found".
    bool create_tag(std::string_view table, const tag_def& tag);
    bool drop_tag(std::string_view table, std::string_view tag);
    bool has_tag(std::string_view table, std::string_view tag) const;

    // For a bulk load into a big table: drops the indexes of its tags (the
    // keys themselves stay and stay right) and builds them again, sorted in
    // one pass, which is much cheaper than keeping them up to date row by row.
    // Seeks and ordered walks are correct but slow in between. Same locking
    // rule as create_tag. Each is one savepoint that also records the
    // suspension in the container (inside a transaction of the caller it
    // commits with that transaction); open() builds the indexes of a table
    // found without them.
    bool suspend_tag_indexes(std::string_view table);
    bool rebuild_tag_indexes(std::string_view table);

    // Opens a cursor on a stored table under the table's advisory lock,
    // shared or exclusive, taken without waiting. A lock held by another
    // opener is reported (file in use by another user) and gives nullptr; so
    // does a table that is not stored (file does not exist). A table whose
    // tags lack their indexes (a bulk load that did not finish) has them
    // built first, with each tag's sorting text as the waiting text, when
    // nobody else has it open and the database can be written.
    std::unique_ptr<table> open(std::string_view name, access mode);

    // Runs one SQL statement given by an administrator (the CLI's sql
    // command). Rows of a query go to on_row, the column names first.
    status exec_sql(std::string_view statement,
                    const std::function<void(const std::vector<std::string>&)>& on_row);

    // Groups writes: everything between begin and commit is one transaction.
    // Nested begin/commit pairs join the outer transaction; rollback undoes
    // the whole of it.
    bool begin();
    bool commit();
    bool rollback();
    // Inside a transaction: waits until no other copy is appending to the
    // table (as long as a write waits, set_busy_timeout) and keeps every
    // other copy's appends to it waiting until the transaction ends, so
    // that what the transaction reads of the table afterwards (the greatest
    // number, the record count) stays true while it appends. For numbers
    // taken from the records themselves, as the next order number is. A
    // wait that runs out is reported (file in use by another user) and
    // gives false; so does a call outside a transaction, without a report.
    bool hold_appends(std::string_view table);

    // How long a write waits for another copy's write to finish before it is
    // reported as a lock error (file in use by another user); 5000 ms unless
    // set.
    void set_busy_timeout(int ms);

    // Where waiting texts of the engine's own longer work (the rebuild of
    // missing indexes) are shown; nullptr (the default): nowhere.
    void set_notifier(notifier* note);

    struct impl;
    impl& internals() const { return *impl_; }

  private:
    explicit database(std::unique_ptr<impl> p);
    std::unique_ptr<impl> impl_;
};

}  // namespace orb::store
