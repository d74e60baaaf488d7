#include "game/play/game_manager.h"

#include <algorithm>
#include <cmath>

#include "game/hud/calculate_time.h"
#include "game/hud/sound_handler.h"
#include "game/platform/analytics.h"
#include "game/play/play_scenes.h"
#include "game/play/scene_refs.h"
#include "game/play/spawn_location.h"
#include "game/play/ui_manager.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

namespace {

playerPreferenceManagerScript& profile() { return playerPreferenceManagerScript::get(); }


}  // namespace

// ---- level start --------------------------------------------------------------------------------

void GameManager::awake() {
    instance = this;
    // ShowWinEffect and LoseLevel turn the global volume down to 0, so a level start has to bring
    // it back.
    setGlobalVolume(1);
    SetScenemanager();
}

void GameManager::start() {
    // Comes first: it sets modevalue, which mode() reads on the next line, and levelNo, which
    // StartLevel needs.
    SetLevels();
    if (mode() != GameMode::TeamDeathmatch) {
        // A negative wave size set in content would become a huge number as size_t; it counts as
        // an empty wave.
        const size_t wave = static_cast<size_t>(std::max(0, alwaysActiveEnemies));
        randomPoints.assign(wave, 0);
        spawnedEnemy.assign(wave, nullptr);
        StartLevel();
        auto& p = profile();
        setText(grenade, std::to_string(p.GetTotalBomb()));
        setText(playertotalHealth, std::to_string(p.GettotalHealth()));
        setText(coins, std::to_string(p.GetTotalGolds()));
        FpsWeapon* grenades = playerweapon ? playerweapon->weaponAt(kGrenadeWeaponEntry) : nullptr;
        // The grenade weapon's limit follows the stock in the profile, the same number the HUD
        // shows.
        if (grenades)
            grenades->maxAmmo = p.GetTotalBomb();
        else
            log().write("GameManager: the player's weapon list has no grenade weapon at entry 11");
    } else {
        startTeamMatch();
    }
    autoShootEnabled = store().getInt(savedKey::AutoShot) == 1;
    // The toggle is only shown in the stored state; its change handlers are not to run for this.
    if (autoShoottoggle) autoShoottoggle->setIsOnWithoutNotify(autoShootEnabled);
    // The briefing opens after 1 second and closes 3 seconds later, so the first wave, due 2
    // seconds after StartLevel, arrives while it is still on screen.
    invoke("ActivateDialogBox", 1.0f);
}

void GameManager::update() {
    // The device's medkit control does what the HUD's medkit button does, but not behind a dialog.
    if (sf::input().wasPressed(sf::Action::Medkit) && time().timeScale > 0 && !isdialogOpen) UseHealth();
}

void GameManager::fixedUpdate() {
    // The pointer stays free during play, for the on-screen controls. A desktop window captures
    // the mouse from playScreenOpen() instead of this state, or the mouse could never aim.
    engine().cursor().visible = true;
    engine().cursor().locked = false;
}

bool GameManager::playScreenOpen() const {
    // Pause, loss, the stopped win dialog and the weapon panel all stand game time still; the win
    // dialog's first seconds run with time going.
    return isActiveAndEnabled() && time().timeScale > 0 && !isdialogOpen;
}

void GameManager::SetScenemanager() {
    // A scene that is not in the table gives a negative row and leaves smanager as it was.
    if (const int row = playSceneIndex(activeSceneName()); row >= 0) smanager = row;
}

