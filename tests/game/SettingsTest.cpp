#include "GameFixture.h"
#include "game/core/MyEventsNames.h"

using gh::GameSettings;
using gt::EventLog;

namespace {

class Settings : public gt::GameWorld {
  protected:
    // One start of the game in a world of its own, over the same preference store.
    struct Start {
        // The world belongs to the Start, so leaving its scope ends that run of the game while the
        // preferences stay. The pointer s is valid only as long as the Start.
        eng::World w;
        GameSettings* s;
        Start() {
            auto* go = w.createGameObject("Managers");
            go->addComponent<gh::EventManager>();
            s = go->addComponent<GameSettings>();
        }
    };
};

}  // namespace

// A saved language wins over the system's. With nothing saved, a known system language is stored
// and announced; Polish, which has no entry, falls back to 1 without either, so the choice is made
// again at the next start. English also gives 1, but is stored.
TEST_F(Settings, LanguageComesFromTheStoreOrFromTheSystem) {
    struct Case {
        const char* system;
        int saved;  // -1: no key
        int lang;
        int key;  // -1: absent afterwards
        bool announced;
    } cases[] = {
        {"Polish", -1, 1, -1, false}, {"Russian", -1, 0, 0, true},    {"English", -1, 1, 1, true},
        {"German", -1, 2, 2, true},   {"Spanish", -1, 3, 3, true},    {"Italian", -1, 4, 4, true},
        {"French", -1, 5, 5, true},   {"Portuguese", -1, 6, 6, true}, {"Russian", 3, 3, 3, true},
        {"Unknown", 5, 5, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " saved " + std::to_string(c.saved));
        // A new empty store, so that no key of the case before is left.
        prefs().openMemory();
        if (c.saved >= 0) prefs().setInt("CURR_LANG_KEY", c.saved);
        eng::Platform::overrideSystemLanguage(c.system);
        eng::World w;
        auto* go = w.createGameObject("Managers");
        go->addComponent<gh::EventManager>();
        EventLog log;
        // Listening comes after the event manager is added and before the settings are, since the
        // event is raised during that addComponent.
        log.listen(gh::MyEventsNames::LANGUAGE_CHANGED);
        auto* s = go->addComponent<GameSettings>();
        EXPECT_EQ(s->getCurrLang(), c.lang);
        EXPECT_EQ(prefs().hasKey("CURR_LANG_KEY"), c.key >= 0);
        if (c.key >= 0) {
            EXPECT_EQ(prefs().getInt("CURR_LANG_KEY"), c.key);
        }
        EXPECT_EQ(log.count("langChanged"), c.announced ? 1u : 0u);
    }
}

