#pragma once
// The dialog side of a play scene: pause, resume, restart, main menu and next level; the game-time
// scale and global volume the level play relies on; the replacement-enemy routine; the headshot
// sound; and the scene objects other parts switch on (coin and victory effects, reward panel).
#include <memory>
#include <string>

#include "game/menus/scene_loading.h"
#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class UIManager : public Behaviour {
public:
    static inline Ref<UIManager> instance;

    Ref<GameObject> PauseDialouge;
    Ref<GameObject> LoadingDialouge;
    Ref<GameObject> WinDialouge;
    Ref<GameObject> LoseDialouge;
    Ref<GameObject> Next;
    bool iscomplete = false;
    Ref<GameObject> destroyall;
    const AudioClip* headshoot = nullptr;
    Ref<GameObject> _reloading;
    const AudioClip* _reloadingsound = nullptr;
    Ref<AudioSource> _reloadingaudiosource;
    Ref<GameObject> _coineffect;
    Ref<GameObject> _specialReward;
    Ref<GameObject> _winnerwinner, _winnerwinnersound;

    static constexpr float kReplacementDelay = 2.0f;

    void awake() override;
    void start() override;
    void update() override;

    void Pause();
    void Resume();
    void Restart();
    void Menu();
    void NextLevel();
    Routine Loading(std::string sceneName);
    void timeover();
    void HeadshootClip();
    void SpawnnewEnemy(int spawnvalue);
    Routine SpawnEnemy(int value);

    bool dialogOpen() const { return isdialogOpen; }
    static void bind(Binder<UIManager>& b);

private:
    std::shared_ptr<AsyncOperation> asyncOperation;
    bool hasSkipped = false;
    Ref<GameObject> temp;
    int vIndex = 0;
    int modevalue = 0;
    bool isdialogOpen = false;
    // This copy only loads: no dialog, no bar.
    SceneLoading loader_{nullptr, asyncOperation, nullptr};
};

}  // namespace game
