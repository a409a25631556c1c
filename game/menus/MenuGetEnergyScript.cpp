/*
 * Runs the two ways to earn energy and keeps track of which puzzle level comes next. A press on
 * the mini game makes a puzzle panel from the prefab; its completion both moves the stored level
 * on and starts a delayed grant. The ad way waits for the ad service's callback and then uses the
 * same delayed grant. Other code can reach the puzzle through the IGetEnergyMiniGame seam, with
 * its own completion callback in place of the grant. Energy, ads and analytics come through seams
 * that are looked up at each use and may be absent.
 */
#include "game/menus/MenuGetEnergyScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/IAds.h"
#include "game/core/IAnalytics.h"
#include "game/core/IEnergyModel.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/puzzles/UnblockMiniGameScript.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kRefillSound = 195;

void post(const std::string& name, const std::string& key, int value) {
    if (IAnalytics* a = Seam<IAnalytics>::get(name.c_str())) a->postAnalytics(name, key, value);
}
void post(const std::string& name, const std::string& key, const std::string& value) {
    if (IAnalytics* a = Seam<IAnalytics>::get(name.c_str())) a->postAnalytics(name, key, value);
}
}  // namespace

void MenuGetEnergyScript::awake() {
    // The first menu keeps both Instance and the seam; a later one made while it lives leaves them
    // alone.
    if (!Instance) {
        Instance = this;
        Seam<IGetEnergyMiniGame>::attach(this);
    }
    if (!animator) animator = getComponent<eng::Animator>();
    auto& prefs = eng::Prefs::instance();
    // Picks up the level reached in an earlier run; without the key the field keeps its own value.
    if (prefs.hasKey(levelKey)) currMiniGameInd = prefs.getInt(levelKey);
}

void MenuGetEnergyScript::start() {
    initTexts();
}

void MenuGetEnergyScript::onEnable() {
    // A menu made on its own (content checks, tools) has no event bus to listen to.
    bool bus = false;
    for (eng::GameObject* go : eng::World::current().objects())
        if (go->activeInHierarchy() && go->getComponent<EventManager>()) bus = true;
    if (!bus) return;
    // Remembered so that onDisable removes just a subscription that was really made.
    listening_ = true;
    EventManager::StartListening(MyEventsNames::COINS_COUNT_CHANGED,
                                 EventListener::bind<&MenuGetEnergyScript::onCoinsChanged>(this));
}

void MenuGetEnergyScript::onDisable() {
    if (!listening_) return;
    listening_ = false;
    EventManager::StopListening(MyEventsNames::COINS_COUNT_CHANGED,
                                EventListener::bind<&MenuGetEnergyScript::onCoinsChanged>(this));
}

void MenuGetEnergyScript::onDestroy() {
    if (Instance.get() == this) Instance.reset();
    Seam<IGetEnergyMiniGame>::detach(this);
}

void MenuGetEnergyScript::initTexts() {
    const IEnergyModel* e = Seam<IEnergyModel>::get("GetEnergyAddCountInt");
    auto caption = [&](int type) {
        // With no energy model the static default amounts are shown instead, so the captions still
        // carry a number.
        return "+" + std::to_string(e ? e->GetEnergyAddCountInt(type)
                                      : IEnergyModel::gameEnergyAddCount(type));
    };
    if (eng::Text* t = TextEnergyCountMiniGame.get()) t->setText(caption(miniGame));
    if (eng::Text* t = TextEnergyCountRewardAd.get()) t->setText(caption(rewardAd));
    // No advertising service: the ad way is there but cannot be pressed.
    if (eng::Button* b = rewardAdButton.get()) b->setInteractable(Seam<IAds>::attached());
}

void MenuGetEnergyScript::refreshCoins() {
    // The player's coins are unlimited.
    if (eng::GameObject* g = ImageUnlimitedGO.get()) g->setActive(true);
    if (eng::Text* t = coinsCountText.get()) t->setText("");
}

