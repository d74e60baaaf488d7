/*
 * Keeps typed key/value pairs in memory and mirrors them to one SQLite file. Opening first
 * examines an existing file read-only, then reopens it for writing. Damage travels as BadFile and
 * gets the file moved aside, while faults of the machine travel as StoreError and leave it in
 * place. Setters change the in-memory map and queue the touched nodes in dirty_; commit() writes
 * that queue in one transaction and empties it once the transaction is through. When the file
 * cannot be written, the queue stays and each later commit() tries to reattach, so readers keep
 * seeing the newest values meanwhile.
 */
#include "engine/store.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <sqlite3.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/log.h"

namespace sf {

namespace fs = std::filesystem;

// Gives the names that storeTypeFromName reads back, so the two must change together. A value
// outside the enumerators, possible through a cast, falls out of the switch and gives "?", which
// does not parse back.
const char* storeTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    return "?";
}

// Exact, case-sensitive match: "int" gives Int, while "Int" or an empty name gives nullopt.
std::optional<StoreType> storeTypeFromName(std::string_view name) {
    if (name == "int") return StoreType::Int;
    if (name == "float") return StoreType::Float;
    if (name == "string") return StoreType::String;
    return std::nullopt;
}

namespace {

// Marks the file as ours so a database of another program is recognised as "not a save".
constexpr int kApplicationId = 0x53464C31;  // "SFL1"
// Stored as user_version and compared for equality in checkLayout. Raising it without a migration
// makes every existing save count as an unknown layout, which open() answers by moving the file
// aside.
constexpr int kSchemaVersion = 1;
// checkLayout compares the names, order and primary key of these columns, so both must change
// together. The value column has no declared type on purpose to note: SQLite then stores what was
// bound without converting it, and readValue relies on that to tell integers, floats and text
// apart.
constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// Replaces the type along with the value, so a key that was an int and is now a string leaves one
// consistent row.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// How long SQLite keeps retrying a locked file before it gives up with SQLITE_BUSY, which
// machineFault then words as "in use by another program".
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite may keep beside the database. They belong to it by name alone, so whatever renames
// the database has to rename these too.
const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string quoted(const fs::path& p) {
    std::string s(1, '"');  // built up rather than with operator+, which trips a GCC 12 false warning
    s += p.string();
    s += '"';
    return s;
}

// Thrown while checking a file that is damaged and must be moved aside. Faults of the machine
// (full disk, read-only folder, I/O errors, locks, a folder where a file should be) throw
// StoreError instead: the file is fine and must stay where it is.
struct BadFile {
    // Completes a sentence about the file, such as "is damaged (...)", so it carries neither the
    // path nor a final full stop.
    std::string problem;
    int code = 0;  // SQLite's result code, when SQLite reported it
};

// The low byte is the primary result code; extended codes put detail in the bits above.
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT. Without the mask, extended
// codes would pass for machine faults.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Does not follow links, so a link to a folder gives false. A path that is missing or cannot be
// examined gives false as well.
bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// What is wrong with the machine around the store file, and what the player can do about it.
std::string diagnose(const fs::path& file, int rc) {
    // A bare file name has no parent path; it lives in the current folder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The most specific causes come first. A folder in the file's place would otherwise surface as
    // a general open error and get the vague advice at the end.
    if (isDirectory(file)) return quoted(file) + " is a folder, not a file; move it away";
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = file.string() + suffix;
        if (isDirectory(sibling)) return quoted(sibling) + " is a folder, not a file; move it away";
    }
    struct statvfs disk{};
    // If statvfs fails, the disk facts are unknown and the checks below rest on the result code
    // and access() alone.
    const bool known = ::statvfs(dir.c_str(), &disk) == 0;
    // The folder has to be writable as well as the file, because SQLite creates its journal or log
    // files there.
    if ((known && (disk.f_flag & ST_RDONLY)) || (rc & 0xff) == SQLITE_READONLY ||
        ::access(dir.c_str(), W_OK) != 0)
        return "the folder " + quoted(dir) + " or the file is read-only; make it writable or choose another with --data-dir";
    // A disk without free blocks counts as full even when SQLite reported a different code.
    if ((rc & 0xff) == SQLITE_FULL || (known && disk.f_bavail == 0))
        return "the disk holding " + quoted(dir) + " is full; free some space";
    if ((rc & 0xff) == SQLITE_IOERR) return "the disk reported an error; check it";
    if ((rc & 0xff) == SQLITE_NOMEM) return "the machine is out of memory";
    return "no new file can be made in the folder " + quoted(dir) +
           "; make it writable (it may be read-only) or choose another with --data-dir";
}

