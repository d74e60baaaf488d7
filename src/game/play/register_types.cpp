#include "game/register_game_types.h"

namespace sf {

void registerPlayTypes(TypeRegistry& r) { (void)r; }

}  // namespace sf