void MenuGetEnergyScript::show() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    refreshCoins();
    initTexts();
}

void MenuGetEnergyScript::hide() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
}

void MenuGetEnergyScript::pressedBackBtn() {
    hide();
}

void MenuGetEnergyScript::pressedOnMiniGame() {
    // The grant belongs to this way in: panelMiniGameComplete is the callback passed here, while
    // other callers of ShowGetEnergyMiniGame bring their own and decide what completion earns.
    ShowGetEnergyMiniGame(eng::Delegate<>::bind<&MenuGetEnergyScript::panelMiniGameComplete>(this));
}

void MenuGetEnergyScript::ShowGetEnergyMiniGame(std::function<void()> onComplete) {
    ShowGetEnergyMiniGame(eng::Delegate<>::fromFunction(std::move(onComplete)));
}

void MenuGetEnergyScript::ShowGetEnergyMiniGame(const eng::Delegate<>& onComplete) {
    // With no container set, the panel becomes a child of the menu itself.
    eng::GameObject* parent = miniGameContainerGO ? miniGameContainerGO.get() : &gameObject();
    eng::GameObject* panel = eng::instantiate(unblockMiniGamePrefab, &parent->transform());
    if (!panel) return;
    panelGO = panel;
    auto* game = panel->getComponent<UnblockMiniGameScript>();
    if (!game) {
        eng::log::error("get-energy mini game \"{}\" has no unblock puzzle",
                        unblockMiniGamePrefab.path);
        eng::destroy(panel);
        return;
    }
    game->setAsGetEnergyPanel();
    // Both listeners hang on the puzzle's completion, so a puzzle left unsolved leaves the level
    // where it was.
    game->addCompleteListener(onComplete);
    game->addCompleteListener(eng::Delegate<>::bind<&MenuGetEnergyScript::IncMiniGameInd>(this));
    game->CurrGameInd(currMiniGameInd);
    post("Show_Energy_Game", "ind", currMiniGameInd);
}

int MenuGetEnergyScript::calcNextCurrMiniGameInd(int ind) {
    // Level 24 gives 25; 25 is the last (26 - 1), so it gives 14, and levels 0 to 13 do not come
    // again.
    return ind >= miniGamesCount - 1 ? miniGamesFirstHardLevel : ind + 1;
}

void MenuGetEnergyScript::IncMiniGameInd() {
    currMiniGameInd = calcNextCurrMiniGameInd(currMiniGameInd);
    eng::Prefs::instance().setInt(levelKey, currMiniGameInd);
    post("Complete_Energy_Game", "ind", currMiniGameInd);
}

eng::Sequence MenuGetEnergyScript::grantLater(float delay, int addEnergyType) {
    co_await eng::seconds(delay);
    // The model is looked up after the wait, not before it, since it may be gone by then.
    if (IEnergyModel* e = Seam<IEnergyModel>::get("addEnergy")) e->addEnergyOfType(addEnergyType);
    SoundManager::PlaySound(kRefillSound);
}

void MenuGetEnergyScript::panelMiniGameComplete() {
    startSequence(grantLater(2, miniGame));
}

void MenuGetEnergyScript::pressedOnRewaedAd() {
    IAds* ads = Seam<IAds>::get("showReward_Coins");
    if (!ads) return;
    // The ad may end after the menu is destroyed; the Ref then gives null and the callback does
    // nothing.
    eng::Ref<MenuGetEnergyScript> self(this);
    ads->showReward_Coins([self] {
        if (MenuGetEnergyScript* m = self.get()) m->onRewardComplete();
    });
    post("Reward_Ad_TryShow", "type", std::string("energy"));
}

void MenuGetEnergyScript::onRewardComplete() {
    startSequence(grantLater(0.5f, rewardAd));
    post("Reward_Ad_Complete", "type", std::string("energy"));
}

}  // namespace gh
