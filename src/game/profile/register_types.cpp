#include "game/register_game_types.h"

namespace sf {

void registerProfileTypes(TypeRegistry& r) { (void)r; }

}  // namespace sf
