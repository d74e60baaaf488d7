#pragma once
// What shots and explosions leave to see: tracers, hit effects (blood on bodies; sparks off metal,
// dust off stone and wood, and a bullet mark elsewhere), explosion effects, and the marks that stay (render/decals.h): bullet
// holes, scorches under blasts, blood or oil near a fighter hit or killed. One sits on the player's weapon root and serves
// every shot of the scene, the fighters' too.
#include "engine/behaviour.h"
#include "engine/content.h"

namespace sf {

class Collider;
class ObjectPool;

class ImpactEffects : public Behaviour {
public:
    const Template* tracerTemplate = nullptr;
    const Template* fleshEffect = nullptr;    // on bodies and body parts
    // On everything else, by what it is made of (kits/fps/surface_kind.h).
    const Template* metalEffect = nullptr;
    const Template* stoneEffect = nullptr;
    const Template* woodEffect = nullptr;
    const Template* surfaceEffect = nullptr;  // on a surface whose kind has no effect of its own
    const Template* explosionTemplate = nullptr;
    // The object-pool entry the bullet marks come from (0: no marks).
    int bulletMarkPool = 0;
    Ref<ObjectPool> pool;  // default: the scene's pool
    float effectLifetime = 1.5f;     // seconds of game time
    float explosionLifetime = 4.0f;
    // What was shown so far in this scene.
    int tracers = 0;
    int impacts = 0;
    int explosions = 0;
    int bulletMarks = 0;

    // A tracer along `direction`, starting `tracerDistance` along it from `start` (negative: behind).
    // `swimTracerDistance` is the start offset under water, which the scenes have none of.
    void tracer(Vec3 direction, Vec3 start, float tracerDistance, float swimTracerDistance, bool byPlayer);
    // The effect of a hit at `point` on `hit`; true when something was shown.
    bool impactEffect(Collider* hit, Vec3 point, bool byFighter, bool melee, Vec3 normal);
    void explosionEffect(Vec3 position);

    void onEnable() override;
    void onDisable() override;
    static void bind(Binder<ImpactEffects>& b);

private:
    ObjectPool* thePool() const;
    const Template* surfaceEffectOn(const GameObject& struck) const;
    void splash(const GameObject& struck, Vec3 point, Vec3 normal);
};

// A tracer round: flies straight along its forward, then is gone.
class TracerRound : public Behaviour {
public:
    float speed = 250;  // metres per second
    float lifetime = 0.15f;

    void start() override;
    void update() override;

    static void bind(Binder<TracerRound>& b);
};

}  // namespace sf
