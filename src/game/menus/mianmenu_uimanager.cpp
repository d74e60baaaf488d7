/*
 * Runs the main menu by switching whole panels on and off. awake restores the sound and fills in
 * the player's name and totals, then start shows the main panel. The navigation methods go through
 * switchPanels, and the mode buttons reach it through chooseMode, which first saves the mode that
 * the level panels read. Name edits travel from the text or its input field to the store and back
 * to all name texts.
 */
#include "game/menus/mianmenu_uimanager.h"

#include <string>

#include "game/platform/analytics.h"
#include "game/profile/player_preference_manager_script.h"
#include "game/profile/saved_keys.h"

namespace game {

namespace {
playerPreferenceManagerScript& profile() { return playerPreferenceManagerScript::get(); }

// A name text that sits on an input field is that field's style; what it shows is the field's text.
InputField* fieldOf(const Ref<Text>& t) { return t ? t->getComponent<InputField>() : nullptr; }
}  // namespace

void MianmenuUimanager::awake() {
    if (!instance) instance = this;
    // The volume is global and TimerUI sets it to 0 when a match runs out, so the menu has to
    // raise it again.
    setGlobalVolume(1);
    InitializePlayerStats();
}

void MianmenuUimanager::start() {
    // Clears a time scale left by an earlier scene, such as the half speed of the cutscene's
    // second stage.
    setTimeScale(1);
    MainMenu();
    // The panel shows while the saved value is 0. Storing 1 straight away, not when the panel is
    // closed, means a later start skips it.
    if (store().getInt(savedKey::welcomepanel) == 0) {
        setActive(welcomepanel, true);
        store().setInt(savedKey::welcomepanel, 1);
    }
    progressionStart("MainMenu");
}

void MianmenuUimanager::update() {
    sf::CursorState& cursor = engine().cursor();
    // Set again in each update, so a cursor lock applied elsewhere lasts no longer than the next
    // one.
    cursor.visible = true;
    cursor.locked = false;
}

void MianmenuUimanager::showNames(const std::string& name) {
    for (const Ref<Text>& t : PlayerNameText) {
        if (!t) continue;
        t->text = name;
        // Setting the label alone is not enough where it sits on an input field, since
        // ClosePlayerstats prefers the field's text.
        if (InputField* field = fieldOf(t)) field->setText(name);
    }
}

void MianmenuUimanager::InitializePlayerStats() {
    showNames(store().getString(savedKey::PlayerName));
    if (Kill) Kill->text = std::to_string(profile().GetTotalKills());
    if (Headshot) Headshot->text = std::to_string(profile().GetHeadShot());
}

void MianmenuUimanager::ClosePlayerstats() {
    // Without the editable text nothing is saved and the stored name stays.
    if (PlayerNameText.size() < 2 || !PlayerNameText[1]) return;
    const InputField* field = fieldOf(PlayerNameText[1]);
    store().setString(savedKey::PlayerName, field ? field->text() : PlayerNameText[1]->text);
    // Read back from the store so the other name texts pick up the edit too.
    showNames(store().getString(savedKey::PlayerName));
}

void MianmenuUimanager::switchPanels(std::initializer_list<const Ref<GameObject>*> hidden,
                                     std::initializer_list<const Ref<GameObject>*> shown) {
    // Hiding comes first, so a panel named in both lists would end up shown.
    for (const Ref<GameObject>* p : hidden) setActive(*p, false);
    for (const Ref<GameObject>* p : shown) setActive(*p, true);
}

void MianmenuUimanager::chooseMode(int mode, std::initializer_list<const Ref<GameObject>*> hidden,
                                   const Ref<GameObject>& shown) {
    // Must precede switchPanels: LevelSelection::onEnable reads the saved mode when its panel is
    // activated, and a later save would leave it with the old one.
    profile().SetModeSelection(mode);
    click();
    switchPanels(hidden, {&shown});
}

void MianmenuUimanager::MainMenu() {
    click();
    // The exit, welcome and loading panels are not in these lists, so going to the main menu
    // leaves them as they are.
    switchPanels({&LevelSelection_ZombieMode, &LevelSelection, &RobotSelection, &ModeSelection, &TDMModeSelection},
                 {&Mainmenu, &cutscene_live});
}

void MianmenuUimanager::Mode_Selection() {
    click();
    switchPanels({&Mainmenu, &LevelSelection, &RobotSelection, &LevelSelection_ZombieMode, &TDMModeSelection,
                  &cutscene_live},
                 {&ModeSelection});
}

// ClassicMode leaves the zombie panel as it is.
void MianmenuUimanager::ClassicMode() {
    chooseMode(0, {&Mainmenu, &RobotSelection, &ModeSelection, &TDMModeSelection, &cutscene_live}, LevelSelection);
}

void MianmenuUimanager::ZombieMode() {
    chooseMode(1, {&Mainmenu, &RobotSelection, &ModeSelection, &LevelSelection, &cutscene_live, &TDMModeSelection},
               LevelSelection_ZombieMode);
}

void MianmenuUimanager::MultiplayerMode() {
    chooseMode(2, {&Mainmenu, &RobotSelection, &ModeSelection, &LevelSelection, &cutscene_live,
                   &LevelSelection_ZombieMode},
               TDMModeSelection);
}

void MianmenuUimanager::Play() {
    click();
    setActive(Loadingbar, true);
    // The loading bar stays up for 1.5 s until Robot_Selection hides it. The call goes by name, so
    // the string has to match the one registered in bind.
    invoke("Robot_Selection", kLoadingBarTime);
}

void MianmenuUimanager::Robot_Selection() {
    switchPanels({&Mainmenu, &LevelSelection, &ModeSelection, &LevelSelection_ZombieMode, &Loadingbar,
                  &TDMModeSelection, &cutscene_live},
                 {&RobotSelection});
}

// The pointer to member picks which page of StoreLinks to open. Without storeLinks the button just
// clicks.
void MianmenuUimanager::openStorePage(std::string StoreLinks::*page) {
    click();
    if (storeLinks) openUrl(storeLinks->*page);
}

void MianmenuUimanager::MoreBtn() { openStorePage(&StoreLinks::moreGames); }
void MianmenuUimanager::Rateus() { openStorePage(&StoreLinks::rateGame); }
void MianmenuUimanager::VarnokAd() { openStorePage(&StoreLinks::promotedGame); }

// ExitGame and showexitpanel do the same, as do ExitNo and close; ExitYes alone quits, with no
// further question.
void MianmenuUimanager::ExitGame() { setActive(Exitpanel, true); }
void MianmenuUimanager::showexitpanel() { setActive(Exitpanel, true); }
void MianmenuUimanager::ExitYes() { engine().quit(); }
void MianmenuUimanager::ExitNo() { setActive(Exitpanel, false); }
void MianmenuUimanager::close() { setActive(Exitpanel, false); }

void MianmenuUimanager::welcomepanelHide() {
    playOwnOneShot(*this, rewardClickSound);
    setActive(welcomepanel, false);
}

void MianmenuUimanager::closeclickSfX() { playOwnOneShot(*this, closeClickSound); }

void MianmenuUimanager::bind(Binder<MianmenuUimanager>& b) {
    using M = MianmenuUimanager;
    for (auto [name, member] : {std::pair{"Mainmenu", &M::Mainmenu}, {"cutscene_live", &M::cutscene_live},
                                {"LevelSelection", &M::LevelSelection},
                                {"LevelSelection_ZombieMode", &M::LevelSelection_ZombieMode},
                                {"RobotSelection", &M::RobotSelection}, {"ModeSelection", &M::ModeSelection},
                                {"TDMModeSelection", &M::TDMModeSelection}})
        b.field(name, member).required = true;
    b.field("ClickSound", &M::ClickSound);
    b.field("Exitpanel", &M::Exitpanel).required = true;
    b.field("Loadingbar", &M::Loadingbar).required = true;
    b.field("welcomepanel", &M::welcomepanel).required = true;
    b.field("rewardClickSound", &M::rewardClickSound);
    b.field("closeClickSound", &M::closeClickSound);
    b.field("PlayerNameText", &M::PlayerNameText).required = true;
    b.field("Kill", &M::Kill).required = true;
    b.field("Headshot", &M::Headshot).required = true;
    b.field("storeLinks", &M::storeLinks).required = true;
    // Play depends on the "Robot_Selection" entry for its delayed call.
    for (auto [name, fn] : {std::pair{"MainMenu", &M::MainMenu}, {"Mode_Selection", &M::Mode_Selection},
                            {"ClassicMode", &M::ClassicMode}, {"ZombieMode", &M::ZombieMode},
                            {"MultiplayerMode", &M::MultiplayerMode}, {"Play", &M::Play},
                            {"Robot_Selection", &M::Robot_Selection}, {"MoreBtn", &M::MoreBtn},
                            {"Rateus", &M::Rateus}, {"VarnokAd", &M::VarnokAd}, {"ExitGame", &M::ExitGame},
                            {"showexitpanel", &M::showexitpanel}, {"ExitYes", &M::ExitYes}, {"ExitNo", &M::ExitNo},
                            {"close", &M::close}, {"welcomepanelHide", &M::welcomepanelHide},
                            {"closeclickSfX", &M::closeclickSfX}, {"InitializePlayerStats", &M::InitializePlayerStats},
                            {"ClosePlayerstats", &M::ClosePlayerstats}})
        b.method(name, fn);
}

}  // namespace game
