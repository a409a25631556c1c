/*
 * Pins down the contract of the static EventManager calls: a listener is a target plus a method,
 * is called in order of registration with the event's name and a flag, and is matched by that pair
 * on removal. Bus supplies a world with a manager for most tests, while the tear-down test builds
 * its own worlds to reach the state without one. The Listener methods append to a log of strings,
 * so order, nesting and missed calls all show in one vector comparison.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "support/Recorder.h"

using gh::EventListener;
using gh::EventManager;

namespace {

struct Listener {
    std::vector<std::string> heard;
    // Writes the flag into the entry, so event e raised with false is logged as "A e 0".
    void onA(const std::string& n, bool f) { heard.push_back("A " + n + (f ? " 1" : " 0")); }
    void onB(const std::string& n, bool) { heard.push_back("B " + n); }
    void removeSelf(const std::string& n, bool) {
        heard.push_back("once " + n);
        // Builds a new listener equal to the registered one and removes it while its own event is
        // still being delivered.
        EventManager::StopListening(n, EventListener::bind<&Listener::removeSelf>(this));
    }
    void raiseNested(const std::string& n, bool) {
        heard.push_back("outer " + n);
        // The nested event is raised between two log entries, which shows whether it finished
        // before this method went on. The test on the name keeps y from raising itself again.
        if (n == "x") EventManager::TriggerEvent("y", true);
        heard.push_back("outer done " + n);
    }
};

struct Bus : ::testing::Test {
    eng::World world;
    // The static calls name no manager, so one must be alive in a world before a test registers or
    // raises anything.
    void SetUp() override { world.createGameObject("Managers")->addComponent<EventManager>(); }
};

}  // namespace

TEST_F(Bus, DeliversInOrderWithTheFlagAndRemovesByTargetAndMethod) {
    Listener l;
    EventManager::StartListening("e", EventListener::bind<&Listener::onA>(&l));
    EventManager::StartListening("e", EventListener::bind<&Listener::onB>(&l));
    EventManager::TriggerEvent("e", false);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"A e 0", "B e"}));
    // A freshly made listener for the same target and method removes the registered one.
    EventManager::StopListening("e", EventListener::bind<&Listener::onA>(&l));
    EventManager::StopListening("e",
                                EventListener::bind<&Listener::onA>(&l));  // not there: ignored
    // A name that was never registered must be accepted as quietly as a listener already removed.
    EventManager::StopListening("never", EventListener::bind<&Listener::onA>(&l));
    l.heard.clear();
    EventManager::TriggerEvent("e", true);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"B e"}));
}

TEST_F(Bus, UnheardNamesDoNothingAndLogNothing) {
    // The capture begins before the event, so a message logged by raising it would appear in
    // lines().
    eng::log::Capture log;
    EventManager::TriggerEvent("nobody", true);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Bus, VolumeAndMuteAreSeparateEvents) {
    // Compares the text, not the pointers: two constants with equal text would be one event, and
    // each listener would hear both changes.
    EXPECT_STRNE(gh::MyEventsNames::SOUND_VOLUME_CHANGED, gh::MyEventsNames::SOUND_MUTE_CHANGED);
    Listener mute, volume;
    EventManager::StartListening(gh::MyEventsNames::SOUND_MUTE_CHANGED,
                                 EventListener::bind<&Listener::onA>(&mute));
    EventManager::StartListening(gh::MyEventsNames::SOUND_VOLUME_CHANGED,
                                 EventListener::bind<&Listener::onA>(&volume));
    EventManager::TriggerEvent(gh::MyEventsNames::SOUND_VOLUME_CHANGED, true);
    EXPECT_TRUE(mute.heard.empty());
    EXPECT_EQ(volume.heard.size(), 1u);
}

TEST_F(Bus, DeliveryIsReentrantDepthFirstAndSafeAgainstSelfRemoval) {
    Listener l;
    EventManager::StartListening("x", EventListener::bind<&Listener::raiseNested>(&l));
    EventManager::StartListening("y", EventListener::bind<&Listener::onB>(&l));
    // Registered last on x, so it runs after the nested y and removes itself while x is being
    // delivered. The second raise then gives the same log without "once x".
    EventManager::StartListening("x", EventListener::bind<&Listener::removeSelf>(&l));
    EventManager::TriggerEvent("x", true);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"outer x", "B y", "outer done x", "once x"}));
    l.heard.clear();
    EventManager::TriggerEvent("x", true);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"outer x", "B y", "outer done x"}));
}

TEST(BusTeardown, StopListeningAfterTheManagerIsGoneIsSilent) {
    Listener l;
    {
        // The inner scope destroys the manager while the listener lives on, the order met when
        // objects unregister after their managers have gone.
        eng::World w;
        w.createGameObject("Managers")->addComponent<EventManager>();
        EventManager::StartListening("e", EventListener::bind<&Listener::onA>(&l));
    }
    eng::World w2;  // a world without a manager, as during tear-down
    eng::log::Capture log;
    EventManager::StopListening("e", EventListener::bind<&Listener::onA>(&l));
    EXPECT_TRUE(log.lines().empty());
    // Raising or registering without any manager is one error, and nothing else happens.
    EventManager::TriggerEvent("e", true);
    EXPECT_TRUE(log.contains("one active EventManager"));
    EXPECT_TRUE(l.heard.empty());
}

namespace {
// Registers at creation and never unregisters, as a careless component would.
struct Forgetful : eng::Component {
    // Static, so the count survives the component's destruction and is shared by all instances; a
    // test must reset it first.
    static inline int heard = 0;
    void awake() override {
        EventManager::StartListening("e", EventListener::bind<&Forgetful::on>(this));
    }
    void on(const std::string&, bool) { ++heard; }
    bool wantsFrameCalls() const override { return false; }
};
}  // namespace

TEST_F(Bus, AListenerDestroyedWhileRegisteredIsDroppedNotCalled) {
    Forgetful::heard = 0;
    auto* go = world.createGameObject("forgetful");
    go->addComponent<Forgetful>();
    EventManager::TriggerEvent("e", true);
    EXPECT_EQ(Forgetful::heard, 1);
    world.destroy(go);
    test::runFrames(world, 1);  // now freed
    // The registration was never withdrawn, so a call through it would reach a freed object; the
    // count has to stay at 1.
    EventManager::TriggerEvent("e", true);
    EXPECT_EQ(Forgetful::heard, 1);
    // The dead entry must be gone from the list, not just passed over, or such entries would pile
    // up.
    EXPECT_EQ(EventManager::instance()->eventDictionary["e"].listenerCount(), 0u);

    // A newcomer, perhaps at the freed address, is a listener of its own: removing it removes
    // it and nothing else.
    auto* next = world.createGameObject("next")->addComponent<Forgetful>();
    Listener other;
    EventManager::StartListening("e", EventListener::bind<&Listener::onB>(&other));
    EventManager::TriggerEvent("e", true);
    // The newcomer adds one to the shared count, 1 to 2. After its removal the next raise leaves
    // it at 2, while the other listener hears both raises.
    EXPECT_EQ(Forgetful::heard, 2);
    EventManager::StopListening("e", EventListener::bind<&Forgetful::on>(next));
    EventManager::TriggerEvent("e", true);
    EXPECT_EQ(Forgetful::heard, 2);
    EXPECT_EQ(other.heard.size(), 2u);
    // The local listener dies at the end of the test body, before the fixture's world, so it is
    // unregistered here.
    EventManager::StopListening("e", EventListener::bind<&Listener::onB>(&other));
}
