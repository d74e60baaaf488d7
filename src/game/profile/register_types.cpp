#include "game/platform/engine.h"
#include "game/profile/menu_setting_manager_script.h"
#include "game/profile/player_preference_manager_script.h"
#include "game/register_game_types.h"

namespace sf {

void registerProfileTypes(TypeRegistry& r) {
    r.add<game::playerPreferenceManagerScript, Behaviour>("playerPreferenceManagerScript");
    r.add<game::menuSettingManagerScript, Behaviour>("menuSettingManagerScript");
    // Each scenario starts with no profile of an old scene published.
    registerStaticReset([] { game::playerPreferenceManagerScript::instance.reset(); });
}

}  // namespace sf