// Settles what is played before anything is spawned: the mode from the profile, then either the
// team match set-up or the stored level index of this scene and mode.
void GameManager::SetLevels() {
    modevalue = profile().GetModeSelection();
    // The second campaign is robot missions only: no zombies or team match in its scene.
    if (isSecondCampaign(activeSceneName())) modevalue = static_cast<int>(GameMode::Classic);
    if (mode() == GameMode::TeamDeathmatch) {
        for (auto& o : _hidegameObject) setActive(o, false);
        for (auto& o : _showgameObject) setActive(o, true);
        playerspawnposition();
        // A team match has no level: the stored index, the progression event and the light below
        // are left alone.
        return;
    }
    if (const std::optional<LevelKeys> keys = levelKeysOf(activeSceneName(), mode())) {
        const std::string& key = keys->currentLevel;
        levelNo = store().getInt(key);
        // An index past the environment's last level (the next-level button of an older version, an
        // edited save) plays the last level; the key follows, so the HUD, the result event, the
        // unlock rule and the next-level button all see the level actually played.
        const int count = Levels ? Levels->childCount() : 0;
        // With 10 level objects a stored 12 becomes 9 and a stored -1 becomes 0. With no level
        // objects there is no upper limit to apply, so only a negative index is changed.
        const int played = count > 0 ? std::clamp(levelNo, 0, count - 1) : std::max(levelNo, 0);
        if (played != levelNo) {
            log().write("GameManager: \"" + key + "\" = " + std::to_string(levelNo) +
                        " names no level; playing level index " + std::to_string(played));
            levelNo = played;
            store().setInt(key, levelNo);
        }
        // The second campaign has no names of its own among the level events: it sends none.
        if (const int row = playSceneIndex(activeSceneName()); row >= 0) progressionStart(levelEventName(row, levelNo));
    }
    // The directional light belongs to classic levels; the zombie mode switches it off.
    setActive(_directionalLight, mode() == GameMode::Classic);
}

void GameManager::StartLevel() {
    // levelNo counts from 0 and the label from 1: index 4 reads "LEVEL: 5".
    setText(levelnotext, "LEVEL: " + std::to_string(levelNo + 1));
    activeLevel = Levels ? Levels->child(levelNo) : nullptr;
    if (activeLevel)
        activeLevel->setActive(true);
    else
        log().write("GameManager: no level object for level index " + std::to_string(levelNo));

    if (Player && playerPosition && playerPosition->childCount() > 0) {
        // The last start point is never chosen (with one point, that one is).
        const int i = random().range(0, playerPosition->childCount() - 1);
        const Transform& at = playerPosition->child(i)->transform();
        Player->transform().setPosition(at.position());
        Player->transform().setRotation(at.rotation());
    }

    // Everything that depends on the enemy total hangs on this component. Without it there is no
    // briefing, AddEnemy never reaches a win and SpawnEnemyOnce brings no replacements.
    levelStats = activeLevel ? activeLevel->getComponent<LevelStats>() : nullptr;
    if (levelStats) setText(EnemyTotalSpawn, std::to_string(levelStats->EnemyCounter));
    invoke("SpawnEnemy", 2.0f);
}

// The team match start: one fixed place in the scene, where StartLevel draws one of several.
void GameManager::playerspawnposition() {
    if (!Player || !PlayerTransformTDM) return;
    Player->transform().setPosition(PlayerTransformTDM->transform().position());
    Player->transform().setRotation(PlayerTransformTDM->transform().rotation());
}

void GameManager::ActivateDialogBox() {
    if (!levelStats) return;  // team deathmatch has no level and no briefing
    setText(AvatarBoxText, "You Have to Kill " + std::to_string(levelStats->EnemyCounter) + " Robot.");
    setActive(AvatarBox, true);
    invoke("DeactivateDialogBox", 3.0f);
}

void GameManager::DeactivateDialogBox() { setActive(AvatarBox, false); }

// ---- spawning -----------------------------------------------------------------------------------

int GameManager::spawnPointCount() const { return spawnPoints ? spawnPoints->childCount() : 0; }

// The result can be null, which spawnAt checks. replacementPoint uses it unchecked, so it must
// keep its indices from 0 to spawnPointCount() - 1.
GameObject* GameManager::spawnPoint(int p) const {
    if (!spawnPoints) return nullptr;
    if (spawnPoints->childCount() == 0) return spawnPoints.get();
    return spawnPoints->child(p);
}

