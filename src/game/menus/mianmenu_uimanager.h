#pragma once
// The main menu scene's panel switching: main menu, robot selection with the gun shop, modes, the
// level and arena selections; the player's name and totals, the store links, the welcome panel
// and the exit confirmation. The cursor stays free in this scene.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/menus/store_links.h"
#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class MianmenuUimanager : public Behaviour {
public:
    // The first live menu; a menu of an earlier load of the scene gives way to the next one.
    static inline Ref<MianmenuUimanager> instance;

    Ref<GameObject> Mainmenu;
    Ref<GameObject> cutscene_live;
    Ref<GameObject> LevelSelection;
    Ref<GameObject> LevelSelection_ZombieMode;
    Ref<GameObject> RobotSelection;
    Ref<GameObject> ModeSelection;
    Ref<GameObject> TDMModeSelection;
    const AudioClip* ClickSound = nullptr;
    Ref<GameObject> Exitpanel;
    Ref<GameObject> Loadingbar;
    Ref<GameObject> welcomepanel;
    const AudioClip* rewardClickSound = nullptr;
    const AudioClip* closeClickSound = nullptr;
    // Element 1 is the editable name of the statistics panel.
    std::vector<Ref<Text>> PlayerNameText;
    Ref<Text> Kill;
    Ref<Text> Headshot;
    // The store pages (content/settings/store_links.json).
    const StoreLinks* storeLinks = nullptr;

    static constexpr float kLoadingBarTime = 1.5f;

    void awake() override;
    void start() override;
    void update() override;

    void InitializePlayerStats();
    void ClosePlayerstats();
    void MainMenu();
    void Mode_Selection();
    void ClassicMode();
    void ZombieMode();
    void MultiplayerMode();
    void Play();
    void Robot_Selection();
    void MoreBtn();
    void Rateus();
    void VarnokAd();
    void ExitGame();
    void showexitpanel();
    void ExitYes();
    void ExitNo();
    void close();
    void welcomepanelHide();
    void closeclickSfX();

    static void bind(Binder<MianmenuUimanager>& b);

private:
    void click() const { playOwnOneShot(*this, ClickSound); }
    void showNames(const std::string& name);
    // Hides the first panels in their order, then shows the others in theirs.
    void switchPanels(std::initializer_list<const Ref<GameObject>*> hidden,
                      std::initializer_list<const Ref<GameObject>*> shown);
    // A mode button: the mode is stored before the click sounds.
    void chooseMode(int mode, std::initializer_list<const Ref<GameObject>*> hidden, const Ref<GameObject>& shown);
    void openStorePage(std::string StoreLinks::*page);
};

}  // namespace game
