#include "game/register_game_types.h"

namespace sf {

void registerHudTypes(TypeRegistry& r) { (void)r; }

}  // namespace sf
