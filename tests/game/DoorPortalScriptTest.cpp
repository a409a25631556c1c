// The symbol lock of a door portal: its pattern opens the portal's state, every wrong press shuts
// it again, and a lock opened before shows its pattern and no buttons.

#include "GameFixture.h"
#include "game/core/EventManager.h"

namespace {

const char* kLock = R"([
  {"id": "b1", "name": "dpBtn1"},
  {"id": "on1", "name": "on1"},
  {"id": "off1", "name": "off1"},
  {"id": "b2", "name": "dpBtn2"},
  {"id": "on2", "name": "on2"},
  {"id": "off2", "name": "off2"},
  {"id": "b3", "name": "dpBtn3"},
  {"id": "on3", "name": "on3"},
  {"id": "off3", "name": "off3"},
  {"id": "b4", "name": "dpBtn4"},
  {"id": "on4", "name": "on4"},
  {"id": "off4", "name": "off4"},
  {"id": "b5", "name": "dpBtn5"},
  {"id": "on5", "name": "on5"},
  {"id": "off5", "name": "off5"},
  {"id": "b6", "name": "dpBtn6"},
  {"id": "on6", "name": "on6"},
  {"id": "off6", "name": "off6"},
  {"id": "b7", "name": "dpBtn7"},
  {"id": "on7", "name": "on7"},
  {"id": "off7", "name": "off7"},
  {"id": "b8", "name": "dpBtn8"},
  {"id": "on8", "name": "on8"},
  {"id": "off8", "name": "off8"},
  {"id": "b9", "name": "dpBtn9"},
  {"id": "on9", "name": "on9"},
  {"id": "off9", "name": "off9"},
  {"id": "doors", "name": "doors"},
  {"id": "eye", "name": "eye"},
  {"name": "lock", "components": [{"type": "DoorPortalScript", "btnsArGO": ["#b1", "#b2", "#b3", "#b4", "#b5", "#b6", "#b7", "#b8", "#b9"], "activeArGO": ["#on1", "#on2", "#on3", "#on4", "#on5", "#on6", "#on7", "#on8", "#on9"], "notActiveArGO": ["#off1", "#off2", "#off3", "#off4", "#off5", "#off6", "#off7", "#off8", "#off9"], "keyToOpenCombination": [0, 0, 1, 0, 1, 0, 1, 0, 0], "portalDoorStateInd": 220, "actionInd": 7, "doorsGO": "#doors", "glazGO": "#eye"}]}
])";

struct DoorPortalLock : gt::GameWorld {
    std::vector<eng::GameObject*> objs;
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
    }
    void open() {
        objs = build(kLock);
        frames(1);
    }
    bool shown(const std::string& name) const {
        for (auto* o : objs)
            if (o->name == name) return o->activeSelf();
        ADD_FAILURE() << "no fixture object " << name;
        return false;
    }
    void press(int symbol) {
        gh::EventManager::TriggerEvent("dpBtn" + std::to_string(symbol), true);
        frames(1);
    }
};

}  // namespace

TEST_F(DoorPortalLock, ThePatternOpensThePortalAndEveryWrongPressShutsIt) {
    setState(156, 1);
    open();
    EXPECT_FALSE(shown("doors"));
    EXPECT_TRUE(shown("eye"));
    press(3);
    press(5);
    press(1);  // a wrong symbol: the portal stays shut, its state is set again
    EXPECT_EQ(state(220), 1);
    EXPECT_TRUE(shown("on1"));
    EXPECT_FALSE(shown("off1"));
    press(1);
    EXPECT_EQ(state(220), 1);
    EXPECT_TRUE(hints->completed.empty());
    press(7);
    EXPECT_EQ(state(220), 2);
    EXPECT_TRUE(shown("doors"));
    EXPECT_FALSE(shown("eye"));
    EXPECT_EQ(hints->completed, std::vector<int>{7});
    EXPECT_EQ(state(156), 2);
    EXPECT_EQ(ui->monologs, std::vector<int>{65});
    for (int b = 1; b <= 9; ++b) EXPECT_FALSE(shown("dpBtn" + std::to_string(b))) << b;
}

TEST_F(DoorPortalLock, AnOpenedLockShowsItsPatternAndNoButtons) {
    setState(220, 2);
    open();
    for (int s = 1; s <= 9; ++s) {
        const bool lit = s == 3 || s == 5 || s == 7;
        EXPECT_EQ(shown("on" + std::to_string(s)), lit) << s;
        EXPECT_EQ(shown("off" + std::to_string(s)), !lit) << s;
        EXPECT_FALSE(shown("dpBtn" + std::to_string(s))) << s;
    }
    EXPECT_TRUE(shown("doors"));
    EXPECT_FALSE(shown("eye"));
}

TEST_F(DoorPortalLock, TheLookFollowsTheStateSetFromElsewhereAndTheSameValueChangesNothing) {
    setState(156, 1);
    open();
    press(3);
    press(5);
    setState(220, 1);  // what a wrong press sets: the symbols lit so far stay lit
    EXPECT_TRUE(shown("on3"));
    EXPECT_TRUE(shown("on5"));
    EXPECT_TRUE(shown("dpBtn1"));

    setState(220, 2);  // opened by the console or a script, not by the pattern
    auto expectOpened = [&](const char* what) {
        for (int s = 1; s <= 9; ++s) {
            const bool lit = s == 3 || s == 5 || s == 7;
            EXPECT_EQ(shown("on" + std::to_string(s)), lit) << what << " " << s;
            EXPECT_FALSE(shown("dpBtn" + std::to_string(s))) << what << " " << s;
        }
        EXPECT_TRUE(shown("doors")) << what;
        EXPECT_FALSE(shown("eye")) << what;
    };
    expectOpened("opened from elsewhere");
    EXPECT_TRUE(hints->completed.empty()) << "only the pattern reports the step";
    EXPECT_TRUE(ui->monologs.empty());
    EXPECT_EQ(state(156), 1);
    setState(220, 2);
    expectOpened("the same value again");

    setState(220, 1);  // shut again: a blank panel to start on
    for (int s = 1; s <= 9; ++s) {
        EXPECT_FALSE(shown("on" + std::to_string(s))) << s;
        EXPECT_TRUE(shown("dpBtn" + std::to_string(s))) << s;
    }
    EXPECT_FALSE(shown("doors"));
    EXPECT_TRUE(shown("eye"));

    // Switched off while the state changed, it catches up when it is back.
    eng::GameObject* lock = objs.back();
    lock->setActive(false);
    setState(220, 2);
    lock->setActive(true);
    expectOpened("back after a change unseen");
    // The pattern pressed in full opens it once: the step and the monologue, no more.
    setState(220, 1);
    for (int s : {3, 5, 7}) press(s);
    EXPECT_EQ(state(220), 2);
    EXPECT_EQ(hints->completed, std::vector<int>{7});
    EXPECT_EQ(ui->monologs, std::vector<int>{65});
    expectOpened("opened by its pattern");
}