// Looks for the kind in the list of the current mode, then in the other mode's list; null comes
// back only when neither list holds a template.
const Template* GameManager::enemyTemplate(int kind) const {
    auto pick = [kind](const std::vector<const Template*>& list) -> const Template* {
        if (list.empty()) return nullptr;
        // A kind past the end takes the last entry: in a list of 3, kind 5 becomes entry 2.
        // Callers may therefore draw a kind without knowing the length of the list.
        const Template* t = list[static_cast<size_t>(std::clamp(kind, 0, static_cast<int>(list.size()) - 1))];
        if (t) return t;
        // An entry left empty in content is replaced by the first filled one of the same list.
        for (const Template* other : list)
            if (other) return other;
        return nullptr;
    };
    const Template* t = pick(mode() == GameMode::Classic ? enemies : _zombiesenemies);
    // A kind the mode's list lacks still brings an enemy, so that the level can be finished.
    if (!t) t = pick(mode() == GameMode::Classic ? _zombiesenemies : enemies);
    return t;
}

// Creates an enemy and stores the index of its spawn point on it. A missing point or template is
// logged and gives null, so the caller must not count on an enemy.
GameObject* GameManager::spawnAt(int kind, int point) {
    GameObject* at = spawnPoint(point);
    const Template* t = enemyTemplate(kind);
    if (!at || !t) {
        log().write("GameManager: cannot spawn an enemy of kind " + std::to_string(kind) + " at spawn point " +
                    std::to_string(point) + (t ? "" : ": no enemy template") + (at ? "" : ": no such spawn point"));
        return nullptr;
    }
    GameObject& enemy = engine().instantiate(*t, at->transform().position(), at->transform().rotation());
    // The component may sit on the enemy's root or on one of its children, so both are searched
    // before a new one is added; a second one would leave the template's own without the index.
    SpawnLocation* location = enemy.getComponent<SpawnLocation>();
    if (!location) location = enemy.getComponentInChildren<SpawnLocation>(true);
    if (!location) location = &enemy.addComponent<SpawnLocation>();  // its replacement must know where to come
    location->SetIndex(point);
    return &enemy;
}

// True when the point is not taken. Zeros in randomPoints count as taken too: with {3, 0, 0} the
// points 0 and 3 are refused and 1 is accepted.
bool GameManager::CheckSpawnRand(int randspawn) {
    return std::find(randomPoints.begin(), randomPoints.end(), randspawn) == randomPoints.end();
}

// Returns a spawn point for the next enemy of the wave, or -1 when the wave has to stop. With 4
// points only 1 and 2 can be drawn, so a wave of 3 gets two enemies and then -1.
int GameManager::firstWavePoint(const std::vector<int>& usedThisWave) {
    const int n = spawnPointCount();
    // The designed draw: points 0 to n - 2, each once; entries not yet filled hold 0, so point 0
    // never comes and the last point is never drawn.
    bool freeLeft = false;
    // The draw below repeats until it hits a free point and would never end without one, so this
    // first makes sure that one exists.
    for (int q = 0; q <= n - 2 && !freeLeft; ++q) freeLeft = CheckSpawnRand(q);
    if (freeLeft) {
        int p;
        // The upper bound is left out of the draw: with 6 points this gives 0 to 4, the same range
        // the check above has covered.
        do p = random().range(0, n - 1);
        while (!CheckSpawnRand(p));
        return p;
    }
    // Too few points for the wave: take the usable points not yet taken in this wave (with fewer
    // than 3 points, any point), and when none is left, end the wave there. The first enemy of a
    // wave always comes, so that the level can be played.
    std::vector<int> spare;
    // With 6 points the range is 1 to 4, with 2 points 0 to 1, and with none it is empty because
    // hi is -1.
    const int lo = n >= 3 ? 1 : 0, hi = n >= 3 ? n - 2 : n - 1;
    for (int q = lo; q <= hi; ++q)
        if (std::find(usedThisWave.begin(), usedThisWave.end(), q) == usedThisWave.end()) spare.push_back(q);
    if (!spare.empty()) return spare[static_cast<size_t>(random().range(0, static_cast<int>(spare.size())))];
    return usedThisWave.empty() ? 0 : -1;  // no points at all: the container stands in, once
}