// Masked like isDamage, so SQLITE_BUSY_SNAPSHOT (517, low byte 5) also counts as busy.
bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

std::string machineFault(const fs::path& file, int rc, const std::string& what) {
    // Handled before diagnose(), whose advice about disks and folders would mislead when the file
    // is merely locked.
    if (isBusy(rc))
        return "The saved state file " + quoted(file) + " is in use by another program (" + what +
               "); close it and try again";
    return "The saved state file " + quoted(file) + " cannot be used (" + what + "): " + diagnose(file, rc) +
           ". It was left untouched";
}

// An error from SQLite while looking at an existing file: only damage makes it a bad file.
[[noreturn]] void fail(sqlite3* db, int rc, const fs::path& file, const char* doing) {
    // Takes the text from the connection, so no other SQLite call may come between the failure and
    // this one, or it could describe that call instead.
    std::string message = std::string(doing) + ": " + sqlite3_errmsg(db);
    // The operating system's error is added when there is one; zero means the failure did not come
    // from a system call.
    if (int err = sqlite3_system_errno(db); err != 0) message += std::string(" (") + std::strerror(err) + ")";
    if (!isDamage(rc)) throw StoreError(machineFault(file, rc, message));
    throw BadFile{message, rc};
}

// Owns one prepared statement and finalizes it on every way out, including the exceptions step()
// throws. It must be destroyed before its connection closes, so declare it after the Connection.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, const fs::path& file) : db_(db) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        // Throwing here skips the destructor, which loses nothing: a failed prepare leaves stmt_
        // null.
        if (rc != SQLITE_OK) fail(db, rc, file, "reading it");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // True for a row, false at the end; errors become BadFile or StoreError.
    bool step(const fs::path& file) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Never returns, which is why no value follows.
        fail(db_, rc, file, "reading it");
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Asks for the text before the byte count, since the text call may convert the value and the count
// must describe the converted form. Using the count keeps embedded zero bytes. NULL becomes an
// empty string, so callers that care check the column type first.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The first column of the first row of a one-row query.
std::string queryText(sqlite3* db, const char* sql, const fs::path& file) {
    Statement s(db, sql, file);
    return s.step(file) ? columnText(s.get(), 0) : std::string();
}

// A query without rows gives 0, the same as a stored 0.
int64_t queryInt(sqlite3* db, const char* sql, const fs::path& file) {
    Statement s(db, sql, file);
    return s.step(file) ? sqlite3_column_int64(s.get(), 0) : 0;
}

// Runs several statements separated by semicolons and stops at the first that fails. A transaction
// opened by an earlier one is then still open and ends when the connection closes.
void execOrFail(sqlite3* db, const char* sql, const fs::path& file, const char* doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, file, doing);
}

// Demands an exact match of both markers and of the table. It runs after the check for an empty
// database, because a new file has neither marker and would be refused here.
void checkLayout(sqlite3* db, const fs::path& file) {
    if (queryInt(db, "PRAGMA application_id", file) != kApplicationId ||
        queryInt(db, "PRAGMA user_version", file) != kSchemaVersion)
        throw BadFile{"it is not a Steelfall saved state (unknown database layout)"};
    // Gives one row per column: field 1 is the name and field 5 the position in the primary key, 0
    // when it is not part of it.
    Statement columns(db, "PRAGMA table_info(kv)", file);
    const char* expected[] = {"key", "type", "value"};
    size_t count = 0;
    while (columns.step(file)) {
        // The count test comes first so that a fourth column is refused before expected[3] is
        // read. The last test requires the first column to be the primary key and the others not
        // to be: for "type", count is 1, so a key position of 1 makes the two sides differ and
        // throws.
        if (count >= 3 || columnText(columns.get(), 1) != expected[count] ||
            (count == 0) != (sqlite3_column_int(columns.get(), 5) == 1))
            throw BadFile{"its table of keys has an unknown layout"};
        ++count;
    }
    // A missing kv table is no SQL error here; it gives no rows, so count stays 0.
    if (count != 3) throw BadFile{"its table of keys is missing or has an unknown layout"};
}

