#pragma once
// The saved-state store: a persistent map from case-sensitive text keys to 32-bit ints, 32-bit
// floats or strings, on SQLite. Reads come from memory; writes go to memory at once and reach
// the disk in one transaction per commit(), which the engine calls at the end of each frame in
// which something was written (and on quit), so a crash loses at most that frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sf {

// The store's file name inside the data folder.
inline constexpr const char* kStoreFileName = "save.db";
// What a moved-aside copy's name adds to the store's, before its time.
inline constexpr const char* kAsideInfix = ".corrupt-";

enum class StoreType { Int, Float, String };

// "int", "float" or "string": the names the save tools print and read.
const char* storeTypeName(StoreType type);
// The type for one of those names; nullopt for anything else.
std::optional<StoreType> storeTypeFromName(std::string_view name);

// One value; only the field of its type is meaningful, the others stay at their defaults.
struct StoreValue {
    StoreType type = StoreType::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
    bool operator==(const StoreValue&) const = default;
};

struct StoreEntry {
    std::string key;
    StoreValue value;
    bool operator==(const StoreEntry&) const = default;
};

class StoreError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class Store {
public:
    // Opens or creates the store file. Only a damaged file (not a database, failed integrity
    // check, another layout) is moved aside, to `<file>.corrupt-<YYYYMMDD-HHMMSS>[-N]` with its
    // -wal/-shm/-journal siblings, never over an earlier copy, and a fresh store is started. A row
    // that cannot be read loses that key only. A fault of the machine (full disk, read-only
    // folder, I/O error, a folder in place of a file) leaves the file untouched: after a good read
    // the store is offline (problem() says why) and each commit tries again. `notice` (or the
    // log, when null) gets every such message, naming the paths and what to do.
    // Throws StoreError when nothing could be read or created (the file is then left as it was).
    static std::unique_ptr<Store> open(const std::filesystem::path& file, std::string* notice = nullptr);
    // A store with no file (tests, tools, a save that cannot be read): same semantics, commit()
    // writes nowhere; `problem` is what problem() reports for its whole life.
    static std::unique_ptr<Store> inMemory(std::string problem = {});

    // Moves a store file and its siblings to a free `.corrupt-` name beside it; returns that name.
    static std::filesystem::path moveAside(const std::filesystem::path& file);
    // The moved-aside copies of `file`, oldest first.
    static std::vector<std::filesystem::path> asideCopies(const std::filesystem::path& file);
    // The number of keys a copy holds; throws StoreError when it is damaged or unreadable.
    static size_t inspect(const std::filesystem::path& copy);
    // Puts a moved-aside copy back as `file`, after moving the current file aside (returned; empty
    // when there was none). Throws StoreError, changing nothing, when the copy is damaged.
    static std::filesystem::path restore(const std::filesystem::path& file, const std::filesystem::path& copy);

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Commits what is pending; what still cannot be written is logged.
    ~Store();

    // Absent keys, and keys of another type, read as 0, 0.0f and "".
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // A write with another type than the key has replaces its type and value.
    void setInt(std::string_view key, int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);

    // The key's type; nullopt when it was never written.
    std::optional<StoreType> typeOf(std::string_view key) const;
    // Every key and value, sorted by key (byte order).
    std::vector<StoreEntry> entries() const;

    // True when writes have been made since the last commit.
    bool hasPending() const { return !dirty_.empty(); }
    // Writes the pending keys in one transaction; does nothing (no SQL) when nothing is pending.
    // Never throws: when the disk refuses, false, problem() says why and the writes stay pending
    // for the next try.
    bool commit();
    // Why the saved state is not being written; empty while all is well.
    const std::string& problem() const { return problem_; }
    // Replaces the whole content in one transaction and commits at once (import). Pending writes
    // are dropped. Throws StoreError on duplicate keys or a failed write, leaving the store as it was.
    void replaceAll(const std::vector<StoreEntry>& entries);

    // The store's file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

private:
    struct Slot {
        StoreValue value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    Store() = default;
    const StoreValue* find(std::string_view key) const;
    StoreValue& slotForWrite(std::string_view key);
    void bindValue(const StoreValue& value);
    void writeRow(std::string_view key, const StoreValue& value);
    void runStep(sqlite3_stmt* statement);
    [[noreturn]] void failTransaction(int rc);
    // Takes a writing connection and prepares its statements; throws StoreError (connection closed).
    void attach(sqlite3* db);
    void detach();
    // Opens the writing connection again after a machine fault; throws StoreError while it can't.
    void reattach();

    Map values_;
    std::vector<Map::value_type*> dirty_;  // map nodes are stable, so pointers stay valid
    std::filesystem::path file_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace sf