void GameManager::SpawnEnemy() {
    // The first call brings the whole wave. A later call lowers alwaysActiveEnemies to 1 for good
    // and brings a single enemy, and SpawnEnemyOnce compares num with that lowered value.
    if (spawnOnce)
        spawnOnce = false;
    else
        alwaysActiveEnemies = 1;
    // Points of this call only. randomPoints can still hold entries from an earlier call, which
    // must not make firstWavePoint think that this wave has begun.
    std::vector<int> used;
    for (int i = 0; i < alwaysActiveEnemies; ++i) {
        const size_t at = static_cast<size_t>(i);
        // The lists were sized in start from the wave size of that moment. A wave size of 0 leaves
        // them empty, and the single enemy of a later call still needs entry 0.
        if (randomPoints.size() <= at) randomPoints.resize(at + 1, 0);
        if (spawnedEnemy.size() <= at) spawnedEnemy.resize(at + 1);
        const int p = firstWavePoint(used);
        if (p < 0) {
            log().write("GameManager: " + std::to_string(spawnPointCount()) + " spawn points hold a first wave of " +
                        std::to_string(i) + " of " + std::to_string(alwaysActiveEnemies) + " enemies");
            break;
        }
        // Stored before the next round, because CheckSpawnRand reads this list to keep two enemies
        // of the wave off one point.
        randomPoints[at] = p;
        used.push_back(p);
        // Level indices 0 to 2 draw between kinds 0 and 1, later ones from the whole list. The
        // length comes from enemies in the zombie mode as well; enemyTemplate brings the kind into
        // the range of the list it uses.
        const int k = levelNo <= 2 ? random().range(0, 2) : random().range(0, static_cast<int>(enemies.size()));
        randomEnemy = k;
        ++countenemyspawner;
        spawnedEnemy[at] = spawnAt(k, p);
    }
}

// Chooses where a replacement comes and leaves the choice in spawnCounter, which SpawnEnemyOnce
// reads instead of the result. The counter is first brought into range, negative values included:
// with 5 points 7 becomes 2 and -1 becomes 4.
int GameManager::replacementPoint() {
    const int n = spawnPointCount();
    // Has to come before the remainder below, which would divide by zero.
    if (n == 0) return spawnCounter = 0;  // the container itself
    // Past the last point (the counter only grows), the points are used again from the first.
    spawnCounter = ((spawnCounter % n) + n) % n;
    // Without a player every point is far enough, so the function returns at the first test and
    // the distance loop at the end runs only with Player set.
    auto farEnough = [&](int p) {
        return !Player || glm::distance(Player->transform().position(), spawnPoint(p)->transform().position()) >
                              kReplacementDistance;
    };
    if (farEnough(spawnCounter)) return spawnCounter;
    // The designed retry: random points 1 to n - 2 (a draw of 0 keeps the current point).
    bool anyFar = false;
    // Looks for a far point among those the draw can reach, so that the random tries are not spent
    // in vain.
    for (int q = 1; q <= n - 2 && !anyFar; ++q) anyFar = farEnough(q);
    if (anyFar) {
        // The tries are limited so that bad luck cannot hold up the frame for ever; the scan after
        // them then takes the first far point, which is known to exist.
        for (int tries = 0; tries < 10000; ++tries) {
            if (const int r = random().range(0, n - 1); r != 0) spawnCounter = r;
            if (farEnough(spawnCounter)) return spawnCounter;
        }
        for (int q = 1; q <= n - 2; ++q)
            if (farEnough(q)) return spawnCounter = q;
    }
    // The player is within reach of every point the retry can draw: the farthest point of all, so
    // the level still gets its enemy.
    int best = spawnCounter;
    // Below any distance, so the first point is taken even when the player stands exactly on it;
    // of equally distant points the lowest index stays.
    float bestDistance = -1;
    for (int q = 0; q < n; ++q) {
        const float d = glm::distance(Player->transform().position(), spawnPoint(q)->transform().position());
        if (d > bestDistance) bestDistance = d, best = q;
    }
    return spawnCounter = best;
}