// One row's value; nullopt with `why` set when the row holds something no key can have.
std::optional<StoreValue> readValue(sqlite3_stmt* s, std::string& why) {
    // Column numbers follow the SELECT in loadRows: 0 is the key, 1 the type, 2 the value.
    const int64_t type = sqlite3_column_int64(s, 1);
    const int valueType = sqlite3_column_type(s, 2);
    StoreValue v;
    if (type == static_cast<int>(StoreType::Int)) {
        // Read as 64 bits so that the range can be tested before narrowing. A stored 3000000000 is
        // above 2147483647 and is refused; a direct cast would have changed it to another number.
        const int64_t n = sqlite3_column_int64(s, 2);
        if (valueType != SQLITE_INTEGER || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
            return why = "holds no 32-bit integer", std::nullopt;
        v.type = StoreType::Int;
        v.i = static_cast<int32_t>(n);
    } else if (type == static_cast<int>(StoreType::Float)) {
        // SQLite keeps NaN as NULL; we write NaN that way on purpose.
        if (valueType == SQLITE_NULL)
            v.f = std::numeric_limits<float>::quiet_NaN();
        else if (valueType == SQLITE_FLOAT)
            v.f = static_cast<float>(sqlite3_column_double(s, 2));
        else
            return why = "holds no float", std::nullopt;
        v.type = StoreType::Float;
    } else if (type == static_cast<int>(StoreType::String)) {
        // The type is tested before columnText, which would convert a number to text and hide the
        // mismatch.
        if (valueType != SQLITE_TEXT) return why = "holds no text", std::nullopt;
        v.type = StoreType::String;
        v.s = columnText(s, 2);
    } else {
        return why = "has an unknown type", std::nullopt;
    }
    return v;
}

// A row that cannot be read loses its key only: it is named in `lost` and left in the file.
template <class Map>
void loadRows(sqlite3* db, const fs::path& file, Map& values, std::vector<std::string>& lost) {
    // Expects `values` and `lost` to be empty, as checkContent leaves them. An SQLite error while
    // stepping still abandons the whole load; only rows with unusable contents are skipped one by
    // one.
    Statement rows(db, "SELECT key, type, value FROM kv", file);
    while (rows.step(file)) {
        sqlite3_stmt* s = rows.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            lost.push_back("a key that is not text");
            continue;
        }
        std::string key = columnText(s, 0);
        std::string why;
        // A key that lands in `lost` reads as unset. If the game later sets that same key, the
        // upsert overwrites the unreadable row.
        if (auto v = readValue(s, why))
            values[std::move(key)].value = std::move(*v);
        else
            lost.push_back("key \"" + key + "\" " + why);
    }
}

// Closes the connection unless release() handed it on. SQLite can return a handle even when
// opening fails, so that handle needs closing too; closing null does nothing.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// Checks integrity, layout and rows; an empty database (no tables) passes.
template <class Map>
void checkContent(sqlite3* db, const fs::path& file, Map& values, std::vector<std::string>& lost, bool& empty) {
    // A sound database gives the single row "ok"; otherwise the first row names a problem, and
    // that text goes into the message.
    const std::string check = queryText(db, "PRAGMA quick_check", file);
    if (check != "ok") throw BadFile{"it failed its integrity check: " + check};
    empty = queryInt(db, "SELECT count(*) FROM sqlite_master", file) == 0;
    // Emptied before any row is read, so the results of an earlier attempt cannot mix with this
    // one.
    values.clear();
    lost.clear();
    if (empty) return;
    checkLayout(db, file);
    loadRows(db, file, values, lost);
}