// A hint is worth 5 coins, added to those already there: 2 hints and 7 coins make 2 * 5 + 7 = 17.
// The hint key is removed even when it holds 0, and in that case no coin key is written.
TEST_F(Settings, OldHintCountsBecomeCoinsOnce) {
    struct Case {
        int hints;  // -1: no key
        int coins;  // -1: no key
        int expected;
        bool coinKey;
    } cases[] = {{3, -1, 15, true}, {0, -1, 0, false}, {-1, 9, 9, true}, {2, 7, 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("hints " + std::to_string(c.hints) + " coins " + std::to_string(c.coins));
        prefs().openMemory();
        if (c.hints >= 0) prefs().setInt("hintsCount", c.hints);
        if (c.coins >= 0) prefs().setInt("KEY_COINS_COUNT", c.coins);
        Start first;
        EXPECT_EQ(first.s->CoinsCount(), c.expected);
        EXPECT_FALSE(prefs().hasKey("hintsCount"));
        EXPECT_EQ(prefs().hasKey("KEY_COINS_COUNT"), c.coinKey);
        if (c.coinKey) {
            EXPECT_EQ(prefs().getInt("KEY_COINS_COUNT"), c.expected);
        }
    }
    // Runs on the store of the last case. The 17 would have grown if the hints were converted a
    // second time.
    Start again;  // nothing left to convert
    EXPECT_EQ(again.s->CoinsCount(), 17);
}

TEST_F(Settings, CoinsNeverGoNegativeAndOnlyTheOperationsSave) {
    makeManagers();
    GameSettings& s = *GameSettings::Instance;
    EventLog log;
    log.listen(gh::MyEventsNames::COINS_COUNT_CHANGED);
    // The setter changes the count and raises the event but leaves the store alone, so a caller
    // that uses it has to save by other means.
    s.CoinsCount(4);
    EXPECT_FALSE(prefs().hasKey("KEY_COINS_COUNT")) << "the property does not save";
    EXPECT_TRUE(s.canUseHint());
    s.decCoins(10);
    EXPECT_EQ(s.CoinsCount(), 0);
    // The default of -1 tells a saved 0 from a missing key.
    EXPECT_EQ(prefs().getInt("KEY_COINS_COUNT", -1), 0);
    EXPECT_FALSE(s.canUseHint());
    s.addCoins(3);
    EXPECT_EQ(prefs().getInt("KEY_COINS_COUNT"), 3);
    EXPECT_TRUE(s.haveNeededCoins(3));
    EXPECT_FALSE(s.haveNeededCoins(4));
    // One event each from the setter, decCoins and addCoins.
    EXPECT_EQ(log.count("COINS_COUNT_CHANGED"), 3u);
}

TEST_F(Settings, TheRatePromptComesOnTheSecondStartAndTwoStartsAfterEachShowing) {
    std::vector<int> saved;
    std::vector<bool> asked;
    for (int i = 0; i < 4; ++i) {
        Start st;
        // The counter is read before the question is put, because a yes sets it back to 0. It
        // therefore runs 1, 2, then 1, 2 again, and the prompt comes at each 2.
        saved.push_back(prefs().getInt("startGameCounterKey"));
        asked.push_back(st.s->needShowRateMenuAndroid());
    }
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(asked, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(prefs().getInt("startGameCounterKey"), 0);

    {
        Start st;
        // Stores 0 under mayAskKey, and the next start reads it. This start also brings the
        // counter to 1, so the one below is the second again.
        st.s->rateWasAskToTrue();
        EXPECT_EQ(prefs().getInt("mayAskKey", -1), 0);
    }
    Start second;
    ASSERT_EQ(second.s->startGameCounter, 2);
    EXPECT_FALSE(second.s->needShowRateMenuAndroid()) << "the player chose not to be asked";
    // The refusal holds for the Android question only. The iOS one still answers yes on the same
    // start and then resets the counter.
    EXPECT_TRUE(second.s->needShowRateMenuIOS());
    EXPECT_EQ(prefs().getInt("startGameCounterKey"), 0);
}

// Adding one to the largest int would overflow, which is undefined for signed numbers, so the
// counter has to stay where it is.
TEST_F(Settings, TheStartCounterStopsAtItsLargestValue) {
    prefs().setInt("startGameCounterKey", std::numeric_limits<int>::max());
    Start st;
    EXPECT_EQ(st.s->startGameCounter, std::numeric_limits<int>::max());
}

// Setters change only the running values. saveSensitivityControl writes its one key and leaves the
// changed HUD alpha unsaved; saveControlPreferences writes that as well.
TEST_F(Settings, ControlPreferencesAreReadAtStartAndSavedOnlyOnRequest) {
    prefs().setFloat("sensitivityControlKey", 3.5f);
    Start st;
    EXPECT_FLOAT_EQ(st.s->getSensitivityControl(), 3.5f);
    EXPECT_FLOAT_EQ(st.s->getAlphaHud(), 1.0f);
    st.s->setAlphaHud(0.4f);
    st.s->setSensitivityControl(1.5f);
    EXPECT_FALSE(prefs().hasKey("alphaHudKey"));
    st.s->saveSensitivityControl();
    EXPECT_FALSE(prefs().hasKey("alphaHudKey"));
    EXPECT_FLOAT_EQ(prefs().getFloat("sensitivityControlKey"), 1.5f);
    st.s->saveControlPreferences();
    EXPECT_FLOAT_EQ(prefs().getFloat("alphaHudKey"), 0.4f);
}

// A stored 1 marks a player who is still owed the gift, and 2 one who has received it. The size
// depends on the coins: 7 give 800 here and 2 give 300 in the next test, both fitting 100 for each
// coin plus 100.
TEST_F(Settings, APlayerOfThePreviousEditionIsCompensatedOnce) {
    prefs().setInt("FIRST_START_GAME_KEY", 1);
    prefs().setInt("KEY_COINS_COUNT", 7);
    makeManagers();
    EXPECT_TRUE(energy->added.empty()) << "the gift waits one frame";
    frames(2);
    EXPECT_EQ(energy->added, (std::vector<float>{800}));
    EXPECT_EQ(generalUi->messages, (std::vector<std::string>{"A gift of 800 energy"}));
    EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY"), 2);

    // The next start: a fresh settings object reads the flag again and gives nothing.
    world.destroy(managers);
    // The destroyed object goes away during a frame. Until then the old instance would still be
    // found, so the new settings are added only after the check for null.
    frames(1);
    ASSERT_EQ(GameSettings::Instance.get(), nullptr);
    auto* again = world.createGameObject("Managers");
    again->addComponent<gh::EventManager>();
    again->addComponent<GameSettings>();
    ASSERT_NE(GameSettings::Instance.get(), nullptr);
    EXPECT_EQ(GameSettings::Instance->firstStartGameLegasy, 2);
    // One frame more than the gift needed above, so a second gift would have had time to arrive.
    frames(3);
    EXPECT_EQ(energy->added.size(), 1u);
    EXPECT_EQ(generalUi->messages.size(), 1u);
}

// Energy and message are given together or not at all. With only the energy model back, nothing is
// added and the flag stays at 1, so a game closed at this point would still owe the gift at its
// next start.
TEST_F(Settings, TheCompensationWaitsForTheEnergyModelAndTheMessageBox) {
    prefs().setInt("FIRST_START_GAME_KEY", 1);
    prefs().setInt("KEY_COINS_COUNT", 2);
    makeManagers();
    gh::Seam<gh::IEnergyModel>::detach(energy);
    gh::Seam<gh::IGeneralUi>::detach(generalUi);
    frames(3);
    EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY"), 1) << "nothing given, nothing spent";
    gh::Seam<gh::IEnergyModel>::attach(energy);
    frames(3);
    EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY"), 1) << "the message box is still missing";
    EXPECT_TRUE(energy->added.empty());
    gh::Seam<gh::IGeneralUi>::attach(generalUi);
    frames(2);
    EXPECT_EQ(energy->added, (std::vector<float>{300}));
    EXPECT_EQ(generalUi->messages, (std::vector<std::string>{"A gift of 300 energy"}));
    EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY"), 2);
}

TEST_F(Settings, TheRemoteSettingsAreAskedForOneSecondAfterTheFirstFrame) {
    makeManagers();
    run(0.9);
    EXPECT_TRUE(remote->loads.empty());
    run(0.2);
    ASSERT_EQ(remote->loads.size(), 1u);
    EXPECT_EQ(remote->loads[0],
              "https://duskwardstudio.com/crossAds/crossAdsData.xml com.duskwardstudio.grimhallow");
    EventLog log;
    log.listen(gh::MyEventsNames::SERVER_DATA_LOADED);
    // A failed load is not passed on: only true raises the event, which carries that value.
    GameSettings::Instance->afterServerDataLoaded(false);
    EXPECT_TRUE(log.heard.empty());
    GameSettings::Instance->afterServerDataLoaded(true);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"SERVER_DATA_LOADED true"}));
}