// Brings at most one replacement for each time spOnce is false. The flag is set at the end even
// when no enemy came, so further calls do nothing until it is cleared.
void GameManager::SpawnEnemyOnce(int spawnValue) {
    // The first wave and the replacements share one count: with an EnemyCounter of 10 and a first
    // wave of 3, seven replacements can follow.
    if (!spOnce && levelStats && countenemyspawner < levelStats->EnemyCounter) {
        // 0 means no particular point: the counter goes on from where the last replacement left
        // it.
        if (spawnValue != 0) spawnCounter = spawnValue;
        replacementPoint();
        // Replacements in level indices 0 to 2 are always kind 0, while the first wave of those
        // levels mixes kinds 0 and 1.
        const int k = levelNo < 3 ? 0 : random().range(0, static_cast<int>(enemies.size()));
        randomEnemy = k;
        if (num < alwaysActiveEnemies) {
            ++countenemyspawner;
            spawnAt(k, spawnCounter);
            // Moves on so that the next call without a point of its own starts from the
            // neighbouring one; replacementPoint wraps it past the end.
            ++spawnCounter;
        }
    }
    spOnce = true;
}

// ---- kill accounting ----------------------------------------------------------------------------

void GameManager::AddEnemy() {
    // Kills are counted and shown even after the player's death; only the win is withheld further
    // down.
    ++enemydeadcount;
    setText(Enemycounter, " " + std::to_string(enemydeadcount));
    if (UIManager::instance) setActive(UIManager::instance->_coineffect, true);
    // The test is for equality, so the win starts once: with an EnemyCounter of 10 the tenth kill
    // passes and an eleventh is turned away here.
    if (!levelStats || enemydeadcount != levelStats->EnemyCounter) return;
    if (outcome_ == Outcome::Lost) {
        log().write("GameManager: the winning kill came after the player's death; the level is lost");
        return;
    }
    // Set at once and not with the delayed effect, so that a death in the next 1.5 seconds no
    // longer turns the level into a loss.
    outcome_ = Outcome::Won;
    if (CalculateTime::instance) CalculateTime::instance->starttime = false;
    // First step of a chain of delayed calls: the effect 1.5 seconds after the kill, the dialog at
    // 4.5 seconds and the stop of game time at 7.5.
    invoke("ShowWinEffect", 1.5f);
}

// More than a refresh of the text: each call also hands the kill bounty to the profile, so it
// belongs to one kill and must not be used just to redraw the number.
void GameManager::UpdateCoinText() {
    profile().SetTotalGolds(kKillBounty);
    setText(coins, std::to_string(profile().GetTotalGolds()));
}

void GameManager::countHeadshotKill() {
    if (UIManager::instance) UIManager::instance->HeadshootClip();
    setActive(headshootimage, true);
    // The count for this level, shown in the win dialog; the two profile calls below record the
    // same kill for the player's totals.
    ++headshootcount;
    profile().SetHeadShot(1);
    profile().SetTotalKills(1);
}

// ---- outcome ------------------------------------------------------------------------------------

void GameManager::setControlsActive(bool on) {
    for (auto& o : FPSController) setActive(o, on);
    // The effects camera takes the opposite state: it comes on when the controls go off.
    setActive(FxCamera, !on);
}

// The short celebration before the dialog. Game time and the player's controls go on until
// WinLevelDialogue.
void GameManager::ShowWinEffect() {
    setGlobalVolume(0);
    setActive(crosshair, false);
    if (UIManager* ui = UIManager::instance.get()) {
        setActive(ui->_winnerwinner, true);
        setActive(ui->_winnerwinnersound, true);
    }
    invoke("WinLevelDialogue", 3.0f);
}

void GameManager::WinLevelDialogue() {
    UIManager* ui = UIManager::instance.get();
    if (ui) setActive(ui->_winnerwinner, false);
    setActive(levelcompletesound, true);
    setControlsActive(false);
    // The bonus goes in before the total is read, so the score on the dialog already includes it.
    profile().SetTotalGolds(kWinBonus);
    setText(levelcompletescore, std::to_string(profile().GetTotalGolds()));
    setText(levelcompletekill, std::to_string(enemydeadcount));
    setText(levelcompleteheadshot, std::to_string(headshootcount));
    if (ui) setActive(ui->WinDialouge, true);
    // Game time runs for 3 more seconds, so time scale alone would not show that play is over;
    // update() and playScreenOpen() rely on this flag for that stretch.
    isdialogOpen = true;
    if (ui) setActive(ui->_specialReward, true);
    UnlockLevel();
    AnalyticsCHeck(true);
    invoke("stopTime", 3.0f);
}