template <class Map>
bool readOnlyConnection(const fs::path& file, Map& values, std::vector<std::string>& lost, const std::string& name);

// Appends to the file name itself: "save.db" with "-wal" gives "save.db-wal". The / operator would
// make it a path below the file.
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

// A path as a file: URI's path, with what URIs give a meaning escaped.
std::string uriPath(const fs::path& file) {
    std::string out;
    for (const char c : fs::absolute(file).string()) {
        // '%' is escaped too, or a name containing "%41" would be decoded to "A" and open another
        // file. The cast keeps bytes of 0x80 and above, as in UTF-8 names, from turning negative
        // and passing as control characters.
        if (c == '?' || c == '#' || c == '%' || static_cast<unsigned char>(c) < 0x20) {
            // Room for '%', two hex digits and the closing zero: '?' becomes "%3F".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Looks at an existing file through a read-only connection first, so that a bad file, and the
// -wal beside it, are not changed (a writing connection would replay or reset the log on close).
// True when the content was read. Some valid files need writing to be read at all (a hot journal
// to roll back), and a machine fault may stop reading too: those give false, not a bad file.
template <class Map>
bool examineReadOnly(const fs::path& file, Map& values, std::vector<std::string>& lost) {
    // BadFile is not caught on this path, so damage ends the examination here and reaches open()
    // before any writing connection exists.
    if (readOnlyConnection(file, values, lost, file.string())) return true;
    // A folder where the lock file cannot be made (read-only) still lets a cleanly closed save
    // be read as it lies on disk; with a log beside it that would miss (or half-apply) its commits.
    for (const char* log : {"-wal", "-journal"}) {
        std::error_code ec;
        const fs::path p = withSuffix(file, log);
        // A regular log file of zero bytes holds no commits and is ignored. Anything else under
        // that name, a link or folder included, rules out reading the database without it.
        if (fs::exists(fs::symlink_status(p, ec)) && !(fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0))
            return false;
    }
    // With immutable=1 SQLite takes no locks and ignores any log, so this reads the database file
    // alone.
    return readOnlyConnection(file, values, lost, "file:" + uriPath(file) + "?immutable=1");
}

template <class Map>
bool readOnlyConnection(const fs::path& file, Map& values, std::vector<std::string>& lost, const std::string& name) {
    Connection c;
    // The URI flag makes SQLite honour the immutable parameter of the second attempt.
    int rc = sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    try {
        bool empty = false;
        checkContent(c.db, file, values, lost, empty);
        return true;
    } catch (const StoreError&) {
        // The fault may have struck halfway through the rows. Clearing keeps a caller that gets
        // false from holding part of a save.
        values.clear();
        lost.clear();
        return false;
    }
}

// Opens the store file for writing; creates the layout only in a database with no tables at all
// (nothing there to lose). What it reads replaces `values` only once all of it succeeded.
template <class Map>
sqlite3* openForWriting(const fs::path& file, Map& values, std::vector<std::string>& lost) {
    Connection c;
    // No result code here is final for the file's contents: SQLite opens lazily, so most damage
    // shows in checkContent below.
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite gives no handle at all only when it cannot allocate one, and then there is no
        // connection to ask for a message.
        if (!c.db) throw StoreError("Out of memory opening the saved state " + quoted(file));
        fail(c.db, rc, file, "opening it");
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    bool empty = false;
    // Filled apart from the caller's map, which may already hold the result of the read-only pass.
    // If this open fails, that earlier result must survive for the game to run on.
    Map read;
    std::vector<std::string> unreadable;
    checkContent(c.db, file, read, unreadable, empty);
    // Table and both markers are committed together, so an interrupted creation cannot leave a
    // table without its markers, which checkLayout would refuse.
    if (empty)
        execOrFail(c.db,
                   ("BEGIN IMMEDIATE; " + std::string(kCreateSchema) + "; PRAGMA application_id = " +
                    std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                    "; COMMIT")
                       .c_str(),
                   file, "creating it");

    // WAL + FULL: a committed frame survives a killed process and a power cut.
    const std::string mode = queryText(c.db, "PRAGMA journal_mode = WAL", file);
    if (mode != "wal")
        log().write("Saved state " + quoted(file) + ": write-ahead log unavailable, using journal mode " + mode);
    execOrFail(c.db, "PRAGMA synchronous = FULL", file, "setting it up");
    values = std::move(read);
    lost = std::move(unreadable);
    return c.release();
}

// Local time to the second. Two calls within one second give the same text, so moveAside adds a
// counter.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Counts links whose target is gone, and siblings without a main file, since either would get in
// the way of a database placed at `p`.
bool anyExists(const fs::path& p) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (const char* suffix : kSiblingSuffixes)
        if (fs::exists(fs::symlink_status(withSuffix(p, suffix), ec))) return true;
    return false;
}

// Renames without ever replacing an existing file; returns 0 or an errno value.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel tests and renames in one step, so a file appearing at `to` meanwhile gives EEXIST
    // rather than being overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File systems without the no-replace flag: checked just before, so only a race could clobber.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves a file's SQLite siblings after it; a stale -wal next to a fresh database would be
// replayed into it, so they must go too.
void moveSiblings(const fs::path& from, const fs::path& to) {
    // Runs after the main file has moved. Siblings that do not exist are normal and skipped; a
    // failure partway throws with the main file already at `to`, as the message says.
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = withSuffix(from, suffix);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(sibling, ec))) continue;
        if (int err = renameNoReplace(sibling, withSuffix(to, suffix)); err != 0)
            throw StoreError("The saved state file " + quoted(from) + " was moved to " + quoted(to) +
                             " but its companion " + quoted(sibling) + " could not be moved: " + std::strerror(err));
    }
}