TEST_F(Settings, StartingASpaceBuildsEveryTableAndTheSharedStateIndices) {
    makeManagers();
    // Both keys are written before startSpace, which reads the cell tables from the store. The
    // space's name comes first in these keys.
    prefs().setInt("space1scene3cellState3", 2);
    prefs().setInt("space1scene3itemAmount3", 5);
    startSpace(1);
    EXPECT_EQ(GameSettings::getCurrSpaceName(), "space1scene3");
    EXPECT_EQ(gh::GameStates::Instance->getGameStatesCount(),
              static_cast<int>(gh::GameStates::space1Names().size()));
    EXPECT_EQ(hints->inits, 1);
    EXPECT_EQ(gh::InventoryManager::Instance->cellState[3], 2);
    EXPECT_EQ(gh::InventoryManager::Instance->itemAmount[3], 5);
    // The same settings object is looked at after both starts. These fields hold indices into the
    // state table of the current space, so they are replaced on each start; an index kept from one
    // space would point at another state in the next.
    const GameSettings& s = *GameSettings::Instance;
    EXPECT_EQ((std::vector<int>{s.heroLocationState, s.haveMaska, s.haveMantiya, s.haveMagicFroze,
                                s.haveMagicMouse}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    startSpace(0);
    EXPECT_EQ((std::vector<int>{s.heroLocationState, s.haveMaska, s.haveMantiya, s.haveMagicFroze,
                                s.haveMagicMouse}),
              (std::vector<int>{172, 10, 11, 201, 203}));
}

// Progress keys carry the space's name either at the end, for states, or at the front, for cells
// and amounts, and both forms have to go. Amount 11 checks that the removal reaches beyond the
// first cell.
TEST_F(Settings, RemovingTheProgressOfOneSpaceLeavesTheOtherAndTheGlobalKeys) {
    makeManagers();
    for (const char* k : {"haveMaskaspace0scene2", "space0scene2cellState0",
                          "space0scene2itemAmount0", "haveMaskaspace1scene3",
                          "space1scene3cellState0", "space1scene3itemAmount11", "KEY_COINS_COUNT"})
        prefs().setInt(k, 3);
    GameSettings::Instance->removeProgress(GameSettings::gameSpacesInd::space1);
    // The language and the start counter were not written by the loop above; the settings stored
    // them when they started.
    for (const char* k :
         {"haveMaskaspace0scene2", "space0scene2cellState0", "space0scene2itemAmount0",
          "KEY_COINS_COUNT", "CURR_LANG_KEY", "startGameCounterKey"})
        EXPECT_TRUE(prefs().hasKey(k)) << k;
    for (const char* k :
         {"haveMaskaspace1scene3", "space1scene3cellState0", "space1scene3itemAmount11"})
        EXPECT_FALSE(prefs().hasKey(k)) << k;
    EXPECT_EQ(hints->deleted, (std::vector<int>{1}));
    EXPECT_EQ(energy->newGameInits, 1);
}

// The flags of the two spaces have separate keys and hold 1 once cleared. The inner scope ends the
// first run, so the second can know of them only through the store.
TEST_F(Settings, FirstStartFlagsAreSavedWhenCleared) {
    {
        Start first;
        GameSettings& s = *first.s;
        EXPECT_TRUE(s.isFirstGameStart());
        EXPECT_TRUE(s.isFirstGameStartSpace1());
        s.setFirstStartToFalse();
        s.setFirstStartToFalseSpace1();
        EXPECT_FALSE(s.isFirstGameStart());
        EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY_NEW"), 1);
        EXPECT_EQ(prefs().getInt("FIRST_START_GAME_KEY_SPACE_1"), 1);
    }
    Start next;
    EXPECT_FALSE(next.s->isFirstGameStart());
    EXPECT_FALSE(next.s->isFirstGameStartSpace1());
}