// Opens the next level only when the one just won is the newest open one: with 5 and 5 the
// unlocked index becomes 6, while replaying level 2 with 5 unlocked changes nothing.
void GameManager::UnlockLevel() {
    const std::optional<LevelKeys> keys = levelKeysOf(activeSceneName(), mode());
    if (!keys) return;
    const int current = store().getInt(keys->currentLevel);
    const int unlocked = store().getInt(keys->unlockedLevels);
    if (current == unlocked) store().setInt(keys->unlockedLevels, unlocked + 1);
}

void GameManager::AnalyticsCHeck(bool value) {
    // smanager keeps 0 outside the four environments: the second campaign must not report as the first.
    if (isSecondCampaign(activeSceneName())) return;
    // smanager can also be set from content, so it is checked against the table before it picks an
    // event name.
    if (smanager >= 0 && smanager < kPlaySceneCount) progressionStart(levelResultEventName(smanager, value, levelNo));
}

// A method of its own so that WinLevelDialogue can call it by name after a delay.
void GameManager::stopTime() { setTimeScale(0); }

// Settles the outcome before the loss dialog opens, so that a kill landing in between cannot win
// the level. A level already won stays won.
void GameManager::playerDied() {
    if (outcome_ == Outcome::Playing) outcome_ = Outcome::Lost;
}

void GameManager::LoseLevel() {
    if (outcome_ == Outcome::Won) {
        log().write("GameManager: the player died after the winning kill; the level stays won");
        return;
    }
    if (lossShown_) return;  // one loss per level: one dialog, one result event
    // Set here as well, for a loss that was not announced through playerDied().
    outcome_ = Outcome::Lost;
    lossShown_ = true;
    setGlobalVolume(0);
    // The loss stops game time at once, unlike the win, which lets it run for 3 seconds behind its
    // dialog.
    setTimeScale(0);
    setActive(levelfailedsound, true);
    setControlsActive(false);
    setActive(crosshair, false);
    if (UIManager* ui = UIManager::instance.get()) setActive(ui->LoseDialouge, true);
    isdialogOpen = true;
    AnalyticsCHeck(false);
}

// ---- health and grenades ------------------------------------------------------------------------

FpsPlayer* GameManager::playerController() const {
    if (!Player) return nullptr;
    // The controller may be on the player object itself or on one of its children.
    if (auto* p = Player->getComponent<FpsPlayer>()) return p;
    return Player->getComponentInChildren<FpsPlayer>(true);
}

// Lowers only the bar, not the player's hit points. The bar runs from 0 to 1 for 100 points: an
// Impact of 20 takes off 0.2. Heal calls are ignored because UseHealth raises the bar itself.
void GameManager::UpdatePlayerHealth(float Impact, bool Heal) {
    if (Heal || !healthbar) return;
    healthbar->setFillAmount(healthbar->fillAmount() + Impact / -100.0f);
}

void GameManager::PlayHurtSound() {
    if (!SFXPlayer) return;
    SFXPlayer->setVolume(1.0f);
    // A slightly different pitch each time keeps repeated hits from sounding the same.
    SFXPlayer->pitch = random().range(0.8f, 1.2f);
    if (HurtSound) SFXPlayer->playOneShot(*HurtSound);
    // The source ends at volume 0.75 and pitch 1, whatever it had before the call.
    SFXPlayer->setVolume(0.75f);
    SFXPlayer->pitch = 1.0f;
}

// Spends one medkit if there is one and the player needs it. The checks come before any change, so
// a refused use costs nothing and only shows its note.
void GameManager::UseHealth() {
    healthvalue = profile().GettotalHealth();
    // A count below 0 (only an edited save holds one) is no medkit either: none is spent from it.
    if (healthvalue <= 0) {
        setActive(healthinfo, true);
        return;
    }
    // A medkit fills a quarter of the bar, so above 0.75 part of it would be lost. Exactly 0.75 is
    // accepted and ends at 1.
    if (healthbar && healthbar->fillAmount() > 0.75f) {
        setActive(alreadyenoughhealth, true);
        invoke("hidehealtheffect", 2.0f);
        return;
    }
    if (SoundHandler::instance) SoundHandler::instance->TriggerMedkitsoundSFX();
    setActive(healthEffect, true);
    // The argument is a change, not a new total: -1 takes one medkit away, and AddHealth passes 1
    // to add one.
    profile().SettotalHealth(-1);
    setText(playertotalHealth, std::to_string(profile().GettotalHealth()));
    if (auto* own = getComponent<AudioSource>(); own && usehealthsound) own->playOneShot(*usehealthsound);
    if (FpsPlayer* p = playerController()) p->heal(kMedkitHeal);
    // Must stay in step with kMedkitHeal: 25 of 100 hit points are 0.25 of the bar.
    if (healthbar) healthbar->setFillAmount(healthbar->fillAmount() + 0.25f);
    invoke("hidehealtheffect", 2.0f);
}

