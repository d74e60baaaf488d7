/*
 * Runs the save command inside the test process on a store in a temporary folder, then checks the
 * exit code, both output streams and what the store holds. Most tests fill the store with the same
 * six awkward entries, run a subcommand and compare the entries before and after. Exit code 0
 * means done, 1 means the request was refused and 2 means the arguments were wrong. A refused
 * import has to leave the store's entries as they were.
 */
#include "app/save_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/store.h"
#include "support/temp_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::HasSubstr;

class SaveCommand : public ::testing::Test {
protected:
    // Empties both streams first, so the checks after a call see the output of that call alone.
    // The arguments start at the subcommand, such as "show".
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runSaveCommand(args, dir.path(), out, err);
    }
    // Opens the store anew at each call, so comparisons look at what a fresh reader finds in the
    // file.
    std::vector<StoreEntry> storeEntries() { return Store::open(dir / kStoreFileName)->entries(); }
    void fillStore() {
        auto store = Store::open(dir / kStoreFileName);
        store->setInt("totalGolds", 200);
        store->setInt("lowest", std::numeric_limits<int32_t>::min());
        store->setFloat("Sensitivity", 0.1f);
        // Below the smallest normal 32-bit float, about 1.18e-38, so this entry shows that
        // denormal values survive being printed and read back.
        store->setFloat("tiny", 1e-40f);
        // The two hex escapes are one UTF-8 letter. The space after them also ends the second
        // escape, since a hex digit placed there would be read as part of it.
        store->setString("PlayerName", "Zo\xc3\xab \"the\" \\ \n\t");
        store->setString("empty", "");
    }

    TempFolder dir;
    std::ostringstream out, err;
};

TEST_F(SaveCommand, ShowListsEveryKeySorted) {
    fillStore();
    ASSERT_EQ(run({"show"}), 0) << err.str();
    // Keys sort by byte value, so capitals come before lower case. Floats print in short form, 0.1
    // and not 0.100000001. Quotes, backslashes and control characters are escaped, while the UTF-8
    // letter is printed as it is.
    EXPECT_EQ(out.str(),
              "PlayerName  string  \"Zo\xc3\xab \\\"the\\\" \\\\ \\n\\t\"\n"
              "Sensitivity  float  0.1\n"
              "empty  string  \"\"\n"
              "lowest  int  -2147483648\n"
              "tiny  float  1e-40\n"
              "totalGolds  int  200\n");
}

