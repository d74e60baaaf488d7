#pragma once
// A tactical fighter's own gun: bursts of instant-hit shots along a ray with a little spread.
// Another tactical fighter in the way stops the shot (and is hurt only with `friendlyFire`);
// anything else it strikes is handed to `anyShotHit`, where an embedding game decides what a shot
// does to its player and props.
#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"
#include "physics/physics_world.h"

namespace sf {

class MeshRenderer;
class TacticalGun;

// A shot that struck something that is not a tactical fighter.
struct TacticalShot {
    TacticalGun& gun;
    GameObject* shooter;  // the fighter's root object
    const RaycastHit& hit;
    Vec3 direction;
    float damage;
};

class TacticalGun : public Behaviour {
public:
    float damage = 8;
    float fireRate = 0.12f;   // seconds between two shots of a burst
    int burstLength = 4;      // shots of one burst
    float burstPause = 1.1f;  // seconds between two bursts
    float range = 60;
    float spread = 3;         // degrees off the aim line, at most
    float force = 4;          // push given to a struck physical body
    int hitMask = -5;         // every layer but "ignore raycast"
    float flashTime = 0.05f;  // seconds the muzzle flash shows after a shot
    bool friendlyFire = false;
    Ref<GameObject> muzzle;   // where shots start; empty: the fighter's eye
    Ref<MeshRenderer> muzzleFlash;
    const AudioClip* fireSound = nullptr;
    Ref<AudioSource> audioSource;  // empty: the one on the gun or the fighter

    int shotsFired = 0;

    // What the gun's shots strike outside the kit (the player, props), for every gun.
    static inline Listeners<const TacticalShot&> anyShotHit;

    void awake() override;
    void lateUpdate() override;

    // Fires one shot at `point` when the rhythm of bursts allows; true when it fired.
    bool fireAt(Vec3 point);
    bool ready() const;
    // What the last shot struck first (never the shooter itself), while it lives.
    GameObject* lastHitObject() const { return lastHit_.get(); }

    static void bind(Binder<TacticalGun>& b);

private:
    GameObject& shooter() const;
    Vec3 origin() const;
    void shoot(Vec3 point);

    double nextShot_ = 0;
    double flashUntil_ = -1;
    int inBurst_ = 0;
    Ref<GameObject> lastHit_;
};

}  // namespace sf
