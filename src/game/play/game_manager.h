#pragma once
// The level play of a classic or zombie level: which level is played, the HUD counters, the enemy
// waves and their replacements, kill and headshot accounting, the win and loss sequences, the
// player's health bar, medkits and grenades. In team deathmatch: the set-up, the two team scores,
// the respawn texts and the end of the match (game_manager_tdm.cpp).
#include <string>
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/platform/ui.h"
#include "game/play/level_stats.h"
#include "game/profile/game_mode.h"

namespace game {

class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;

    Ref<GameObject> Levels;
    Ref<GameObject> activeLevel;
    Ref<GameObject> Player;
    Ref<WeaponInventory> playerweapon;
    Ref<GameObject> playerPosition;
    Ref<LevelStats> levelStats;
    std::vector<Ref<GameObject>> FPSController;
    Ref<GameObject> FxCamera;
    Ref<Image> healthbar;
    int levelNo = 0;
    std::vector<int> randomPoints;
    int spawnEnemyQty = 0;
    int alwaysActiveEnemies = 0;
    int enemyCounter = 0;
    Ref<GameObject> spawnPoints;
    std::vector<Ref<GameObject>> spawnedEnemy;
    std::vector<const Template*> enemies;
    Ref<AudioSource> myAudio;
    int num = 0;
    bool spOnce = false;
    Ref<Text> levelnotext;
    Ref<GameObject> levelcompletesound;
    Ref<GameObject> levelfailedsound;
    Ref<AudioSource> SFXPlayer;
    const AudioClip* HurtSound = nullptr;
    Ref<Text> coins;
    Ref<Text> EnemyTotalSpawn;
    Ref<Text> Enemycounter;
    Ref<GameObject> crosshair;
    Ref<GameObject> headshootimage;
    int headshootcount = 0;
    Ref<Text> grenade;
    bool autoShootEnabled = true;
    Ref<Toggle> autoShoottoggle;
    Ref<Text> playertotalHealth;
    Ref<GameObject> healthinfo;
    Ref<GameObject> alreadyenoughhealth;
    Ref<GameObject> healthEffect;
    const AudioClip* usehealthsound = nullptr;
    Ref<AudioSource> source;
    Ref<Text> totalcash;
    int modevalue = 0;
    GameMode mode() const { return gameModeOf(modevalue); }
    Ref<Text> levelcompletescore, levelcompletekill, levelcompleteheadshot;
    Ref<GameObject> _directionalLight;
    int TDMEnemyDeathCount = 0;
    int TDMFriendDeathCount = 0;
    Ref<Text> TDMEnemyDeathText, TDMFriendDeathText;
    Ref<GameObject> enemypositions, friendspositions;
    Ref<GameObject> PlayerTransformTDM;
    std::vector<Ref<GameObject>> _hidegameObject, _showgameObject;
    Ref<GameObject> _tdmPanel;
    Ref<Text> RespawnText;
    Ref<GameObject> AvatarBox;
    Ref<Text> AvatarBoxText;

    // The entry of the player's weapon list that holds the grenade weapon.
    static constexpr int kGrenadeWeaponEntry = 11;
    static constexpr float kReplacementDistance = 30.0f;
    static constexpr int kKillBounty = 50;
    static constexpr int kWinBonus = 200;
    static constexpr float kMedkitHeal = 25.0f;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Level start
    void SetScenemanager();
    void SetLevels();
    void StartLevel();
    void playerspawnposition();
    void ActivateDialogBox();
    void DeactivateDialogBox();

    // Spawning and kill accounting
    void SpawnEnemy();
    bool CheckSpawnRand(int randspawn);
    void SpawnEnemyOnce(int spawnValue);
    void AddEnemy();
    void UpdateCoinText();
    // A headshot kill by the player: sound, picture, the level's count and the profile's totals.
    void countHeadshotKill();

    // Outcome
    void ShowWinEffect();
    void WinLevelDialogue();
    void UnlockLevel();
    void AnalyticsCHeck(bool value);
    void stopTime();
    void LoseLevel();

    // Health and grenades
    void UpdatePlayerHealth(float Impact, bool Heal);
    void PlayHurtSound();
    void UseHealth();
    void HealthCheck();
    void AddHealth();
    void hidehealtheffect();
    void AddGrenade();
    void UpdateGrenadeText();

    // Team deathmatch
    void UpdateTDMScore(bool EnemyDeath);
    void TDMFriendDeath();
    void TDMEnemyDeath();
    void ReactivateHealth();
    void CallRespawnText();
    void DeactivateRespawnText();
    void CallRespawnScreen();
    void DecallRespawnScreen();
    void InstantiateEnemyposition();
    void TimeOver();
    void ShowTDMDialogue();
    static constexpr int kMatchBonus = 500;
    static constexpr float kFirstLifeHitPoints = 150;
    static constexpr float kRespawnHitPoints = 100;

    // Where the level stands: decided by whichever comes first, the winning kill or the player's death.
    enum class Outcome { Playing, Won, Lost };
    Outcome outcome() const { return outcome_; }
    // The player's death was seen (before the loss dialog opens).
    void playerDied();
    // The level runs with no dialog, pause or weapon panel over it: a desktop window captures the
    // mouse for look and fire only then.
    bool playScreenOpen() const;

    static void bind(Binder<GameManager>& b);
    static void bindTeamMatch(Binder<GameManager>& b);

private:
    int spawnPointCount() const;
    // Spawn point p, or the container itself when it has no points at all.
    GameObject* spawnPoint(int p) const;
    const Template* enemyTemplate(int kind) const;
    GameObject* spawnAt(int kind, int point);
    int firstWavePoint(const std::vector<int>& usedThisWave);
    int replacementPoint();
    FpsPlayer* playerController() const;
    void setControlsActive(bool on);
    void startTeamMatch();

    int randomEnemy = 0;
    std::vector<const Template*> _zombiesenemies;
    bool spawnOnce = true;
    int spawnCounter = 0;
    float HealthUnit = 0;
    int countenemyspawner = 0;
    int enemydeadcount = 0;
    int healthvalue = 0;
    bool isdialogOpen = false;
    int smanager = 0;
    Outcome outcome_ = Outcome::Playing;
    bool lossShown_ = false;
};

}  // namespace game
