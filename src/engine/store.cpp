#include "engine/store.h"

#include <fcntl.h>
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

const char* storeTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    return "?";
}

std::optional<StoreType> storeTypeFromName(std::string_view name) {
    if (name == "int") return StoreType::Int;
    if (name == "float") return StoreType::Float;
    if (name == "string") return StoreType::String;
    return std::nullopt;
}

namespace {

// Marks the file as ours so a database of another program is recognised as "not a save".
constexpr int kApplicationId = 0x53464C31;  // "SFL1"
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr int kBusyTimeoutMs = 2000;
const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string quoted(const fs::path& p) {
    std::string s(1, '"');  // built up rather than with operator+, which trips a GCC 12 false warning
    s += p.string();
    s += '"';
    return s;
}

// Thrown while checking a file that is unusable and must be moved aside. Situations to leave
// alone (a file another program holds) throw StoreError instead.
struct BadFile {
    std::string problem;
    int code = 0;  // SQLite's result code, when SQLite reported it
};

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// An error from SQLite while looking at an existing file: busy means another program holds it,
// which is no reason to call it corrupt; anything else makes the file unusable.
[[noreturn]] void fail(sqlite3* db, int rc, const fs::path& file, const char* doing) {
    std::string message = std::string(doing) + ": " + sqlite3_errmsg(db);
    if (int err = sqlite3_system_errno(db); err != 0 && (rc & 0xff) == SQLITE_CANTOPEN)
        message += std::string(" (") + std::strerror(err) + ")";
    if (isBusy(rc))
        throw StoreError("The saved state file " + quoted(file) + " is in use by another program (" + message +
                         "); close it and try again");
    throw BadFile{message, rc};
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql, const fs::path& file) : db_(db) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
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
        fail(db_, rc, file, "reading it");
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The first column of the first row of a one-row query.
std::string queryText(sqlite3* db, const char* sql, const fs::path& file) {
    Statement s(db, sql, file);
    return s.step(file) ? columnText(s.get(), 0) : std::string();
}

int64_t queryInt(sqlite3* db, const char* sql, const fs::path& file) {
    Statement s(db, sql, file);
    return s.step(file) ? sqlite3_column_int64(s.get(), 0) : 0;
}

void execOrFail(sqlite3* db, const char* sql, const fs::path& file, const char* doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, file, doing);
}

void checkLayout(sqlite3* db, const fs::path& file) {
    if (queryInt(db, "PRAGMA application_id", file) != kApplicationId ||
        queryInt(db, "PRAGMA user_version", file) != kSchemaVersion)
        throw BadFile{"it is not a Steelfall saved state (unknown database layout)"};
    Statement columns(db, "PRAGMA table_info(kv)", file);
    const char* expected[] = {"key", "type", "value"};
    size_t count = 0;
    while (columns.step(file)) {
        if (count >= 3 || columnText(columns.get(), 1) != expected[count] ||
            (count == 0) != (sqlite3_column_int(columns.get(), 5) == 1))
            throw BadFile{"its table of keys has an unknown layout"};
        ++count;
    }
    if (count != 3) throw BadFile{"its table of keys is missing or has an unknown layout"};
}

template <class Map>
void loadRows(sqlite3* db, const fs::path& file, Map& values) {
    Statement rows(db, "SELECT key, type, value FROM kv", file);
    while (rows.step(file)) {
        sqlite3_stmt* s = rows.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) throw BadFile{"a key is not text"};
        std::string key = columnText(s, 0);
        const int64_t type = sqlite3_column_int64(s, 1);
        const int valueType = sqlite3_column_type(s, 2);
        StoreValue v;
        auto bad = [&](const char* what) { return BadFile{"key \"" + key + "\" " + what}; };
        if (type == static_cast<int>(StoreType::Int)) {
            const int64_t n = sqlite3_column_int64(s, 2);
            if (valueType != SQLITE_INTEGER || n < std::numeric_limits<int32_t>::min() ||
                n > std::numeric_limits<int32_t>::max())
                throw bad("holds no 32-bit integer");
            v.type = StoreType::Int;
            v.i = static_cast<int32_t>(n);
        } else if (type == static_cast<int>(StoreType::Float)) {
            // SQLite keeps NaN as NULL; we write NaN that way on purpose.
            if (valueType == SQLITE_NULL) {
                v.f = std::numeric_limits<float>::quiet_NaN();
            } else if (valueType == SQLITE_FLOAT) {
                v.f = static_cast<float>(sqlite3_column_double(s, 2));
            } else {
                throw bad("holds no float");
            }
            v.type = StoreType::Float;
        } else if (type == static_cast<int>(StoreType::String)) {
            if (valueType != SQLITE_TEXT) throw bad("holds no text");
            v.type = StoreType::String;
            v.s = columnText(s, 2);
        } else {
            throw bad("has an unknown type");
        }
        values[std::move(key)].value = std::move(v);
    }
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// Checks integrity, layout and rows; an empty database (no tables) passes.
template <class Map>
void checkContent(sqlite3* db, const fs::path& file, Map& values, bool& empty) {
    const std::string check = queryText(db, "PRAGMA quick_check", file);
    if (check != "ok") throw BadFile{"it failed its integrity check: " + check};
    empty = queryInt(db, "SELECT count(*) FROM sqlite_master", file) == 0;
    values.clear();
    if (empty) return;
    checkLayout(db, file);
    loadRows(db, file, values);
}