// Removes what a failed first open created: empty files only, so nothing of value can go.
void removeEmptyLeftovers(const fs::path& file) {
    // Called by open() when nothing existed beforehand, so the files it finds come from that
    // attempt. Errors are ignored because the original fault is about to be rethrown.
    std::error_code ec;
    for (const fs::path& p : {file, withSuffix(file, "-wal"), withSuffix(file, "-shm"), withSuffix(file, "-journal")})
        if (fs::is_regular_file(fs::symlink_status(p, ec)) && fs::file_size(p, ec) == 0) fs::remove(p, ec);
}

constexpr size_t kLostKeysNamed = 10;

// Names at most kLostKeysNamed entries: with 12 lost it lists 10 and ends with "; and 2 more".
std::string lostKeysMessage(const fs::path& file, const std::vector<std::string>& lost) {
    std::string message = "The saved state file " + quoted(file) + " has " + std::to_string(lost.size()) +
                          (lost.size() == 1 ? " entry" : " entries") + " that cannot be read, left in the file unused:";
    for (size_t i = 0; i < lost.size() && i < kLostKeysNamed; ++i) message += (i ? "; " : " ") + lost[i];
    if (lost.size() > kLostKeysNamed) message += "; and " + std::to_string(lost.size() - kLostKeysNamed) + " more";
    return message;
}

}  // namespace

// Tries the timestamped name, then the same name with "-1", "-2" and so on. Callers must have
// closed their connections to the file first, as SQLite would go on using the renamed one.
fs::path Store::moveAside(const fs::path& file) {
    const fs::path base = withSuffix(file, std::string(kAsideInfix) + timestamp());
    fs::path aside = base;
    for (int n = 1;; ++n) {
        // Checks sibling names too, so the copy cannot end up beside a foreign -wal that SQLite
        // would take for its own.
        if (!anyExists(aside)) {
            int err = renameNoReplace(file, aside);
            if (err == 0) break;
            // EEXIST means another file took the name since the check; the loop goes on to the
            // next. Other errors would repeat for any name, so they end it.
            if (err != EEXIST)
                throw StoreError("The saved state file " + quoted(file) + " could not be moved to " + quoted(aside) +
                                 ": " + std::strerror(err) + "; it was left untouched");
        }
        aside = withSuffix(base, "-" + std::to_string(n));
    }
    moveSiblings(file, aside);
    return aside;
}