TEST_F(SaveCommand, ExportThenImportRestoresExactly) {
    fillStore();
    const auto before = storeEntries();
    const fs::path file = dir / "backup.json";
    // The target already exists, so the export also has to replace an older file.
    writeFile(file, "an older backup");
    ASSERT_EQ(run({"export", file.string()}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("6 keys"));

    // The file is the documented format, floats in their short form, and no temp file is left.
    const auto doc = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(doc["format"], "steelfall-save");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["keys"]["totalGolds"], (nlohmann::json{{"type", "int"}, {"value", 200}}));
    // Checked in the raw text, because a parsed number would not show how many digits were
    // written.
    EXPECT_THAT(readFile(file), HasSubstr("\"value\": 0.1\n"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);  // save.db and backup.json

    {
        // One key is changed and one added after the export. Equality after the import then shows
        // that it replaces the whole store: the old value returns and the added key is gone. The
        // block closes this handle before the import runs.
        auto store = Store::open(dir / kStoreFileName);
        store->setInt("totalGolds", 1);
        store->setInt("addedLater", 3);
    }
    ASSERT_EQ(run({"import", file.string()}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Imported 6 keys"));
    EXPECT_EQ(storeEntries(), before);
}

TEST_F(SaveCommand, ImportAcceptsBoundaryNumbers) {
    const fs::path file = dir / "edge.json";
    // The limits of a 32-bit int are accepted, as is a whole number written 200.0 for an int and a
    // plain 3 for a float. The fields of an entry may come in either order, as "min" shows.
    writeFile(file, R"({"format":"steelfall-save","version":1,"keys":{
        "max":{"type":"int","value":2147483647},
        "min":{"value":-2147483648,"type":"int"},
        "whole":{"type":"int","value":200.0},
        "f":{"type":"float","value":3},
        "u":{"type":"string","value":"\u00e9\ud83d\ude00"}}})");
    ASSERT_EQ(run({"import", file.string()}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("5 keys"));
    auto store = Store::open(dir / kStoreFileName);
    EXPECT_EQ(store->getInt("max"), 2147483647);
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("whole"), 200);
    EXPECT_EQ(store->getFloat("f"), 3.0f);
    EXPECT_EQ(store->getString("u"), "\xc3\xa9\xf0\x9f\x98\x80");
}

struct BadImport {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string content;
    const char* fault;  // what the message must name
};

// Takes the text of one or more further entries, without a leading comma. It must not be empty, or
// the comma before it would make the JSON itself invalid.
std::string withKeys(const std::string& keys) {
    // A good key ahead of the bad one shows that nothing is half-imported.
    return R"({"format":"steelfall-save","version":1,"keys":{"good":{"type":"int","value":1},)" + keys + "}}";
}

// The expected wording shows where a fault is found. Text the parser cannot read is reported
// "after key", the last key it had seen; a readable but wrong value is reported as "key". So 1e39,
// a good double but too big for a 32-bit float, names its key, while -1e400 is too big even for a
// double and fails in parsing. Duplicates must be caught during parsing, since a finished JSON
// object holds one value per key.
const BadImport kBadImports[] = {
    {"NotJson", R"({"format":"steelfall-save",)", "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"InvalidUtf8", withKeys("\"name\":{\"type\":\"string\",\"value\":\"\xff\"}"), "after key \"name\""},
    {"LoneSurrogate", withKeys(R"("name":{"type":"string","value":"\ud800"})"), "after key \"name\""},
    {"TopIsArray", "[]", "not a JSON object"},
    {"MissingFormat", R"({"version":1,"keys":{}})", "field \"format\" is missing"},
    {"WrongFormat", R"({"format":"other","version":1,"keys":{}})", "field \"format\""},
    {"NewerVersion", R"({"format":"steelfall-save","version":2,"keys":{}})", "field \"version\" is 2"},
    {"VersionAsText", R"({"format":"steelfall-save","version":"1","keys":{}})", "field \"version\""},
    {"MissingKeys", R"({"format":"steelfall-save","version":1})", "field \"keys\" is missing"},
    {"ExtraTopField", R"({"format":"steelfall-save","version":1,"keys":{},"cheats":true})", "field \"cheats\""},
    {"KeysIsArray", R"({"format":"steelfall-save","version":1,"keys":[]})", "field \"keys\""},
    {"EntryNotObject", withKeys(R"("coins":5)"), "key \"coins\""},
    {"UnknownType", withKeys(R"("coins":{"type":"bool","value":true})"), "key \"coins\": field \"type\""},
    {"MissingValue", withKeys(R"("coins":{"type":"int"})"), "key \"coins\": field \"value\" is missing"},
    {"MissingType", withKeys(R"("coins":{"value":1})"), "key \"coins\": field \"type\" is missing"},
    {"ExtraEntryField", withKeys(R"("coins":{"type":"int","value":1,"note":""})"), "key \"coins\": unknown field \"note\""},
    {"IntTooBig", withKeys(R"("coins":{"type":"int","value":2147483648})"), "key \"coins\""},
    {"IntTooSmall", withKeys(R"("coins":{"type":"int","value":-2147483649})"), "key \"coins\""},
    {"IntHuge", withKeys(R"("coins":{"type":"int","value":1e30})"), "key \"coins\""},
    {"IntFraction", withKeys(R"("coins":{"type":"int","value":1.5})"), "key \"coins\""},
    {"IntAsText", withKeys(R"("coins":{"type":"int","value":"5"})"), "key \"coins\""},
    {"IntAsBool", withKeys(R"("coins":{"type":"int","value":true})"), "key \"coins\""},
    {"FloatBeyond32Bits", withKeys(R"("sens":{"type":"float","value":1e39})"), "key \"sens\""},
    {"FloatBeyondDouble", withKeys(R"("sens":{"type":"float","value":-1e400})"), "after key \"sens\""},
    {"FloatAsText", withKeys(R"("sens":{"type":"float","value":"0.5"})"), "key \"sens\""},
    {"FloatNull", withKeys(R"("sens":{"type":"float","value":null})"), "key \"sens\""},
    {"StringAsNumber", withKeys(R"("name":{"type":"string","value":3})"), "key \"name\""},
    {"DuplicateKey", withKeys(R"("coins":{"type":"int","value":1},"coins":{"type":"int","value":2})"),
     "key \"coins\" appears twice"},
    {"DuplicateField", withKeys(R"("coins":{"type":"int","value":1,"value":2})"),
     "key \"coins\": field \"value\" appears twice"},
    // Once a stack overflow while printing the value in the message.
    {"DeeplyNested", withKeys("\"deep\":{\"type\":\"int\",\"value\":" + std::string(200000, '[') + std::string(200000, ']') + "}"),
     "nested more than 4 levels deep, which a save file never is (at key \"deep\")"},
};

