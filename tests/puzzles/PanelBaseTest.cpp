/*
 * Uses a wheel lock as a sample panel to test closing and completion listeners. An ordinary close
 * hands the screen back after its delay and leaves destruction to the manager, while an energy
 * panel destroys itself and tells the manager nothing. In both modes a second close cuts the wait
 * short.
 */
#include "game/puzzles/PanelZamokScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::PanelZamokCifriScript;

TEST_F(PuzzleWorld, ClosingAtOnceClicksAndHandsTheScreenBackOnTheNextFrame) {
    auto* p = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(p);
    EXPECT_FALSE(location->isControlModeHero());
    eng::Ref<eng::GameObject> go(&p->gameObject());
    p->clozePanel(0);
    EXPECT_EQ(playing(127), 2);  // the opening click and this one
    // Even with a delay of 0 the hand-back does not happen inside the call; it takes the next
    // frame.
    EXPECT_FALSE(handedBack());
    frames(1);
    EXPECT_TRUE(handedBack());
    seconds(0.6);
    EXPECT_FALSE(go.get()) << "the manager destroys the hidden panel";
    EXPECT_EQ(completions, 0);
}

TEST_F(PuzzleWorld, ASecondCloseWhileOneIsPendingHidesAtOnceAndOnlyOnce) {
    auto* p = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(p);
    p->clozePanel(2);
    frames(3);
    EXPECT_FALSE(handedBack());
    p->clozePanel(2);
    EXPECT_TRUE(handedBack());
    // A later panel is not touched by the first one's stale close.
    auto* q = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(q);
    // Runs past the 2 s of the first close, so a timer left over from it would have hit the new
    // panel by now.
    seconds(2.5);
    EXPECT_TRUE(ui->isInCanvasPanel);
    EXPECT_TRUE(q->gameObject().activeInHierarchy());
}

TEST_F(PuzzleWorld, AnEnergyPanelClosesByItselfAndNeverTellsTheManager) {
    auto* p = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(p);
    p->setAsGetEnergyPanel();
    eng::Ref<eng::GameObject> go(&p->gameObject());
    p->clozePanel(1);
    // 0.5 s and then 0.7 s more bracket the requested delay of 1 s.
    seconds(0.5);
    EXPECT_TRUE(go.get());
    seconds(0.7);
    EXPECT_FALSE(go.get());
    EXPECT_TRUE(ui->isInCanvasPanel) << "the manager was never told";

    auto* q = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(q);
    q->setAsGetEnergyPanel();
    eng::Ref<eng::GameObject> qo(&q->gameObject());
    q->clozePanel(5);
    frames(2);
    q->clozePanel(5);
    frames(1);
    EXPECT_FALSE(qo.get()) << "a second energy close destroys at once";
}

TEST_F(PuzzleWorld, ListenersRunInOrderAndARemovedOneIsNotCalled) {
    auto* p = open<PanelZamokCifriScript>("Puzzles/PanelZamokCifri");
    ASSERT_TRUE(p);
    std::vector<int> calls;
    auto a = eng::Delegate<>::fromFunction([&] { calls.push_back(1); }, &calls);
    auto b = eng::Delegate<>::fromFunction([&] { calls.push_back(2); }, &a);
    p->addCompleteListener(a);
    p->addCompleteListener(b);
    p->removeCompleteListener(a);
    // Adding again puts the listener at the end: the order goes from a, b to b alone and then to
    // b, a, hence the calls 2, 1.
    p->addCompleteListener(a);
    for (int w = 0; w < 5; ++w)
        for (int k = 0; k < p->targetState[static_cast<std::size_t>(w)]; ++k) p->cifraPressed(w);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    EXPECT_EQ(completions, 1);
}

}  // namespace puzzles
