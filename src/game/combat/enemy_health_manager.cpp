#include "game/combat/enemy_health_manager.h"

#include "game/platform/fps.h"

namespace game {

void EnemyHealthManager::awake() {
    GameObject* root = &gameObject();
    for (int i = 0; i < 3 && root->parent(); ++i) root = root->parent();
    if (auto* receiver = root->getComponent<CharacterDamageReceiver>(); receiver && receiver->hitPoints != 0)
        HealthStep = 1.0f / receiver->hitPoints;
    FillBar = getComponent<Image>();
}

void EnemyHealthManager::RefillHealthBar() {
    if (FillBar) FillBar->setFillAmount(1);
}

void EnemyHealthManager::ReduceEnemyHealthBar(float Damage) {
    if (FillBar) FillBar->setFillAmount(FillBar->fillAmount() - HealthStep * Damage);
}

void EnemyHealthManager::RemoveEnemyBar() {
    if (FillBar) FillBar->gameObject().setActive(false);
}

void EnemyHealthManager::bind(Binder<EnemyHealthManager>& b) {
    b.field("HealthStep", &EnemyHealthManager::HealthStep);
    b.field("FillBar", &EnemyHealthManager::FillBar);
    b.method("RefillHealthBar", &EnemyHealthManager::RefillHealthBar);
    b.method("ReduceEnemyHealthBar", &EnemyHealthManager::ReduceEnemyHealthBar);
    b.method("RemoveEnemyBar", &EnemyHealthManager::RemoveEnemyBar);
}

}  // namespace game
