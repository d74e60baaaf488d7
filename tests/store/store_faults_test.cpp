// Faults of the machine, not of the file: the save stays where it is, untouched, and the
// player's progress waits in memory until the disk takes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/log.h"
#include "engine/store.h"
#include "support/faulty_disk.h"
#include "support/temp_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::FaultyDisk;
using test::readFile;
using test::TempFolder;
using ::testing::HasSubstr;

// Gives a test a closed save on disk with two keys, totalGolds 5000 and PlayerName Ana; the test
// body then breaks something or moves the file and opens the save again.
class StoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        log().setEcho(false);
        // The store is local, so its destructor commits both keys and closes the file before the
        // test body runs.
        auto store = Store::open(file);
        store->setInt("totalGolds", 5000);
        store->setString("PlayerName", "Ana");
    }
    void TearDown() override { log().setEcho(true); }
    void expectNothingMovedAside() { EXPECT_TRUE(Store::asideCopies(file).empty()); }

    TempFolder dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    const fs::path file = dir / kStoreFileName;
};

TEST_F(StoreFaults, AFullDiskKeepsTheSaveAndCommitsOnceThereIsSpace) {
    // Declared before the store, so that the connection opens through the failing file system and
    // is gone before that system is unregistered.
    FaultyDisk disk;
    disk.failWrites(SQLITE_FULL);
    std::string notice;
    auto store = Store::open(file, &notice);
    expectNothingMovedAside();
    EXPECT_EQ(store->getInt("totalGolds"), 5000);

    store->setInt("totalGolds", 5100);
    EXPECT_FALSE(store->commit());  // never a throw: the frame goes on
    EXPECT_THAT(store->problem(), HasSubstr("full"));
    EXPECT_THAT(store->problem(), HasSubstr(dir.path().string()));
    EXPECT_TRUE(store->hasPending());
    EXPECT_FALSE(store->commit()) << "tried again, still full";

    disk.heal();
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->problem(), "");
    store.reset();
    // A new store has nothing in memory, so 5100 can only have come from the file.
    EXPECT_EQ(Store::open(file)->getInt("totalGolds"), 5100);
    expectNothingMovedAside();
}

// As root, a folder's permissions do not stop us, so this names the fault by what failed.
TEST_F(StoreFaults, AReadOnlyFolderIsNamedAsSuchAndTheSaveStillReads) {
    FaultyDisk disk;
    // Refuses only files that do not exist yet: the save itself opens and reads, while a companion
    // file that SQLite has to create beside it fails.
    disk.failCreating(SQLITE_CANTOPEN);
    std::string notice;
    auto store = Store::open(file, &notice);
    EXPECT_THAT(notice, HasSubstr(geteuid() == 0 ? "may be read-only" : "is read-only"));
    EXPECT_THAT(notice, HasSubstr(dir.path().string()));
    EXPECT_EQ(store->getInt("totalGolds"), 5000);
    store->setInt("totalGolds", 1);
    EXPECT_FALSE(store->commit());
    disk.heal();
    EXPECT_TRUE(store->commit()) << "the writing connection is opened again once it can be";
    store.reset();
    EXPECT_EQ(Store::open(file)->getInt("totalGolds"), 1);
    expectNothingMovedAside();
}

TEST_F(StoreFaults, AFolderInPlaceOfTheLogIsNamedAndNothingIsMoved) {
    fs::create_directory(file.string() + "-wal");
    const std::string before = readFile(file);
    // Two outcomes are accepted: the save opens with a notice, or the open throws. Either way the
    // message names the folder, and the save's bytes stay as they were.
    try {
        std::string notice;
        auto store = Store::open(file, &notice);
        EXPECT_EQ(store->getInt("totalGolds"), 5000);
        EXPECT_THAT(notice, HasSubstr("is a folder"));
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("save.db-wal\" is a folder"));
    }
    EXPECT_EQ(readFile(file), before);
    expectNothingMovedAside();
    fs::remove(file.string() + "-wal");
    EXPECT_EQ(Store::open(file)->getInt("totalGolds"), 5000);
}

TEST_F(StoreFaults, AFullDiskAtTheFirstStartLeavesNoFileBehind) {
    // Removes the save made by SetUp, so each open below is a first start that has to create the
    // file.
    fs::remove(file);
    FaultyDisk disk;
    disk.failWrites(SQLITE_FULL);
    for (int start = 0; start < 3; ++start) EXPECT_THROW(Store::open(file), StoreError);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "no empty save, no empty moved-aside copy per start";
}

TEST_F(StoreFaults, AnIoErrorInAWriteIsRetriedNotFatal) {
    FaultyDisk disk;
    auto store = Store::open(file);
    // Set after the open, so only the commit meets the error.
    disk.failWrites(SQLITE_IOERR_WRITE);
    store->setString("PlayerName", "Bea");
    EXPECT_FALSE(store->commit());
    EXPECT_THAT(store->problem(), HasSubstr("disk"));
    // Must come before the reset: a destructor commit on a disk that still fails could not write
    // Bea.
    disk.heal();
    store.reset();  // the destructor commits what waited
    EXPECT_EQ(Store::open(file)->getString("PlayerName"), "Bea");
}

TEST_F(StoreFaults, AMovedAsideCopyCanBeRestoredAndTheReplacedSaveIsKept) {
    // A good save that was moved aside, as an older build did on a full disk.
    const fs::path copy = file.string() + ".corrupt-20240101-000000";
    fs::rename(file, copy);
    {
        auto fresh = Store::open(file);
        fresh->setInt("totalGolds", 200);
    }
    ASSERT_EQ(Store::asideCopies(file), std::vector<fs::path>{copy});
    // The count is of keys: the moved copy has the two from SetUp, the fresh save just totalGolds.
    EXPECT_EQ(Store::inspect(copy), 2u);

    const fs::path replaced = Store::restore(file, copy);
    EXPECT_EQ(Store::open(file)->getInt("totalGolds"), 5000);
    ASSERT_FALSE(replaced.empty());
    EXPECT_EQ(Store::inspect(replaced), 1u);
    // Only the replaced save is listed now, so the restore moved the copy into place and did not
    // duplicate it.
    EXPECT_EQ(Store::asideCopies(file), std::vector<fs::path>{replaced});

    // A damaged copy is refused and changes nothing.
    test::writeFile(copy, std::string(4096, 'x'));
    EXPECT_THROW(Store::restore(file, copy), StoreError);
    EXPECT_EQ(Store::open(file)->getInt("totalGolds"), 5000);
}

}  // namespace
}  // namespace sf
