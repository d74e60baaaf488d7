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
    // Opens or creates the store file. A file that can't be opened or is corrupt (not a database,
    // failed integrity check, another layout) is never overwritten: it is renamed to
    // `<file>.corrupt-<YYYYMMDD-HHMMSS>[-N]` with its -wal/-shm/-journal siblings and a fresh
    // store is started; `notice` (or the log, when null) gets a message naming both paths.
    // Throws StoreError when no usable store can be had (fresh one not creatable, file in use).
    static std::unique_ptr<Store> open(const std::filesystem::path& file, std::string* notice = nullptr);
    // A store with no file (tests, tools): same semantics, commit() writes nowhere.
    static std::unique_ptr<Store> inMemory();

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Commits what is pending; a failure is logged (a destructor can't report it otherwise).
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
    // Throws StoreError when the disk refuses; the writes then stay pending for the next try.
    void commit();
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
    [[noreturn]] void failTransaction(const char* what);

    Map values_;
    std::vector<Map::value_type*> dirty_;  // map nodes are stable, so pointers stay valid
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace sf
