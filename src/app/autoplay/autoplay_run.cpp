/*
 * Plays one level from setup to its end and measures it. playLevel checks the run, restarts the
 * game, writes the level choice into the store, loads the scene, then steps bot and game in fixed
 * frames until a win, a death or the time limit. Meanwhile RunCounters listens on the kits' static
 * hooks and adds shots, hits and damage to the same RunResult that the loop fills with time and
 * kills.
 */
#include "app/autoplay/autoplay_run.h"

#include <algorithm>
#include <stdexcept>

#include "app/autoplay/autoplay_bot.h"
#include "app/game.h"
#include "engine/input.h"
#include "game/play/game_manager.h"
#include "game/play/play_scenes.h"
#include "game/profile/saved_keys.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/tactical/tactical_health.h"

namespace sf {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts what one run does through the kit's hooks, and lets go of them at the end.
class RunCounters {
public:
    // The callbacks capture this, so the object has to stay where it is until the destructor
    // removes them by the ids kept here.
    explicit RunCounters(RunResult& r) : r_(r) {
        fired_ = FpsWeapon::anyFired.add([this](FpsWeapon&) { ++r_.shots; });
        // A shot hits when a fighter of either kit takes its damage; one hit a shot, however many
        // pellets strike.
        fighterHit_ = CharacterDamageReceiver::anyDamaged.add([this](CharacterDamageReceiver&, const CharacterHit& h) {
            // Explosions are left out because countHit would credit them to the latest gunshot.
            if (h.byPlayer && !h.byExplosion) countHit();
        });
        tacticalHit_ = TacticalHealth::anyHitStarting.add([this](TacticalHealth&, const TacticalHit& h) {
            if (h.attacker && h.attacker->getComponent<FpsPlayer>()) countHit();
        });
        // Capped at the hit points held when the hook runs: a blow of 40 on 10 left adds 10.
        damaged_ = FpsPlayer::anyDamaged.add(
            [this](FpsPlayer& p, const PlayerDamage& d) { r_.damageTaken += std::min(d.amount, p.hitPoints); });
    }
    ~RunCounters() {
        FpsWeapon::anyFired.remove(fired_);
        CharacterDamageReceiver::anyDamaged.remove(fighterHit_);
        TacticalHealth::anyHitStarting.remove(tacticalHit_);
        FpsPlayer::anyDamaged.remove(damaged_);
    }

private:
    // Remembers the shot count at which the last hit was booked, so eight pellets landing after
    // shot 5 add one hit.
    void countHit() {
        if (hitShot_ == r_.shots) return;
        hitShot_ = r_.shots;
        ++r_.hits;
    }
    RunResult& r_;
    int fired_, fighterHit_, tacticalHit_, damaged_;
    // No shot count is -1, so the first hit is not taken for a repeat.
    int hitShot_ = -1;
};

// Reads the count by field name through the type registry; without a manager or such a field it is
// 0.
int killsSoFar() {
    game::GameManager* gm = game::GameManager::instance.get();
    if (!gm) return 0;
    const FieldInfo* f = gm->type().field("enemydeadcount");
    return f ? std::get<int>(f->get(*gm)) : 0;
}

// 0 means there is no target, and playLevel then cannot end in a win.
int killTarget() {
    game::GameManager* gm = game::GameManager::instance.get();
    return gm && gm->levelStats ? gm->levelStats->EnemyCounter : 0;
}

}  // namespace

const char* modeName(PlayMode m) { return m == PlayMode::Classic ? "classic" : "zombie"; }

// Levels count from 0: 0 to 2 give gun 0, 3 to 5 give gun 2, and 6 upward give gun 3.
int loadoutGun(int level) {
    // Pistol, then the SMG, then the rifle: a level pays 200 coins and 50 a kill.
    if (level < 3) return 0;
    if (level < 6) return 2;
    return 3;
}

RunResult playLevel(Game& game, const LevelRun& run, const std::filesystem::path& dataDir, float timeLimit) {
    if (run.environment < 1 || run.environment > game::kPlaySceneCount)
        throw std::invalid_argument("environment " + std::to_string(run.environment) + " does not exist (1 to 4)");
    const std::optional<BotSkill> skill = botSkill(run.skill);
    if (!skill) throw std::invalid_argument("unknown skill \"" + run.skill + "\" (novice, average or expert)");
    game.restart(dataDir, run.seed, true);
    const int mode = static_cast<int>(run.mode);
    const int row = run.environment - 1;
    namespace key = game::savedKey;
    Store& store = game.store();
    store.setInt(key::ModeSelection, mode);
    store.setInt(key::Environment, run.environment);
    store.setInt(key::currentLevelKey(run.environment, game::gameModeOf(mode)), run.level);
    store.setInt(key::GunIndex, loadoutGun(run.level));

    RunResult result;
    // Hooked up before the scene loads so that nothing early is missed, and unhooked on a throw as
    // well.
    RunCounters counters(result);
    if (!game.engine().loadScene(game::kPlayScenes[row].scene))
        throw std::runtime_error(std::string("no scene ") + game::kPlayScenes[row].scene);
    input() = InputState{};
    game.frame(0);
    {
        // Only the low 32 bits of the product are kept; seeds 1 and 2 become 2654435761 and
        // 1013904226, so neighbouring runs start far apart. The enclosing block destroys the bot
        // before the engine is reset.
        AutoplayBot bot(*skill, static_cast<uint32_t>(run.seed * 2654435761u));
        const double start = game.engine().time().time;
        const int target = killTarget();
        for (;;) {
            bot.think(kFrame);
            game.frame(kFrame);
            input().endFrame();
            result.seconds = static_cast<float>(game.engine().time().time - start);
            result.kills = killsSoFar();
            FpsPlayer* player = findPlayer();
            // Tested before death, so a last kill in the frame the player dies still wins.
            if (target > 0 && result.kills >= target) {
                result.won = true;
                break;
            }
            if (!player || player->dead || result.seconds >= timeLimit) break;
        }
    }
    game.engine().reset();
    return result;
}

}  // namespace sf
