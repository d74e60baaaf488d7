// The store-links settings file: a bad address or key is a load error naming the file and the key,
// never a link the menu would open.
#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/temp_folder.h"
#include "game/menus/store_links.h"

namespace sf {
namespace {

// Loads one small settings file per case and checks that it is either accepted whole or refused
// with a single error. The body is written into a temporary folder, the settings types are
// registered, and the folder is loaded. An accepted file can be fetched by name and its addresses
// read. A refused one must name the file and the reason and leave nothing to fetch.
struct Case {
    const char* body;
    const char* error;  // "" when the file is valid
};

class StoreLinksFile : public ::testing::TestWithParam<Case> {};

TEST_P(StoreLinksFile, LoadsOnlyPlainWebAddresses) {
    TempFolder dir("steelfall-links");
    // The file's name without its extension is the name used to fetch the links below.
    const auto file = dir.write("settings/store_links.json", GetParam().body);
    ContentLibrary content;
    game::registerSettingsAssets(content);
    const std::vector<std::string> errors = content.load({dir.path()});
    // An empty expected error marks a valid file, and this branch returns before the error checks.
    if (*GetParam().error == '\0') {
        ASSERT_TRUE(errors.empty()) << errors.front();
        const auto* links = content.get<game::StoreLinks>("store_links");
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(links->rateGame, "http://b.example/rate");
        return;
    }
    // The exact count is asserted first, since the following lines read the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // A part of the message is enough, so a case can give just the key, such as rateGame:.
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    EXPECT_EQ(content.get<game::StoreLinks>("store_links"), nullptr);
}

// Each refused body has one fault, which keeps the expected count at one. The strings need their
// own delimiter because the address with alert(1) contains a bracket followed by a quote, which
// would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreLinksFile,
    ::testing::Values(
        Case{R"j({"moreGames": "https://a.example/x", "rateGame": "http://b.example/rate",
                 "promotedGame": "https://c.example"})j", ""},
        Case{R"j({"moreGames": "javascript:alert(1)", "rateGame": "http://b.example/rate",
                 "promotedGame": "https://c.example"})j", "moreGames: \"javascript:alert(1)\" is not an http"},
        Case{R"j({"moreGames": "https://a.example", "rateGame": "file:///etc/passwd",
                 "promotedGame": "https://c.example"})j", "rateGame:"},
        Case{R"j({"moreGames": "https://a.example", "rateGame": "http://b.example/rate"})j", "promotedGame: expected"},
        Case{R"j({"moreGames": "https://a.example", "rateGame": "http://b.example/rate",
                 "promotedGame": "https://c.example/a b"})j", "promotedGame:"},
        Case{R"j({"moreGames": "https://a.example", "rateGame": "http://b.example/rate",
                 "promotedGame": "https://c.example", "extra": 1})j", "extra: unknown setting"},
        Case{R"j(["https://a.example"])j", "expected an object"},
        Case{R"j({"moreGames": )j", "line"}));

}  // namespace
}  // namespace sf
