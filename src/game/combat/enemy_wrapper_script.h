#pragma once
// The player-facing side of a tactical fighter: a health bar shown for a moment after each hit,
// the gun it drops at its death, and the coins and effect it leaves when its body goes away.
#include <vector>

#include "game/platform/tactical.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class EnemyWrapperScript : public Behaviour {
public:
    Ref<GameObject> HBCanvas;
    Ref<TacticalHealth> playerHealthHandler;
    Ref<Image> hBar;
    float maxAmount = 100;
    float currentHealth = 100;
    const Template* coinExplosion = nullptr;
    Ref<GameObject> coinSpawnPoint;
    std::vector<const Template*> EffectExplosion;
    Ref<GameObject> effectSpawnPoint;
    int effectvalue = 0;
    Ref<GameObject> enemyWeapon;
    Ref<GameObject> Enemy;

    static constexpr float kMeasureDelay = 1.5f;
    static constexpr float kCanvasTime = 2.0f;
    static constexpr float kWeaponLifetime = 3.0f;

    void awake() override;
    void update() override;
    void onDisable() override;

    void SetHealthStatus();
    void EnablingPlayerHBCanvas();
    void AutoDisableCanvas();
    void DropEnemyGun();
    void DestroyEnemyWeapon();
    // Moves `go` and everything below it to collision layer `layer`.
    static void ChangeLayers(GameObject& go, int layer);

    static void bind(Binder<EnemyWrapperScript>& b);

private:
    float health() const { return playerHealthHandler ? playerHealthHandler->health : 0.0f; }
};

}  // namespace game
