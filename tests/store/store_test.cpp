/*
 * Checks the key-value store through its public calls, and its file through raw SQLite and plain
 * file access. The semantics tests run in memory and on disk, and reopen between writing and
 * reading so that values have to pass through the file. The bad-file tests build a damaged save
 * first, then open it and look at the folder, the notice and the values that remain. Tests let go
 * of a store before its file is opened again, cut or overwritten.
 */
#include "engine/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::HasSubstr;

// The same semantics must hold in memory and through a real file that is closed and reopened.
class StoreSemantics : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { store = onDisk() ? Store::open(dir / kStoreFileName) : Store::inMemory(); }
    bool onDisk() const { return GetParam(); }
    // Drops the store and opens its file again, as a new run of the game would.
    void reopen() {
        // The memory store has no file to come back from, so it is kept and the checks after this
        // call read the same object.
        if (!onDisk()) return;
        store->commit();
        store.reset();
        store = Store::open(dir / kStoreFileName);
    }

    TempFolder dir;
    std::unique_ptr<Store> store;
};

TEST_P(StoreSemantics, AbsentKeysReadAsDefaults) {
    EXPECT_EQ(store->getInt("totalGolds"), 0);
    EXPECT_EQ(store->getFloat("Sensitivity"), 0.0f);
    EXPECT_EQ(store->getString("PlayerName"), "");
    EXPECT_EQ(store->typeOf("totalGolds"), std::nullopt);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_FALSE(store->hasPending());
}

TEST_P(StoreSemantics, KeyHasOneTypeOthersReadAsAbsent) {
    store->setInt("Key", 200);
    store->setInt("key", 7);  // keys are case-sensitive
    reopen();
    EXPECT_EQ(store->getInt("Key"), 200);
    EXPECT_EQ(store->getInt("key"), 7);
    EXPECT_EQ(store->getFloat("Key"), 0.0f);
    EXPECT_EQ(store->getString("Key"), "");
    EXPECT_EQ(store->typeOf("Key"), StoreType::Int);

    // A write of another type replaces type and value.
    store->setString("Key", "hello");
    EXPECT_EQ(store->getInt("Key"), 0);
    EXPECT_EQ(store->getString("Key"), "hello");
    reopen();
    EXPECT_EQ(store->typeOf("Key"), StoreType::String);
    EXPECT_EQ(store->getString("Key"), "hello");
    EXPECT_EQ(store->getInt("Key"), 0);

    store->setFloat("Key", 2.5f);
    reopen();
    EXPECT_EQ(store->getFloat("Key"), 2.5f);
    EXPECT_EQ(store->getString("Key"), "");
    // Fields that the type does not use read as zero or empty: the old 200 and hello are gone. Key
    // comes before key because upper-case K sorts below lower-case k in byte order.
    EXPECT_EQ(store->entries(), (std::vector<StoreEntry>{{"Key", {StoreType::Float, 0, 2.5f, ""}},
                                                         {"key", {StoreType::Int, 7, 0, ""}}}));
}

