#include "game/combat/enemy_wrapper_script.h"

#include <algorithm>

#include "game/platform/physics.h"

namespace game {

namespace {

// A scene being torn down has already forgotten its live components: effects of a body that goes
// with its scene would only be destroyed again at once.
bool sceneGoesOn(const Component& c) {
    const auto& live = c.type().live;
    return std::find(live.begin(), live.end(), &c) != live.end();
}

}  // namespace

void EnemyWrapperScript::awake() {
    playerHealthHandler = getComponent<TacticalHealth>();
    invoke("SetHealthStatus", kMeasureDelay);
    effectvalue = random().range(0, 2);
}

void EnemyWrapperScript::update() {
    if (!hBar || !HBCanvas || !HBCanvas->activeSelf()) return;
    const float fill = maxAmount != 0 ? health() / maxAmount : 0.0f;
    hBar->setFillAmount(fill);
    if (fill <= 0) HBCanvas->setActive(false);
}

void EnemyWrapperScript::onDisable() {
    if (HBCanvas) HBCanvas->setActive(false);
    if (!sceneGoesOn(*this)) return;
    if (coinExplosion && coinSpawnPoint)
        engine().instantiate(*coinExplosion, coinSpawnPoint->transform().position(),
                             coinSpawnPoint->transform().rotation());
    if (effectSpawnPoint && effectvalue >= 0 && effectvalue < static_cast<int>(EffectExplosion.size()) &&
        EffectExplosion[static_cast<size_t>(effectvalue)])
        engine().instantiate(*EffectExplosion[static_cast<size_t>(effectvalue)],
                             effectSpawnPoint->transform().position(), effectSpawnPoint->transform().rotation());
}

void EnemyWrapperScript::SetHealthStatus() { maxAmount = currentHealth = health(); }

void EnemyWrapperScript::EnablingPlayerHBCanvas() {
    if (HBCanvas) HBCanvas->setActive(true);
    invoke("AutoDisableCanvas", kCanvasTime);
}

void EnemyWrapperScript::AutoDisableCanvas() {
    if (HBCanvas) HBCanvas->setActive(false);
}

void EnemyWrapperScript::DropEnemyGun() {
    if (enemyWeapon) {
        if (auto* body = enemyWeapon->getComponent<sf::Rigidbody>()) body->isKinematic = false;
        enemyWeapon->setParent(nullptr);
    }
    DestroyEnemyWeapon();
    if (Enemy) ChangeLayers(*Enemy, 0);
    if (enemyWeapon) ChangeLayers(*enemyWeapon, 0);
}

void EnemyWrapperScript::DestroyEnemyWeapon() {
    if (enemyWeapon) engine().destroy(*enemyWeapon, kWeaponLifetime);
}

void EnemyWrapperScript::ChangeLayers(GameObject& go, int layer) {
    go.setLayer(layer);
    for (const auto& child : go.children()) ChangeLayers(*child, layer);
}

void EnemyWrapperScript::bind(Binder<EnemyWrapperScript>& b) {
    using W = EnemyWrapperScript;
    b.field("HBCanvas", &W::HBCanvas);
    b.field("playerHealthHandler", &W::playerHealthHandler);
    b.field("hBar", &W::hBar);
    b.field("maxAmount", &W::maxAmount);
    b.field("currentHealth", &W::currentHealth);
    b.field("coinExplosion", &W::coinExplosion);
    b.field("coinSpawnPoint", &W::coinSpawnPoint);
    b.field("EffectExplosion", &W::EffectExplosion);
    b.field("effectSpawnPoint", &W::effectSpawnPoint);
    b.field("effectvalue", &W::effectvalue);
    b.field("enemyWeapon", &W::enemyWeapon);
    b.field("Enemy", &W::Enemy);
    b.method("SetHealthStatus", &W::SetHealthStatus);
    b.method("EnablingPlayerHBCanvas", &W::EnablingPlayerHBCanvas);
    b.method("AutoDisableCanvas", &W::AutoDisableCanvas);
    b.method("DropEnemyGun", &W::DropEnemyGun);
    b.method("DestroyEnemyWeapon", &W::DestroyEnemyWeapon);
}

}  // namespace game
