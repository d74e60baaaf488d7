#include "app/register_all.h"

#include "audio/audio_system.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "game/register_game_types.h"
#include "kits/fps/register_types.h"
#include "kits/tactical/register_types.h"
#include "physics/physics_world.h"
#include "physics/register_types.h"
#include "render/register_types.h"
#include "services/register_types.h"

namespace sf {

void registerAllTypes() {
    registry().group("all", [](TypeRegistry& r) {
        registerEngineTypes(r);
        registerAudioTypes(r);
        registerPhysicsTypes(r);
        registerRenderTypes(r);
        registerServiceTypes(r);
        registerFpsKitTypes(r);
        registerTacticalKitTypes(r);
        registerProfileTypes(r);
        registerPlayTypes(r);
        registerCombatTypes(r);
        registerHudTypes(r);
        registerArmouryTypes(r);
        registerMenuTypes(r);
        registerKitHooks(r);
    });
}

void installLayers(Engine& engine, bool headless) {
    // Headless runs keep the same sound state without a device: even OpenAL's null output costs
    // megabytes of mixing buffers for sound nobody hears.
    installAudio(engine, !headless);
    installPhysics(engine);
    setUpFpsCollisionMatrix(physics());
    installServices(engine);
}

}  // namespace sf