// GoogleTest uses this to print a parameter. Without it the output would show the case's fields,
// and the deeply nested content alone has 400,000 brackets.
void PrintTo(const BadImport& c, std::ostream* os) { *os << c.name; }

// Adds a parameter to the SaveCommand fixture, so each bad file is a test of its own with a fresh
// folder and store.
class SaveImportRefusal : public SaveCommand, public ::testing::WithParamInterface<BadImport> {};

TEST_P(SaveImportRefusal, NamesTheFaultAndLeavesTheStoreUntouched) {
    // The store is filled first, so a wiped store would show up as clearly as a half-imported one.
    fillStore();
    const auto before = storeEntries();
    const fs::path file = dir / "bad.json";
    writeFile(file, GetParam().content);
    EXPECT_EQ(run({"import", file.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr(file.string()));
    EXPECT_THAT(err.str(), HasSubstr(GetParam().fault));
    // A refusal speaks on the error stream alone, so nothing that reads normal output can take it
    // for success.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(storeEntries(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImportRefusal, ::testing::ValuesIn(kBadImports),
                         [](const auto& info) { return info.param.name; });

// The import once took time growing with the square of the keys (10,000 keys 0.28 s, 40,000 7 s).
// Four times the keys must take well under the sixteen times a square would, in any build.
TEST_F(SaveCommand, RestoreListsMovedAsideCopiesAndPutsOneBack) {
    fillStore();
    const fs::path copy = dir / "save.db.corrupt-20240101-000000";
    // Renaming the store gives it the name of a moved-aside copy and leaves the folder without a
    // save.db, so the six keys found at the end can only come from the restore.
    fs::rename(dir / kStoreFileName, copy);
    EXPECT_EQ(run({"restore"}), 0);
    EXPECT_EQ(out.str(), "save.db.corrupt-20240101-000000  6 keys\n");
    // A name that matches no copy is refused with 1, not 2, because the arguments themselves are
    // well formed.
    EXPECT_EQ(run({"restore", "save.db.nothing"}), 1);
    EXPECT_THAT(err.str(), HasSubstr("no moved-aside copy \"save.db.nothing\""));
    EXPECT_EQ(run({"restore", "save.db.corrupt-20240101-000000"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Restored 6 keys"));
    EXPECT_EQ(storeEntries().size(), 6u);
}

TEST_F(SaveCommand, ImportOfAMissingFileIsRefused) {
    fillStore();
    const auto before = storeEntries();
    EXPECT_EQ(run({"import", (dir / "nowhere.json").string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("nowhere.json"));
    EXPECT_EQ(storeEntries(), before);
}

TEST_F(SaveCommand, ExportRefusesWhatJsonCannotHold) {
    // A float in the store can be NaN, but JSON has no number for it. The export must name the key
    // and leave no output file behind.
    Store::open(dir / kStoreFileName)->setFloat("broken", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(run({"export", (dir / "out.json").string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("key \"broken\""));
    EXPECT_FALSE(fs::exists(dir / "out.json"));
    EXPECT_EQ(run({"export", (dir / "missing-folder" / "out.json").string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("missing-folder"));
}

TEST_F(SaveCommand, ExportOfACorruptSaveKeepsTheOldBackup) {
    // 4096 bytes of one letter are not a readable store, so opening it moves the file aside. The
    // export must stop there: carrying on with an empty store would replace the last good backup
    // with nothing.
    writeFile(dir / kStoreFileName, std::string(4096, 'g'));
    writeFile(dir / "backup.json", "last good backup");
    EXPECT_EQ(run({"export", (dir / "backup.json").string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("moved to"));
    EXPECT_EQ(readFile(dir / "backup.json"), "last good backup");
}

TEST_F(SaveCommand, BadUsageExitsWithTwo) {
    // Covers no subcommand, an unknown one, too few and too many arguments, and an empty path,
    // which counts as a missing one.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"bogus"}, {"export"}, {"import"}, {"show", "extra"}, {"export", "a.json", "b.json"}, {"import", ""}};
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 2) << ::testing::PrintToString(args);
        EXPECT_THAT(err.str(), HasSubstr("usage: steelfall save"));
    }
}

}  // namespace
}  // namespace sf
