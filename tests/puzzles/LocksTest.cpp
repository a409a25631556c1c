#include "game/props/ChekIsCompleteScript.h"
#include "game/puzzles/PanelZamokScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

struct LockCase {
    const char* path;
    std::vector<int> solution;
    std::vector<int> sounds;
};

// Printed by its path, so the test's name holds no addresses and is the same in every process.
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.path;
}

class Locks : public PuzzleWorld, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, OpenOnTheLastRightPressWhateverTheOrderAndThenIgnorePresses) {
    const LockCase& c = GetParam();
    auto* p = open<gh::PanelZamokScript>(c.path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->targetState, c.solution);
    const int n = static_cast<int>(c.solution.size());
    // Ten presses bring a wheel back to where it was, with the wheel's own sound.
    for (int w = 0; w < n; ++w) {
        seconds(2);  // the last wheel's clicks have died away
        p->cifraPressed(w);
        EXPECT_EQ(playing(c.sounds[static_cast<std::size_t>(w)]), 1) << "wheel " << w;
        for (int k = 1; k < 10; ++k) p->cifraPressed(w);
        EXPECT_EQ(p->currState[static_cast<std::size_t>(w)], 0);
    }
    // Last wheel first, by real taps on the wheels.
    for (int w = n - 1; w >= 0; --w) {
        const int want = c.solution[static_cast<std::size_t>(w)];
        for (int k = 0; k < want; ++k) {
            EXPECT_FALSE(p->isCompleteMiniGame);
            tap(p, w);
        }
    }
    EXPECT_TRUE(p->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(playing(139), 1);
    EXPECT_FALSE(
        p->chekIsCopmleteGO->getComponent<gh::ChekIsCompleteScript>()->clozeGO->activeSelf());
    const auto before = p->currState;
    p->cifraPressed(0);
    EXPECT_EQ(p->currState, before);
    seconds(0.8);
    EXPECT_FALSE(handedBack());
    seconds(0.3);
    EXPECT_TRUE(handedBack());
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, Locks,
    ::testing::Values(LockCase{"Puzzles/PanelZamokCherepa", {3, 4, 5, 4}, {134, 135, 136, 137}},
                      LockCase{
                          "Puzzles/PanelZamokCifri", {5, 1, 3, 9, 8}, {134, 135, 136, 137, 134}},
                      LockCase{"Puzzles/PanelZamokKartini", {4, 5, 4}, {134, 135, 136}}),
    // Named after the lock, so a test's name is the same in every process.
    [](const ::testing::TestParamInfo<LockCase>& i) {
        std::string name = i.param.path;
        return name.substr(name.rfind('/') + 1 + std::string("PanelZamok").size());
    });

}  // namespace puzzles
