/*
 * Checks the table of game states, from the catalogue assets through the live values to the saved
 * keys and the events that announce a set. The fixture opens an in-memory store, puts the managers
 * on one object and hands over the catalogues of two spaces; start then builds the live table for
 * one of them and must run before a test touches a value. A set changes the table, saves if asked,
 * and then raises an event named by the index as text, such as "10". A saved key is the state's
 * name followed by the space's name, which keeps the spaces apart in one store.
 */
#include <gtest/gtest.h>

#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

using gh::EventListener;
using gh::EventManager;
using gh::GameSettings;
using gh::GameStates;
using S0 = GameStates::gameStatesSpace0;

namespace {

// Keys of game states (per space), as opposed to the settings' global keys.
std::vector<std::string> stateKeys() {
    std::vector<std::string> out;
    // A key counts when it is longer than a space name and ends with it: haveMaskaspace0scene2
    // does, KEY_COINS_COUNT does not. The length test comes first because the unsigned subtraction
    // would wrap for a shorter key.
    for (const auto& k : eng::Prefs::instance().keys())
        for (const auto& space : gh::GameSettings::gameSpapsesNames())
            if (k.size() > space.size() &&
                k.compare(k.size() - space.size(), space.size(), space) == 0)
                out.push_back(k);
    return out;
}

// Records what a listener can observe at the moment it is called. The three vectors grow together,
// so the same position in each belongs to one event.
struct Heard {
    std::vector<std::string> names;
    std::vector<int> valuesSeen;
    std::vector<bool> keySaved;
    void on(const std::string& n, bool) {
        names.push_back(n);
        // State events are named by index, so "10" becomes 10; a name that is not a number would
        // make stoi throw.
        const int ind = std::stoi(n);
        valuesSeen.push_back(GameStates::Instance->getGameStateValue(ind));
        // Looking for the key during delivery proves that saving comes before the announcement.
        keySaved.push_back(
            eng::Prefs::instance().hasKey(GameStates::Instance->gameStatesValue[ind].propName));
    }
};

struct States : ::testing::Test {
    static void SetUpTestSuite() {
        // The types have to be registered before SetUp loads the catalogues.
        eng::registerContentCore();
        gh::registerGameTypes();
    }
    void SetUp() override {
        // Opened before the components exist, so whatever they read or write goes to memory and
        // not to the player's saved data.
        eng::Prefs::instance().openMemory();
        auto* go = world.createGameObject("Managers");
        go->addComponent<EventManager>();
        gs = go->addComponent<GameStates>();
        go->addComponent<GameSettings>();
        // The order matters: the first asset becomes catalogue 0 and the second catalogue 1.
        for (const char* p : {"GameStates/space0scene2", "GameStates/space1scene3"}) {
            eng::Asset<gh::GameStatesSpase> a;
            a.path = p;
            a.ptr = eng::Resources::load<gh::GameStatesSpase>(p);
            ASSERT_TRUE(a.ptr) << p;
            gs->gameStateSpasesData.push_back(a);
        }
    }
    void start(GameSettings::gameSpacesInd space) {
        GameSettings::Instance->initStatesHintsInventoryOnStartGame(space);
    }
    eng::World world;
    GameStates* gs = nullptr;
};

}  // namespace

TEST_F(States, CataloguesMatchTheEnumerationsNameForName) {
    const auto& c0 = gs->catalogue(0)->states;
    const auto& c1 = gs->catalogue(1)->states;
    ASSERT_EQ(c0.size(), 292u);
    ASSERT_EQ(c1.size(), 12u);  // the six shared ones, the workshop lamp, five monologues
    for (std::size_t i = 0; i < c0.size(); ++i)
        EXPECT_EQ(c0[i].stateName, GameStates::space0Names()[i]) << i;
    for (std::size_t i = 0; i < c1.size(); ++i)
        EXPECT_EQ(c1[i].stateName, GameStates::space1Names()[i]) << i;
    for (const auto* c : {&c0, &c1})
        for (const auto& item : *c) {
            // An assertion rather than an expectation, because reading the first element of an
            // empty list on the next line would be undefined.
            ASSERT_FALSE(item.stateValue.empty());
            EXPECT_EQ(item.stateValue[0], "NOT USE") << item.stateName;
        }
    // The enumeration value is the table index and also the event name, so a state inserted in the
    // middle would shift the later ones. These checks fix two points inside the table and its last
    // index, 291 of 292 entries.
    EXPECT_EQ(gh::st(S0::haveMaska), 10);
    EXPECT_EQ(gh::st(S0::heroLocationState), 172);
    EXPECT_EQ(gh::st(S0::monolog_19), 291);
}

TEST_F(States, FreshGameReadsOneAndSavesNothingUntilSet) {
    start(GameSettings::gameSpacesInd::space0);
    ASSERT_EQ(gs->getGameStatesCount(), 292);
    for (int i = 0; i < gs->getGameStatesCount(); ++i) ASSERT_EQ(gs->getGameStateValue(i), 1) << i;
    // Building the table and reading all of it must not create keys.
    EXPECT_TRUE(stateKeys().empty());
    EXPECT_EQ(gs->gameStatesValue[0].propName, "doorStete1space0scene2");
    gs->setGameStateValue(0, 2, false, true);
    EXPECT_FALSE(eng::Prefs::instance().hasKey("doorStete1space0scene2"))
        << "needSave false: this run only";
    // Starting the other space rebuilds the table. The state at index 10 in space 0 sits at index
    // 2 here, and its key takes the new space's name.
    start(GameSettings::gameSpacesInd::space1);
    EXPECT_EQ(gs->gameStatesValue[2].propName, "haveMaskaspace1scene3");
}