// Looks at an existing file through a read-only connection first, so that a bad file, and the
// -wal beside it, are not changed (a writing connection would replay or reset the log on close).
// Some valid files need writing to be read at all (a hot journal to roll back): those are left
// to the checks of the writing connection.
template <class Map>
void examineReadOnly(const fs::path& file, Map& values) {
    Connection c;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return;
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    try {
        bool empty = false;
        checkContent(c.db, file, values, empty);
    } catch (const BadFile& bad) {
        const int code = bad.code & 0xff;
        if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN) return;
        throw;
    }
}

// Opens the store file for writing once it is known to be good; creates the layout only in a
// database with no tables at all (nothing there to lose).
template <class Map>
sqlite3* openChecked(const fs::path& file, Map& values) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) examineReadOnly(file, values);

    Connection c;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (!c.db) throw StoreError("Out of memory opening the saved state " + quoted(file));
        fail(c.db, rc, file, "opening it");
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    bool empty = false;
    checkContent(c.db, file, values, empty);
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
    return c.release();
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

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
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File systems without the no-replace flag: checked just before, so only a race could clobber.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves the bad file and its SQLite siblings to one free `.corrupt-<time>[-N]` name.
fs::path moveAside(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + timestamp());
    fs::path aside = base;
    for (int n = 1;; ++n) {
        if (!anyExists(aside)) {
            int err = renameNoReplace(file, aside);
            if (err == 0) break;
            if (err != EEXIST)
                throw StoreError("The saved state file " + quoted(file) + " is unusable and could not be moved to " +
                                 quoted(aside) + ": " + std::strerror(err) + "; it was left untouched");
        }
        aside = withSuffix(base, "-" + std::to_string(n));
    }
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = withSuffix(file, suffix);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(sibling, ec))) continue;
        // A stale -wal next to a fresh database would be replayed into it: it must go too.
        if (int err = renameNoReplace(sibling, withSuffix(aside, suffix)); err != 0)
            throw StoreError("The saved state file " + quoted(file) + " was moved to " + quoted(aside) +
                             " but its companion " + quoted(sibling) + " could not be moved: " +
                             std::strerror(err));
    }
    return aside;
}

}  // namespace

std::unique_ptr<Store> Store::open(const fs::path& file, std::string* notice) {
    std::unique_ptr<Store> store(new Store());
    store->file_ = file;
    try {
        store->db_ = openChecked(file, store->values_);
    } catch (const BadFile& bad) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file, ec)))
            throw StoreError("Cannot create the saved state file " + quoted(file) + ": " + bad.problem);
        const fs::path aside = moveAside(file);
        const std::string message = "The saved state file " + quoted(file) + " could not be used (" + bad.problem +
                                    "); it was moved to " + quoted(aside) + " and a fresh saved state was started";
        try {
            store->db_ = openChecked(file, store->values_);
        } catch (const BadFile& again) {
            throw StoreError(message + ", but the fresh file could not be created either: " + again.problem);
        }
        if (notice)
            *notice = message;
        else
            log().write(message);
    }
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {{&store->begin_, "BEGIN IMMEDIATE"},
                      {&store->commit_, "COMMIT"},
                      {&store->rollback_, "ROLLBACK"},
                      {&store->upsert_, kUpsert},
                      {&store->deleteAll_, "DELETE FROM kv"}};
    for (auto& s : statements)
        if (sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
            throw StoreError("Cannot prepare the saved state " + quoted(file) + ": " + sqlite3_errmsg(store->db_));
    return store;
}

std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store()); }

Store::~Store() {
    try {
        commit();
    } catch (const std::exception& e) {
        log().write(std::string("Saved state lost on close: ") + e.what());
    }
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, deleteAll_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

const StoreValue* Store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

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

StoreValue& Store::slotForWrite(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
    return it->second.value;
}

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
    std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

void Store::runStep(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) failTransaction(sqlite3_errmsg(db_));
}

void Store::failTransaction(const char* what) {
    std::string message = "Could not write the saved state " + quoted(file_) + ": " + what;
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
            if (std::isnan(value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, value.f);
            break;
        case StoreType::String:
            sqlite3_bind_text64(upsert_, 3, value.s.data(), value.s.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
    }
}

void Store::writeRow(std::string_view key, const StoreValue& value) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    bindValue(value);
    runStep(upsert_);
}

void Store::commit() {
    if (dirty_.empty()) return;
    if (db_) {
        runStep(begin_);
        for (const auto* node : dirty_) writeRow(node->first, node->second.value);
        runStep(commit_);
    }
    for (auto* node : dirty_) node->second.dirty = false;
    dirty_.clear();
}

void Store::replaceAll(const std::vector<StoreEntry>& entries) {
    Map fresh;
    fresh.reserve(entries.size());
    for (const StoreEntry& e : entries)
        if (!fresh.emplace(e.key, Slot{e.value, false}).second)
            throw StoreError("Cannot replace the saved state: key \"" + e.key + "\" appears twice");
    if (db_) {
        runStep(begin_);
        runStep(deleteAll_);
        for (const StoreEntry& e : entries) writeRow(e.key, e.value);
        runStep(commit_);
    }
    dirty_.clear();
    values_ = std::move(fresh);
}

}  // namespace sf
