/*
 * Reads the store addresses from a settings file and refuses the whole file at the first problem.
 * loadStoreLinks is handed to the content loader as a callback: it returns the finished object, or
 * null with the reason in error. registerSettingsAssets ties it to the settings folder and the
 * .json extension.
 */
#include "game/menus/store_links.h"

#include <algorithm>

#include "game/platform/analytics.h"

namespace game {

namespace {

constexpr const char* kStoreLinksName = "store_links";

std::shared_ptr<const void> loadStoreLinks(const std::filesystem::path& file, std::string& error) {
    // The comma form sets the message and then returns null, as the checks below do too.
    if (file.stem() != kStoreLinksName)
        return error = "unknown settings file (the settings folder holds store_links.json only)", nullptr;
    sf::Json doc;
    if (!sf::ContentLibrary::readJson(file, doc, error)) return nullptr;
    if (!doc.is_object()) return error = "expected an object of store addresses", nullptr;
    auto links = std::make_shared<StoreLinks>();
    const std::pair<const char*, std::string StoreLinks::*> keys[] = {
        {"moreGames", &StoreLinks::moreGames},
        {"rateGame", &StoreLinks::rateGame},
        {"promotedGame", &StoreLinks::promotedGame},
    };
    for (const auto& [key, member] : keys) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) return error = std::string(key) + ": expected an address text", nullptr;
        const std::string url = it->get<std::string>();
        if (!isAcceptableUrl(url))
            return error = std::string(key) + ": \"" + url + "\" is not an http:// or https:// address with a host",
                   nullptr;
        (*links).*member = url;
    }
    // Runs after the required keys have been checked, so a misspelt "rateGame" is reported as
    // rateGame lacking its address text, not as an unknown setting.
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        const bool known = std::any_of(std::begin(keys), std::end(keys), [&](const auto& k) { return key == k.first; });
        if (!known) return error = key + ": unknown setting (expected moreGames, rateGame, promotedGame)", nullptr;
    }
    return links;
}

}  // namespace

void registerSettingsAssets(sf::ContentLibrary& content) {
    content.registerAssetKind({sf::AssetKind<StoreLinks>::name, "settings", {".json"}, loadStoreLinks, {}});
}

}  // namespace game
