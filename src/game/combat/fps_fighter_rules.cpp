#include "game/combat/fps_fighter_rules.h"

#include "game/combat/combat_tiers.h"
#include "game/combat/hit_feedback.h"
#include "game/combat/kill_report.h"
#include "game/hud/sound_handler.h"
#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/profile/saved_keys.h"

namespace game {

namespace {

void activated(CharacterDamageReceiver& r) {
    if (r.healthbar) r.healthbar->setActive(false);
    if (r.slider) r.slider->setFillAmount(1);
    Ref<CharacterDamageReceiver> self(&r);
    sf::Engine& e = engine();
    e.scheduler().scheduleAction(e.time().time + kModeReadDelay, r.aliveToken(), [self] {
        if (self) self->modevalue = store().getInt(savedKey::ModeSelection);
    });
    r.levelNo = currentLevelIndex();
    r.hitPoints = fpsFighterHitPoints(r.levelNo);
    r.initialHitPoints = r.hitPoints;
}

void FloatTheText(CharacterDamageReceiver& r) { floatTheText(r.gameObject(), r.floatingtext, r.hitPoints); }

// After every hit the fighter takes, dead or alive.
void damaged(CharacterDamageReceiver& r, const CharacterHit&) {
    if (r.healthbar) r.healthbar->setActive(true);
    const bool teamDeathmatch = gameModeOf(r.modevalue) == GameMode::TeamDeathmatch;
    if (r.slider) r.slider->setFillAmount(r.hitPoints / (teamDeathmatch ? 100.0f : 200.0f));
    FloatTheText(r);
}

void DeadReplacement(CharacterDamageReceiver& r) {
    Remains remains;
    remains.deadReplacement = r.deadReplacement;
    remains.circleEffect = r.circleEffect;
    remains.at = r.Enemycontroller.get();
    remains.coinEffect = r.coinEffect;
    remains.coinpos = r.coinpos.get();
    remains.skullObj = r.skullObj;
    remains.skullPos = r.skullPos.get();
    deadReplacement(remains);
    if (SoundHandler::instance) SoundHandler::instance->killedvoicever();
}

// Never the last model of the list.
void ObjectReplacement(CharacterDamageReceiver& r) {
    const int drawn = objectReplacement(r.gameObject(), r.replacements, static_cast<int>(r.replacements.size()) - 1);
    if (drawn >= 0) r.rand = drawn;
}

void Destroy_Zombie(CharacterDamageReceiver& r) { engine().destroy(r.gameObject()); }

void Hitfalse(CharacterDamageReceiver&) {}

}  // namespace

void attachFpsFighterRules(sf::TypeRegistry& reg) {
    static bool done = false;
    if (done) return;
    done = true;
    auto b = reg.extend<CharacterDamageReceiver>();
    b.extension("spawnneEnemy", [](CharacterDamageReceiver& c) { spawnneEnemy(c); });
    b.extension("FloatTheText", FloatTheText);
    b.extension("DeadReplacement", DeadReplacement);
    b.extension("ObjectReplacement", ObjectReplacement);
    b.extension("Destroy_Zombie", Destroy_Zombie);
    b.extension("Hitfalse", Hitfalse);
    CharacterDamageReceiver::anyActivated.add(activated);
    CharacterDamageReceiver::anyDamaged.add(damaged);
}

}  // namespace game
