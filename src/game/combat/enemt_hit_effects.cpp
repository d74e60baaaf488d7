#include "game/combat/enemt_hit_effects.h"

#include "game/combat/hit_feedback.h"
#include "game/combat/kill_report.h"

namespace game {

void EnemtHitEffects::awake() {
    if (!HScript) HScript = getComponent<TacticalHealth>();
}

void EnemtHitEffects::FloatTheText() {
    floatTheText(gameObject(), floatingtext, HScript ? HScript->health : 0.0f);
}

void EnemtHitEffects::ObjectReplacement() {
    const int drawn = objectReplacement(gameObject(), replacements, static_cast<int>(replacements.size()));
    if (drawn >= 0) rand = drawn;
}

void EnemtHitEffects::spawnneEnemy() { reportKill(gameObject()); }

void EnemtHitEffects::DeadReplacement() {
    Remains r;
    r.deadReplacement = deadReplacement;
    r.circleEffect = circleEffect;
    r.at = Instantiatepos.get();
    r.coinEffect = coinEffect;
    r.coinpos = coinpos.get();
    r.skullObj = skullObj;
    r.skullPos = skullPos.get();
    game::deadReplacement(r);
}

void EnemtHitEffects::WelldoneEffect() {
    if (_sparkeffect.empty()) return;
    rand = random().range(0, static_cast<int>(_sparkeffect.size()));
    const Template* spark = _sparkeffect[static_cast<size_t>(rand)];
    if (spark && skullPos)
        engine().instantiate(*spark, skullPos->transform().position(), skullPos->transform().rotation());
}

void EnemtHitEffects::bind(Binder<EnemtHitEffects>& b) {
    using E = EnemtHitEffects;
    b.field("HScript", &E::HScript);
    b.field("circleEffect", &E::circleEffect);
    b.field("coinEffect", &E::coinEffect);
    b.field("coinpos", &E::coinpos);
    b.field("healthbar", &E::healthbar);
    b.field("slider", &E::slider);
    b.field("skullObj", &E::skullObj);
    b.field("skullPos", &E::skullPos);
    b.field("floatingtext", &E::floatingtext);
    b.field("replacements", &E::replacements);
    b.field("rand", &E::rand);
    b.field("Instantiatepos", &E::Instantiatepos);
    b.field("deadReplacement", &E::deadReplacement);
    b.field("_sparkeffect", &E::_sparkeffect);
    b.method("FloatTheText", &E::FloatTheText);
    b.method("ObjectReplacement", &E::ObjectReplacement);
    b.method("spawnneEnemy", &E::spawnneEnemy);
    b.method("DeadReplacement", &E::DeadReplacement);
    b.method("WelldoneEffect", &E::WelldoneEffect);
}

}  // namespace game
