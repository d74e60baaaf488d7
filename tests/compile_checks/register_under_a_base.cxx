// Compiled by CTest, never linked into the game (the .cxx keeps it out of the test binaries' glob):
// registering a type under a base it does not derive from must not compile.
#include "engine/behaviour.h"
#include "engine/registry.h"

namespace {

#ifdef REGISTER_DERIVED
class Probe : public sf::Behaviour {};
#else
class Probe : public sf::Component {};
#endif

}  // namespace

void registerProbe(sf::TypeRegistry& r) { r.add<Probe, sf::Behaviour>("Probe"); }