// Both ways out of UseHealth that start the delay end here, so it hides the effect and the refusal
// note alike.
void GameManager::hidehealtheffect() {
    setActive(healthEffect, false);
    setActive(alreadyenoughhealth, false);
}

// Redraws the medkit number from the profile, for a stock changed without going through this
// class.
void GameManager::HealthCheck() { setText(playertotalHealth, std::to_string(profile().GettotalHealth())); }

// Adds to the stock only; the player's health stays as it is until UseHealth.
void GameManager::AddHealth() {
    profile().SettotalHealth(1);
    setText(playertotalHealth, std::to_string(profile().GettotalHealth()));
}

// Raises the grenade stock in the profile and shows the new total on the HUD.
void GameManager::AddGrenade() {
    profile().SetTotalBomb(1);
    setText(grenade, std::to_string(profile().GetTotalBomb()));
}

// Only redraws the number, for when the stock has already been changed in the profile.
void GameManager::UpdateGrenadeText() { setText(grenade, std::to_string(profile().GetTotalBomb())); }

// ---- registration -------------------------------------------------------------------------------

void GameManager::bind(Binder<GameManager>& b) {
    using G = GameManager;
    // What every play scene must give the level play; the rest may be left out.
    b.field("Levels", &G::Levels).required = true;
    b.field("activeLevel", &G::activeLevel);
    b.field("Player", &G::Player).required = true;
    b.field("playerweapon", &G::playerweapon).required = true;
    b.field("playerPosition", &G::playerPosition).required = true;
    b.field("levelStats", &G::levelStats);
    b.field("FPSController", &G::FPSController);
    b.field("FxCamera", &G::FxCamera);
    b.field("healthbar", &G::healthbar).required = true;
    b.field("levelNo", &G::levelNo);
    // Values set in content for this list and for spawnedEnemy last only in a team match; in the
    // other modes start() replaces both.
    b.field("randomPoints", &G::randomPoints);
    b.field("spawnEnemyQty", &G::spawnEnemyQty);
    b.field("alwaysActiveEnemies", &G::alwaysActiveEnemies);
    b.field("enemyCounter", &G::enemyCounter);
    b.field("randomEnemy", &G::randomEnemy);
    b.field("spawnPoints", &G::spawnPoints).required = true;
    b.field("spawnedEnemy", &G::spawnedEnemy);
    // Needed in both modes: the draw of a kind uses the length of this list, and enemyTemplate
    // falls back from one list to the other.
    b.field("enemies", &G::enemies).required = true;
    b.field("_zombiesenemies", &G::_zombiesenemies).required = true;
    b.field("myAudio", &G::myAudio);
    b.field("num", &G::num);
    b.field("spawnOnce", &G::spawnOnce);
    // Content can choose the point where replacements begin, since SpawnEnemyOnce(0) goes on from
    // this value.
    b.field("spawnCounter", &G::spawnCounter);
    b.field("spOnce", &G::spOnce);
    b.field("levelnotext", &G::levelnotext);
    b.field("levelcompletesound", &G::levelcompletesound);
    b.field("levelfailedsound", &G::levelfailedsound);
    b.field("HealthUnit", &G::HealthUnit);
    b.field("SFXPlayer", &G::SFXPlayer);
    b.field("HurtSound", &G::HurtSound);
    b.field("countenemyspawner", &G::countenemyspawner);
    b.field("coins", &G::coins);
    b.field("EnemyTotalSpawn", &G::EnemyTotalSpawn);
    b.field("Enemycounter", &G::Enemycounter);
    b.field("enemydeadcount", &G::enemydeadcount);
    b.field("crosshair", &G::crosshair);
    b.field("headshootimage", &G::headshootimage);
    b.field("headshootcount", &G::headshootcount);
    b.field("grenade", &G::grenade);
    b.field("autoShootEnabled", &G::autoShootEnabled);
    b.field("autoShoottoggle", &G::autoShoottoggle);
    b.field("playertotalHealth", &G::playertotalHealth);
    b.field("healthinfo", &G::healthinfo);
    b.field("alreadyenoughhealth", &G::alreadyenoughhealth);
    b.field("healthEffect", &G::healthEffect);
    b.field("healthvalue", &G::healthvalue);
    b.field("usehealthsound", &G::usehealthsound);
    b.field("source", &G::source);
    b.field("totalcash", &G::totalcash);
    b.field("modevalue", &G::modevalue);
    b.field("levelcompletescore", &G::levelcompletescore);
    b.field("levelcompletekill", &G::levelcompletekill);
    b.field("levelcompleteheadshot", &G::levelcompleteheadshot);
    b.field("_directionalLight", &G::_directionalLight);
    b.field("TDMEnemyDeathCount", &G::TDMEnemyDeathCount);
    b.field("TDMFriendDeathCount", &G::TDMFriendDeathCount);
    b.field("TDMEnemyDeathText", &G::TDMEnemyDeathText);
    b.field("TDMFriendDeathText", &G::TDMFriendDeathText);
    b.field("enemypositions", &G::enemypositions);
    b.field("friendspositions", &G::friendspositions);
    b.field("PlayerTransformTDM", &G::PlayerTransformTDM);
    b.field("_hidegameObject", &G::_hidegameObject);
    b.field("_showgameObject", &G::_showgameObject);
    b.field("_tdmPanel", &G::_tdmPanel);
    b.field("isdialogOpen", &G::isdialogOpen);
    b.field("smanager", &G::smanager);
    b.field("RespawnText", &G::RespawnText);
    b.field("AvatarBox", &G::AvatarBox);
    b.field("AvatarBoxText", &G::AvatarBoxText);

    // The delayed calls above find their methods by these strings, so a renamed entry needs the
    // same change in its invoke() call.
    b.method("SetScenemanager", &G::SetScenemanager);
    b.method("SetLevels", &G::SetLevels);
    b.method("StartLevel", &G::StartLevel);
    b.method("playerspawnposition", &G::playerspawnposition);
    b.method("ActivateDialogBox", &G::ActivateDialogBox);
    b.method("DeactivateDialogBox", &G::DeactivateDialogBox);
    b.method("SpawnEnemy", &G::SpawnEnemy);
    b.method("CheckSpawnRand", &G::CheckSpawnRand);
    b.method("SpawnEnemyOnce", &G::SpawnEnemyOnce);
    b.method("AddEnemy", &G::AddEnemy);
    b.method("UpdateCoinText", &G::UpdateCoinText);
    b.method("ShowWinEffect", &G::ShowWinEffect);
    b.method("WinLevelDialogue", &G::WinLevelDialogue);
    b.method("UnlockLevel", &G::UnlockLevel);
    b.method("AnalyticsCHeck", &G::AnalyticsCHeck);
    b.method("stopTime", &G::stopTime);
    b.method("LoseLevel", &G::LoseLevel);
    // Two arguments don't fit a binding; a bound call is always a damage (Heal = false).
    b.extension<float>("UpdatePlayerHealth", [](G& g, float impact) { g.UpdatePlayerHealth(impact, false); });
    b.method("PlayHurtSound", &G::PlayHurtSound);
    b.method("UseHealth", &G::UseHealth);
    b.method("HealthCheck", &G::HealthCheck);
    b.method("AddHealth", &G::AddHealth);
    b.method("hidehealtheffect", &G::hidehealtheffect);
    b.method("AddGrenade", &G::AddGrenade);
    b.method("UpdateGrenadeText", &G::UpdateGrenadeText);
    // The team match adds its own entries to the same binder; its fields are already among those
    // above.
    bindTeamMatch(b);
}

}  // namespace game