TEST_P(StoreSemantics, EntriesAreSortedAndCommitClearsPending) {
    store->setInt("b", 1);
    store->setString("a", "x");
    store->setInt("c", 3);
    store->setInt("b", 2);  // a second write in a frame is still one pending key
    EXPECT_TRUE(store->hasPending());
    store->commit();
    EXPECT_FALSE(store->hasPending());
    reopen();
    std::vector<std::string> keys;
    for (const auto& e : store->entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(store->getInt("b"), 2);
}

TEST_P(StoreSemantics, ReplaceAllSwapsContentAndDropsPending) {
    store->setInt("old", 1);
    store->commit();
    store->setInt("pending", 5);
    // The key named pending was set but not committed, so it must vanish along with old and not be
    // saved by the commit in reopen().
    store->replaceAll({{"new", {StoreType::String, 0, 0, "n"}}, {"n2", {StoreType::Int, -4, 0, ""}}});
    EXPECT_FALSE(store->hasPending());
    reopen();
    EXPECT_EQ(store->typeOf("old"), std::nullopt);
    EXPECT_EQ(store->typeOf("pending"), std::nullopt);
    EXPECT_EQ(store->getString("new"), "n");
    EXPECT_EQ(store->getInt("n2"), -4);

    // Duplicate keys are refused and nothing changes.
    EXPECT_THROW(store->replaceAll({{"x", {}}, {"x", {}}}), StoreError);
    // Goes back to the file, since the refused call must leave both memory and disk with the two
    // keys new and n2.
    reopen();
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_EQ(store->typeOf("x"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, StoreSemantics, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(StoreFile, ValuesSurviveExactly) {
    TempFolder dir;
    // Used as key and as value: pasted unescaped into SQL text, it would end the string early and
    // run the rest as a statement.
    const std::string nasty = "it's \"quoted\"'); DROP TABLE kv; --";
    // The length is given because a plain literal would stop at the embedded NUL. It counts bytes:
    // a, NUL, b, newline, Z, o and the two UTF-8 bytes of the last letter make 8.
    const std::string withNul("a\0b\nZo\xc3\xab", 8);
    {
        auto store = Store::open(dir / kStoreFileName);
        store->setInt("min", std::numeric_limits<int32_t>::min());
        store->setInt("max", std::numeric_limits<int32_t>::max());
        store->setFloat("tenth", 0.1f);
        store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->setFloat("negzero", -0.0f);
        store->setFloat("inf", -std::numeric_limits<float>::infinity());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setString(nasty, nasty);
        store->setString("nul", withNul);
        store->setString("empty", "");
        // The destructor commits.
    }
    auto store = Store::open(dir / kStoreFileName);
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->getFloat("tenth"), 0.1f);
    EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // -0.0f compares equal to 0.0f, so only the sign bit shows whether it was kept.
    EXPECT_TRUE(std::signbit(store->getFloat("negzero")));
    EXPECT_EQ(store->getFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    // SQLite turns a NaN bound as a double into NULL, so the type is checked too: the key must
    // still count as a float.
    EXPECT_EQ(store->typeOf("nan"), StoreType::Float);
    EXPECT_EQ(store->getString(nasty), nasty);
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->typeOf("empty"), StoreType::String);
    EXPECT_EQ(store->entries().size(), 10u);
}

// A child process plays one frame that commits and one that doesn't, then dies without
// running any destructor: the committed frame is on disk, the other is gone.
TEST(StoreFile, CommittedFrameSurvivesAKilledProcessUncommittedIsLost) {
    TempFolder dir;
    const fs::path file = dir / kStoreFileName;
    // Forked before any store is open here, because a SQLite connection must not be carried into a
    // child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = Store::open(file);
        store->setInt("totalGolds", 500);
        store->setString("PlayerName", "Ana");
        store->commit();
        store->setInt("totalGolds", 900);
        store->setInt("uncommitted", 1);
        // A normal return would destroy the store, whose destructor would commit the 900.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("totalGolds"), 500);
    EXPECT_EQ(store->getString("PlayerName"), "Ana");
    EXPECT_EQ(store->typeOf("uncommitted"), std::nullopt);
}

// --- Files that must be moved aside, never overwritten ---

void makeStoreWithKeys(const fs::path& file, int count) {
    // Returning destroys the store, which commits the keys and closes the file, so callers can cut
    // or edit it at once.
    auto store = Store::open(file);
    for (int i = 0; i < count; ++i) store->setString("key" + std::to_string(i), std::string(100, 'x'));
}

// Changes the file behind the store's back, to make tables and rows for the store to reject. A
// failed ASSERT leaves only this function, so the caller carries on.
void rawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One kind of damaged save: how to make it at a path, and what the notice must say about it.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* problem;  // part of the message saying what was wrong
};

// Garbage and ZeroFilled have no SQLite header at all, Truncated keeps its header but loses data,
// and ForeignDatabase is a sound database with another table.
const BadFileCase kBadFiles[] = {
    {"Garbage",
     [](const fs::path& f) {
         // 23 characters 200 times give 4600 bytes, well past SQLite's 100-byte header, so it is
         // the content that gets refused and not a short file.
         std::string text;
         for (int i = 0; i < 200; ++i) text += "this is not a database ";
         writeFile(f, text);
         writeFile(fs::path(f.string() + "-wal"), "stale log");
     },
     "not a database"},
    {"ZeroFilled", [](const fs::path& f) { writeFile(f, std::string(8192, '\0')); }, "not a database"},
    {"Truncated",
     [](const fs::path& f) {
         // 400 values of 100 characters take at least 40000 bytes, so cutting the file in half
         // leaves its header but drops stored data.
         makeStoreWithKeys(f, 400);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     ""},
    {"ForeignDatabase", [](const fs::path& f) { rawExec(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "not a Steelfall saved state"},
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class StoreBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(StoreBadFile, IsMovedAsideAndAFreshStoreStarts) {
    TempFolder dir;
    const fs::path file = dir / kStoreFileName;
    GetParam().make(file);
    // Read before the open, which moves the file away and puts a new one at this path.
    const std::string original = readFile(file);
    const bool hadWal = fs::exists(file.string() + "-wal");

    std::string notice;
    auto store = Store::open(file, &notice);

    // Exactly one aside file (its SQLite companions beside it), holding the original bytes.
    std::vector<fs::path> aside;
    std::string listing;
    // regex_match must cover the whole name, so a companion such as
    // save.db.corrupt-20240101-000000-wal is not counted as a second copy.
    const std::regex asideName(R"(save\.db\.corrupt-[0-9]{8}-[0-9]{6})");
    for (const auto& e : fs::directory_iterator(dir.path())) {
        listing += e.path().filename().string() + " ";
        if (std::regex_match(e.path().filename().string(), asideName)) aside.push_back(e.path());
    }
    ASSERT_EQ(aside.size(), 1u) << listing;
    EXPECT_EQ(readFile(aside[0]), original);
    if (hadWal) {
        EXPECT_EQ(readFile(aside[0].string() + "-wal"), "stale log");
    }
    EXPECT_THAT(notice, HasSubstr(file.string()));
    EXPECT_THAT(notice, HasSubstr(aside[0].string()));
    EXPECT_THAT(notice, HasSubstr(GetParam().problem));

    // The fresh store is empty and works across a reopen.
    EXPECT_TRUE(store->entries().empty());
    store->setInt("totalGolds", 42);
    store.reset();
    notice.clear();
    store = Store::open(file, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->getInt("totalGolds"), 42);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return info.param.name; });

// The time in an aside name goes down to the second, and both starts can fall in the same one, so
// the second copy needs a name that is still free.
TEST(StoreFile, RepeatedCorruptionNeverOverwritesAnEarlierAsideFile) {
    TempFolder dir;
    const fs::path file = dir / kStoreFileName;
    log().setEcho(false);
    log().clear();
    for (const char* content : {"first bad file, long enough to be read as a header........................",
                                "second bad file, long enough to be read as a header......................."}) {
        writeFile(file, content);
        // The returned store is a temporary, destroyed at the end of the statement, so its fresh
        // save is closed before the next round overwrites it.
        Store::open(file);  // no notice pointer: the message goes to the log
    }
    log().setEcho(true);
    std::set<std::string> contents;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("save.db.corrupt-")) contents.insert(readFile(e.path()));
    EXPECT_EQ(contents.size(), 2u);
    ASSERT_EQ(log().lines().size(), 2u);
    EXPECT_THAT(log().lines()[0], HasSubstr(file.string()));
}

// One unreadable row loses that key, not the profile: the rest loads, the row stays in the file.
TEST(StoreFile, AnUnreadableRowLosesOnlyItsKey) {
    // A row of type 0 must hold an int and one of type 1 a float. 5000000000 fits SQLite's 64-bit
    // integer but is above the 32-bit limit of 2147483647.
    const struct {
        const char* sql;
        const char* problem;
    } cases[] = {
        {"UPDATE kv SET type = 7 WHERE key = 'key1'", "key \"key1\" has an unknown type"},
        {"INSERT INTO kv VALUES('big', 0, 5000000000)", "key \"big\" holds no 32-bit integer"},
        {"INSERT INTO kv VALUES('word', 1, 'text')", "key \"word\" holds no float"},
        {"INSERT INTO kv VALUES(x'00ff', 2, 'text')", "a key that is not text"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const fs::path file = dir / kStoreFileName;
        // Makes key0, key1 and key2. The statements change key1 or add a row, so key0 and key2
        // must load in every case.
        makeStoreWithKeys(file, 3);
        rawExec(file, c.sql);
        std::string notice;
        auto store = Store::open(file, &notice);
        EXPECT_THAT(notice, HasSubstr(c.problem)) << c.sql;
        EXPECT_THAT(notice, HasSubstr(file.string()));
        EXPECT_EQ(store->getString("key0"), std::string(100, 'x')) << c.sql;
        EXPECT_EQ(store->getString("key2"), std::string(100, 'x')) << c.sql;
        EXPECT_TRUE(Store::asideCopies(file).empty()) << c.sql;
    }
}

TEST(StoreFile, UncreatableFileThrowsANamedError) {
    TempFolder dir;
    writeFile(dir / "not-a-folder", "x");
    // The parent of this path is a plain file, so nothing can be created below it, not even by
    // root.
    const fs::path file = dir / "not-a-folder" / kStoreFileName;
    try {
        Store::open(file);
        FAIL() << "expected StoreError";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    EXPECT_EQ(readFile(dir / "not-a-folder"), "x");
}

}  // namespace
}  // namespace sf