std::vector<fs::path> Store::asideCopies(const fs::path& file) {
    std::vector<fs::path> copies;
    const std::string prefix = file.filename().string() + kAsideInfix;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, not an error.
    for (const auto& e : fs::directory_iterator(file.has_parent_path() ? file.parent_path() : ".", ec)) {
        const std::string name = e.path().filename().string();
        // Siblings share the copy's prefix but cannot be restored by themselves.
        const bool sibling = std::any_of(std::begin(kSiblingSuffixes), std::end(kSiblingSuffixes),
                                         [&](const char* suffix) { return name.ends_with(suffix); });
        if (name.starts_with(prefix) && !sibling && e.is_regular_file(ec)) copies.push_back(e.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Returns how many keys can be read. Unreadable rows do not fail the copy and are left out of the
// count; a database without tables passes with 0.
size_t Store::inspect(const fs::path& copy) {
    Map values;
    std::vector<std::string> lost;
    Connection c;
    int rc = sqlite3_open_v2(copy.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        if (!c.db) throw StoreError("Out of memory opening " + quoted(copy));
        fail(c.db, rc, copy, "opening it");
    }
    sqlite3_extended_result_codes(c.db, 1);
    try {
        bool empty = false;
        checkContent(c.db, copy, values, lost, empty);
    } catch (const BadFile& bad) {
        throw StoreError("The copy " + quoted(copy) + " is damaged (" + bad.problem + ")");
    }
    return values.size();
}

fs::path Store::restore(const fs::path& file, const fs::path& copy) {
    // Comes first because it throws on a damaged copy, while the current save is still in place.
    inspect(copy);
    fs::path replaced;
    // Moves the current save away rather than deleting it. The path is returned so the caller can
    // name it; it is empty when nothing was replaced.
    if (anyExists(file)) replaced = moveAside(file);
    if (int err = renameNoReplace(copy, file); err != 0)
        throw StoreError("The copy " + quoted(copy) + " could not be moved to " + quoted(file) + ": " +
                         std::strerror(err) + (replaced.empty() ? "" : "; the save it was to replace is at " + quoted(replaced)));
    // The copy's log may hold commits not yet in its main file, so it has to follow before anyone
    // opens the result.
    moveSiblings(copy, file);
    return replaced;
}

std::unique_ptr<Store> Store::open(const fs::path& file, std::string* notice) {
    std::unique_ptr<Store> store(new Store());
    store->file_ = file;
    std::vector<std::string> messages, lost;
    // Reads what it can; a machine fault after a good read leaves the store offline, retrying at
    // each commit, while one before any read leaves nothing to play on and is thrown.
    auto openFile = [&] {
        std::error_code ec;
        // Recorded before SQLite can create anything, since it decides whether the cleanup below
        // may remove empty files.
        const bool existed = anyExists(file);
        // A false result is not an error yet; opening for writing may still succeed, for example
        // by rolling back a hot journal.
        const bool read = existed && examineReadOnly(file, store->values_, lost);
        try {
            store->attach(openForWriting(file, store->values_, lost));
        } catch (const StoreError& e) {
            // Without a successful read there are no values to play on. With one, values_ still
            // holds them, db_ stays null and commit() reattaches later.
            if (!read) {
                if (!existed) removeEmptyLeftovers(file);
                throw;
            }
            store->problem_ = e.what();
        }
    };
    try {
        openFile();
    } catch (const BadFile& bad) {
        std::error_code ec;
        // With no file there is nothing to move aside, so the fault lies in creating one.
        if (!fs::exists(fs::symlink_status(file, ec)))
            throw StoreError("Cannot create the saved state file " + quoted(file) + ": " + bad.problem);
        const fs::path aside = moveAside(file);
        std::string message = "The saved state file " + quoted(file) + " is damaged (" + bad.problem +
                              "); it was moved to " + quoted(aside) +
                              " (steelfall save restore lists such copies) and a fresh saved state was started";
        try {
            // The damaged file is out of the way, so this second pass normally creates a fresh
            // one. Failing again ends the attempt instead of moving files in a loop.
            openFile();
        } catch (const BadFile& again) {
            throw StoreError(message + ", but the fresh file could not be created either: " + again.problem);
        }
        messages.push_back(std::move(message));
    }
    if (!lost.empty()) messages.push_back(lostKeysMessage(file, lost));
    if (!store->problem_.empty())
        messages.push_back(store->problem_ + "; progress is kept while the game runs and saved once it can be");
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "\n") + m;
    // A caller that passes `notice` takes over the reporting: it gets the text, empty when all
    // went well, and nothing is logged here.
    if (notice)
        *notice = all;
    else if (!all.empty())
        log().write(all);
    return store;
}

// With file_ empty, commit() and replaceAll() skip SQLite and work on the map alone. `problem`
// stays set, since commit() clears it only for a store with a file.
std::unique_ptr<Store> Store::inMemory(std::string problem) {
    std::unique_ptr<Store> store(new Store());
    store->problem_ = std::move(problem);
    return store;
}

// Takes ownership of `db`, also on failure: detach() then closes it. The kv table must exist
// already, because preparing the upsert and the delete looks it up.
void Store::attach(sqlite3* db) {
    db_ = db;
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {{&begin_, "BEGIN IMMEDIATE"},
                      {&commit_, "COMMIT"},
                      {&rollback_, "ROLLBACK"},
                      {&upsert_, kUpsert},
                      {&deleteAll_, "DELETE FROM kv"}};
    for (auto& s : statements)
        if (int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr); rc != SQLITE_OK) {
            // Worded before detach(), which closes the connection the message comes from.
            const std::string why = machineFault(file_, rc, std::string("preparing it: ") + sqlite3_errmsg(db_));
            detach();
            throw StoreError(why);
        }
}

void Store::detach() {
    // Statements go first, because sqlite3_close refuses a connection that still has any. Null
    // pointers are harmless to both calls and everything is reset to null, so calling this twice
    // is fine.
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Does nothing when connected or without a file. The rows read from the file are dropped: the
// values in memory are newer and must not be overwritten.
void Store::reattach() {
    if (db_ || file_.empty()) return;
    Map unused;
    std::vector<std::string> lost;
    try {
        attach(openForWriting(file_, unused, lost));
    } catch (const BadFile& bad) {
        // Turned into StoreError so that commit() handles it like any other fault and keeps the
        // pending writes. The file is not moved aside in the middle of a game.
        throw StoreError("The saved state file " + quoted(file_) + " cannot be used now (" + bad.problem + ")");
    }
}

Store::~Store() {
    // A last try for pending writes, made while the statements still exist. Store faults come back
    // as false rather than as an exception, which must not leave a destructor.
    commit();
    if (hasPending())
        log().write("Saved state: " + std::to_string(dirty_.size()) + " changed keys could not be saved on close: " +
                    problem_);
    detach();
}

const StoreValue* Store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

// A missing key and a key of another type both give 0; a stored float is not converted. typeOf
// tells these cases apart.
int32_t Store::getInt(std::string_view key) const {
    const StoreValue* v = find(key);
    return v && v->type == StoreType::Int ? v->i : 0;
}

float Store::getFloat(std::string_view key) const {
    const StoreValue* v = find(key);
    return v && v->type == StoreType::Float ? v->f : 0.0f;
}

std::string Store::getString(std::string_view key) const {
    const StoreValue* v = find(key);
    return v && v->type == StoreType::String ? v->s : std::string();
}

std::optional<StoreType> Store::typeOf(std::string_view key) const {
    const StoreValue* v = find(key);
    return v ? std::optional(v->type) : std::nullopt;
}

// Marks the key as pending before the caller fills in the value. The flag keeps a key from being
// queued twice: setting it to 5 and then 7 before a commit leaves one queue entry, and 7 is
// written.
StoreValue& Store::slotForWrite(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
    if (!it->second.dirty) {
        it->second.dirty = true;
        // Stores the address of the map's element, so Map must keep elements in place as it grows,
        // and none may be erased while queued.
        dirty_.push_back(&*it);
    }
    return it->second.value;
}

// Like the other setters, resets the fields of the types not in use, so a key that changes type
// carries nothing over.
void Store::setInt(std::string_view key, int32_t v) {
    StoreValue& slot = slotForWrite(key);
    slot.type = StoreType::Int;
    slot.i = v;
    slot.f = 0;
    slot.s.clear();
}

void Store::setFloat(std::string_view key, float v) {
    StoreValue& slot = slotForWrite(key);
    slot.type = StoreType::Float;
    slot.i = 0;
    slot.f = v;
    slot.s.clear();
}

void Store::setString(std::string_view key, std::string_view v) {
    StoreValue& slot = slotForWrite(key);
    slot.type = StoreType::String;
    slot.i = 0;
    slot.f = 0;
    slot.s.assign(v);
}

std::vector<StoreEntry> Store::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_) out.push_back({key, slot.value});
    // Sorted by key so that the result does not depend on the map's own order.
    std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

void Store::runStep(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // Reset before the result is judged, so the statement can be used again on the failure path
    // too. Its bindings stay until the next bind.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) failTransaction(rc);
}

void Store::failTransaction(int rc) {
    // Built before the rollback, which would replace the connection's error message with its own.
    std::string message = machineFault(file_, rc, std::string("writing it: ") + sqlite3_errmsg(db_));
    // Autocommit is off while a transaction is open. It is on when BEGIN itself failed or SQLite
    // has already rolled back, and a ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    throw StoreError(message);
}

void Store::bindValue(const StoreValue& value) {
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.type));
    switch (value.type) {
        case StoreType::Int: sqlite3_bind_int(upsert_, 3, value.i); break;
        case StoreType::Float:
            // readValue turns NULL under the Float type back into NaN. Other floats widen to
            // double exactly, so the cast on reading restores the same value.
            if (std::isnan(value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, value.f);
            break;
        case StoreType::String:
            // SQLITE_STATIC means SQLite keeps the pointer without copying, so the string must
            // stay unchanged until the step. writeRow steps right after binding.
            sqlite3_bind_text64(upsert_, 3, value.s.data(), value.s.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
    }
}

void Store::writeRow(std::string_view key, const StoreValue& value) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    bindValue(value);
    runStep(upsert_);
}

