#include "kits/fps/register_types.h"

namespace sf {

void registerFpsKitTypes(TypeRegistry& r) { (void)r; }

}  // namespace sf