TEST_F(States, ASetIsStoredSavedThenAnnouncedEvenWithoutAChange) {
    start(GameSettings::gameSpacesInd::space0);
    Heard h;
    EventManager::StartListening("10", EventListener::bind<&Heard::on>(&h));
    EventManager::StartListening("0", EventListener::bind<&Heard::on>(&h));
    gs->setGameStateValue(10, 3, true, true);
    // Three sets give three events, although this one repeats the 3 and the next writes the 1 a
    // fresh state already has.
    gs->setGameStateValue(10, 3, true, true);
    gs->setGameStateValue(0, 1, true, true);
    EXPECT_EQ(h.names, (std::vector<std::string>{"10", "10", "0"}));
    EXPECT_EQ(h.valuesSeen, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(h.keySaved, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(eng::Prefs::instance().getInt("haveMaskaspace0scene2"), 3);
}

TEST_F(States, TemporaryBlockKeepsTheFirstRememberedValue) {
    start(GameSettings::gameSpacesInd::space0);
    gs->setGameStateValue(5, 2, true, true);
    gs->setTempGameStateValue(5);
    // The first block remembers 2 and puts -1 in its place. The second must not remember that -1,
    // or the restore below would leave the state blocked.
    gs->setTempGameStateValue(5);
    EXPECT_EQ(gs->getGameStateValue(5), -1);
    EXPECT_EQ(gs->getPrevGameStateValue(5), 2);
    gs->setPrevGameStateValue(5);
    EXPECT_EQ(gs->getGameStateValue(5), 2);
    EXPECT_EQ(eng::Prefs::instance().getInt(gs->gameStatesValue[5].propName), 2)
        << "a block is never saved";
}

TEST_F(States, LoadReplacesOnlyWhenAKeyExists) {
    start(GameSettings::gameSpacesInd::space0);
    gs->setGameStateValue(7, 4, false, true);
    // The 4 was set without saving, so no key exists and the load must keep it instead of falling
    // back to a default.
    gs->loadGameStateValue(7);
    EXPECT_EQ(gs->getGameStateValue(7), 4);
    // Written straight to the store, so the table still holds 4 until the next load brings in the
    // 2.
    eng::Prefs::instance().setInt(gs->gameStatesValue[7].propName, 2);
    gs->loadGameStateValue(7);
    EXPECT_EQ(gs->getGameStateValue(7), 2);
}

TEST_F(States, DeletingOneSpaceLeavesTheOtherAndANewGameStartsAtOne) {
    start(GameSettings::gameSpacesInd::space0);
    gs->setGameStateValue(10, 3, true, true);
    // The live table belongs to space 0, so the key for space 1 is written by hand.
    eng::Prefs::instance().setInt("haveMaskaspace1scene3", 2);
    // This key has no space name at its end, so deleting a space must leave it alone.
    eng::Prefs::instance().setInt("KEY_COINS_COUNT", 9);
    gs->deleteProgress(1);
    EXPECT_EQ(gs->getGameStateValue(10), 3);
    EXPECT_TRUE(eng::Prefs::instance().hasKey("haveMaskaspace0scene2"));
    EXPECT_FALSE(eng::Prefs::instance().hasKey("haveMaskaspace1scene3"));
    EXPECT_TRUE(eng::Prefs::instance().hasKey("KEY_COINS_COUNT"));
    // A new game of space 0: keys deleted, table rebuilt.
    gs->deleteProgress(0);
    EXPECT_EQ(gs->getGameStateValue(10), 3) << "the live table is not touched by the delete";
    start(GameSettings::gameSpacesInd::space0);
    EXPECT_EQ(gs->getGameStateValue(10), 1);
}

TEST_F(States, NestedSetsCompleteBeforeTheOuterDeliveryGoesOn) {
    start(GameSettings::gameSpacesInd::space1);
    struct Chain {
        std::vector<std::string> log;
        void on(const std::string& n, bool) {
            log.push_back("in " + n);
            // Just state 2 sets another, so the chain ends at 3. That inner set returns after its
            // own event is fully delivered, giving "in 3", "out 3" before "out 2".
            if (n == "2") GameStates::Instance->setGameStateValue(3, 2, true, true);
            log.push_back("out " + n);
        }
    } c;
    EventManager::StartListening("2", EventListener::bind<&Chain::on>(&c));
    EventManager::StartListening("3", EventListener::bind<&Chain::on>(&c));
    gs->setGameStateValue(2, 2, true, true);
    EXPECT_EQ(c.log, (std::vector<std::string>{"in 2", "in 3", "out 3", "out 2"}));
}

TEST_F(States, AnIndexOutOfRangeIsOneErrorAndChangesNothing) {
    start(GameSettings::gameSpacesInd::space1);
    eng::log::Capture log;
    // Space 1 has twelve states, so 12 is the first index past the end and the -1 below is the
    // last before the start. Saving is requested, yet no key may appear.
    gs->setGameStateValue(12, 2, true, true);
    gs->setGameStateValue(-1, 2, true, true);
    EXPECT_EQ(log.count("outside 0..11"), 2u);
    EXPECT_TRUE(stateKeys().empty());
}
