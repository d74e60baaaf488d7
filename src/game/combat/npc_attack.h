#pragma once
// The weapon of an FPS-kit fighter. Its enemy AI calls Fire when it shoots; each shot is a ray at
// the AI's target with some spread, and the burst goes on, one shot per fire interval, while the
// fighter keeps engaging. Hits push bodies, show the kit's effects and hand out the damage: the
// player's grows with the level index, other fighters and props take it as it is.
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/platform/physics.h"

namespace sf {
class FpsEnemyAI;
class FpsMovement;
class ImpactEffects;
class MeshRenderer;
}  // namespace sf

namespace game {

class NPCAttack : public Behaviour, public sf::FighterWeapon {
public:
    Ref<sf::FpsEnemyAI> enemyAI;
    Ref<sf::ImpactEffects> impactEffects;
    Ref<sf::FpsMovement> playerMovement;
    Ref<GameObject> playerObj;
    Ref<GameObject> fighterNode;
    Vec3 targetPos{0};
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20;
    float damage = 10;
    bool isMeleeAttack = false;
    float damageAmt = 0;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false;
    bool mFlashState = false;
    Vec3 rayOrigin{0};
    Vec3 targetDir{0};
    std::vector<sf::RaycastHit> hits;  // valid during the shot that made them
    bool hitObject = false;
    Ref<sf::MeshRenderer> muzzleFlash;
    Ref<GameObject> muzzleFlashNode;
    const AudioClip* firesnd = nullptr;
    float fireFxRandPitch = 0.86f;
    Ref<AudioSource> audioSource;
    float shootStartTime = 0;
    int levelNo = 0;

    // Within this distance of the aim point every shot goes exactly there.
    static constexpr float kPointBlank = 2.5f;

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    void Fire() override;
    void FireOneShot();
    void CheckLevel();
    // Whether the fighter is still fighting: its target is the player or the player's lean
    // object, or a fighter whose AI runs.
    bool engaging() const;

    static void bind(Binder<NPCAttack>& b);

private:
    void aim();
    void handOut(const sf::RaycastHit& hit);
};

}  // namespace game