// Writes the queued keys all or none. Returns false when they could not be saved, true when they
// were or when nothing was pending.
bool Store::commit() {
    if (dirty_.empty()) return true;
    if (!file_.empty()) {
        try {
            reattach();
            runStep(begin_);
            // Reads each value through its node now, so a retry after failed commits writes the
            // latest value, not the one that first failed.
            for (const auto* node : dirty_) writeRow(node->first, node->second.value);
            runStep(commit_);
        } catch (const StoreError& e) {
            // Told once per distinct fault; the writes stay pending and the next frame tries again.
            if (problem_ != e.what()) log().write(std::string(e.what()) + "; progress is kept and saved once it can be");
            problem_ = e.what();
            return false;
        }
        if (!problem_.empty()) log().write("Saved state " + quoted(file_) + " is being saved again");
        problem_.clear();
    }
    // Cleared after COMMIT has succeeded; clearing earlier would lose the changes if a later row
    // or the commit itself failed.
    for (auto* node : dirty_) node->second.dirty = false;
    dirty_.clear();
    return true;
}

// Unlike commit(), lets StoreError reach the caller. On any failure the map and the pending queue
// are as before, because they change after the transaction is through.
void Store::replaceAll(const std::vector<StoreEntry>& entries) {
    // Built before the file is touched, so a duplicate key is refused with nothing deleted.
    Map fresh;
    fresh.reserve(entries.size());
    for (const StoreEntry& e : entries)
        if (!fresh.emplace(e.key, Slot{e.value, false}).second)
            throw StoreError("Cannot replace the saved state: key \"" + e.key + "\" appears twice");
    if (!file_.empty()) {
        reattach();
        runStep(begin_);
        // Shares a transaction with the inserts, so a failure between them brings the old rows
        // back.
        runStep(deleteAll_);
        for (const StoreEntry& e : entries) writeRow(e.key, e.value);
        runStep(commit_);
    }
    // The queue points into the map replaced on the next line, and its changes are superseded by
    // the new contents.
    dirty_.clear();
    values_ = std::move(fresh);
}

}  // namespace sf
