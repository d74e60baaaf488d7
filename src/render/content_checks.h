#pragma once
// Load-time checks for string fields that only take a few words, so a typo in a scene is an error
// naming the field and the choices instead of a silently wrong picture.
#include <initializer_list>
#include <string>

#include "engine/registry.h"

namespace sf {

// Restricts a string field declared with Binder::field to `choices`.
void restrictToChoices(FieldInfo& field, std::initializer_list<const char*> choices);
// Requires a float field to lie within lo..hi.
void restrictToRange(FieldInfo& field, float lo, float hi);

}  // namespace sf
