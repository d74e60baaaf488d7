#pragma once
// The three store-page addresses the main menu opens, kept as a settings file in content
// (settings/store_links.json) so they change without a rebuild. Loading refuses anything but
// plain http or https addresses, naming the file and the key.
#include <string>

#include "game/platform/engine.h"

namespace game {

struct StoreLinks {
    std::string moreGames;     // the page that lists the maker's games
    std::string rateGame;      // this game's page, for rating it
    std::string promotedGame;  // the promoted sibling game's page
};

// Registers the "settings" asset kind (content/settings/*.json) with the content loader.
void registerSettingsAssets(sf::ContentLibrary& content);

}  // namespace game

namespace sf {
template <>
struct AssetKind<game::StoreLinks> {
    static constexpr const char* name = "settings";
};
}  // namespace sf
