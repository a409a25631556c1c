/*
 * Drives scripted fingers over a small interface and checks which object gets each pointer event,
 * and in what order. Test components append what they receive to a log shared through the fixture;
 * a test moves fingers, runs a frame so the events are delivered, then compares the log. Between
 * them the tests cover covering and bubbling, several fingers at once, the handover from press to
 * drag, and event triggers.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"

using eng::PointerEventData;
using eng::Vec2;

namespace {

// Writes every pointer event it takes as "name:event:finger".
struct Spy : eng::Component,
             eng::IPointerDownHandler,
             eng::IPointerUpHandler,
             eng::IPointerClickHandler,
             eng::IPointerEnterHandler,
             eng::IPointerExitHandler {
    // Not owned, and null until spy() points it at the fixture's log. note() uses it unchecked, so
    // it has to be set before the first event arrives.
    std::vector<std::string>* log = nullptr;
    void note(const char* what, const PointerEventData& e) {
        log->push_back(gameObject().name + ":" + what + ":" + std::to_string(e.pointerId));
    }
    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onPointerEnter(PointerEventData& e) override { note("enter", e); }
    void onPointerExit(PointerEventData& e) override { note("exit", e); }
};

// Logs only the start and end of a drag and sums the movement in between, so the log doesn't
// depend on how many frames the drag takes.
struct Dragger : eng::Component, eng::IBeginDragHandler, eng::IDragHandler, eng::IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    Vec2 total{0.0f};
    void onBeginDrag(PointerEventData&) override { log->push_back(gameObject().name + ":begin"); }
    void onDrag(PointerEventData& e) override { total += e.delta; }
    void onEndDrag(PointerEventData&) override { log->push_back(gameObject().name + ":end"); }
};

struct Pointers : test::UiFixture {
    std::vector<std::string> log;
    eng::Canvas* cv = nullptr;
    Pointers() { cv = canvas(); }
    // A picture at a screen rect's centre offset from the middle of the screen.
    eng::Image* picture(const std::string& name, eng::Component* parent, Vec2 pos, Vec2 size) {
        auto* rt = element(name, parent, pos, size);
        return rt->gameObject().addComponent<eng::Image>();
    }
    Spy* spy(eng::Component* on) {
        auto* s = on->gameObject().addComponent<Spy>();
        s->log = &log;
        return s;
    }
    // Returns the events since the last call and empties the log, so each comparison sees only
    // what the latest steps caused.
    std::vector<std::string> take() {
        auto out = log;
        log.clear();
        return out;
    }
    // Offsets count from the middle of a 1024 x 576 screen, the same origin that picture() uses
    // for elements placed directly on the canvas.
    static Vec2 at(float x, float y) { return {512 + x, 288 + y}; }
};

}  // namespace

TEST_F(Pointers, TopMostTargetTakesTheEventAndBubblesToItsHandler) {
    auto* back = picture("back", cv, {0, 0}, {200, 200});
    spy(back);
    auto* front = picture("front", cv, {50, 0}, {100, 100});  // later sibling: drawn on top
    spy(front);
    auto* icon = picture("icon", front, {0, 0}, {20, 20});  // no handler: bubbles to front

    // Back reaches from -100 to 100 and front from 0 to 100, so -80 touches back alone.
    tap(at(-80, 0));
    EXPECT_EQ(take(), (std::vector<std::string>{"back:enter:1", "back:down:1", "back:up:1",
                                                "back:click:1", "back:exit:1"}));
    tap(centre(icon));
    EXPECT_EQ(take(), (std::vector<std::string>{"front:enter:1", "front:down:1", "front:up:1",
                                                "front:click:1", "front:exit:1"}));

    // Not a raycast target: the finger goes through to what lies beneath.
    front->raycastTarget = false;
    icon->raycastTarget = false;
    tap(at(50, 0));
    // Index 0 is the enter event; index 1 tells who took the press.
    EXPECT_EQ(take()[1], "back:down:1");
    // A group that lets rays through does the same for its whole subtree.
    front->raycastTarget = true;
    auto* group = front->gameObject().addComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    tap(at(50, 0));
    EXPECT_EQ(take()[1], "back:down:1");
    // A cover without any handler blocks what lies beneath it.
    group->blocksRaycasts = true;
    // Back still has its handler and lies under the finger, yet gets nothing: events climb from
    // the topmost hit to its parents, not down to what it covers.
    front->gameObject().getComponent<Spy>()->setEnabled(false);
    tap(at(50, 0));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(eng::EventSystem::current()->raycast(at(50, 0)), &front->gameObject());
    // Front and back. The icon is still no raycast target, so it isn't listed although it lies
    // under the point.
    EXPECT_EQ(eng::EventSystem::current()->raycastAll(at(50, 0)).size(), 2u);
}

TEST_F(Pointers, APressBelongsToItsFinger) {
    auto* a = picture("a", cv, {-100, 0}, {100, 100});
    spy(a);
    picture("elsewhere", cv, {200, 0}, {50, 50});
    // Finger 1 presses a and slides off; finger 2 taps a meanwhile.
    in().press(1, at(-100, 0));
    frame();
    in().move(1, at(200, 0));
    // Finger 2 lands on a in the same frame in which finger 1 leaves it, so enter, exit and press
    // have to be kept per finger.
    in().press(2, at(-90, 0));
    frame();
    // Finger 1 is now over a picture without a handler, which still counts as interface. Finger 3
    // never touched the screen.
    EXPECT_TRUE(eng::EventSystem::isPointerOverUI(1));
    EXPECT_TRUE(eng::EventSystem::isPointerOverUI(2));
    EXPECT_FALSE(eng::EventSystem::isPointerOverUI(3));
    in().release(2);
    frame();
    in().release(1);  // lifted over another element: no click for a
    frame();
    // The last entry shows that the up goes to the object that was pressed, even when the finger
    // is lifted elsewhere. Only the click needs both to happen over the same object.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a:enter:1", "a:down:1", "a:exit:1", "a:enter:2",
                                        "a:down:2", "a:up:2", "a:click:2", "a:exit:2", "a:up:1"}));
    // Back over it before lifting: that is a click.
    in().press(1, at(-100, 0));
    frame();
    // An empty spot: the canvas itself doesn't count as interface under the finger.
    in().move(1, at(300, 200));
    frame();
    EXPECT_FALSE(eng::EventSystem::isPointerOverUI(1));
    in().move(1, at(-100, 10));
    frame();
    in().release(1);
    frame();
    const auto events = take();
    // Only the click is counted, since leaving and coming back adds enter and exit events that
    // don't matter here.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:click:1"), 1);
    // A cancelled finger never clicks.
    in().press(1, at(-100, 0));
    frame();
    in().cancel(1);
    frame();
    const auto canceled = take();
    // The up still arrives once after a cancel, so a pressed object can let go of its pressed
    // state.
    EXPECT_EQ(std::count(canceled.begin(), canceled.end(), "a:up:1"), 1);
    EXPECT_EQ(std::count(canceled.begin(), canceled.end(), "a:click:1"), 0);
}

TEST_F(Pointers, DragsStartPastTheThresholdAndTakeThePressFromAnotherObject) {
    auto* list = picture("list", cv, {0, 0}, {400, 300});
    // The drag handler sits on the parent and the button on the child, so one finger concerns two
    // objects: the press goes to the item, the drag climbs to the list.
    auto* d = list->gameObject().addComponent<Dragger>();
    d->log = &log;
    auto* item = picture("item", list, {0, 0}, {100, 50});
    auto* button = item->gameObject().addComponent<eng::Button>();
    int clicks = 0;
    button->onClick.addListener(eng::Delegate<>::fromFunction([&] { ++clicks; }));

    in().press(4, at(0, 0));
    frame();
    in().move(4, at(5, 0));  // below the threshold: still a press
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(button->isPressed());
    // 30 pixels from the press is past the threshold, so the drag begins in this frame.
    in().move(4, at(30, 0));
    frame();
    in().move(4, at(40, 5));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"list:begin"}));
    EXPECT_FALSE(button->isPressed()) << "the drag took the press";
    in().release(4);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"list:begin", "list:end"}));
    EXPECT_EQ(clicks, 0);
    // The first 5 pixels, moved before the drag began, are left out: (30 - 5) + (40 - 30) = 35.
    EXPECT_EQ(d->total, Vec2(35, 5)) << "drag deltas from the frame the drag began";
    // A new press with another finger clicks as usual, so the drag left the button in working
    // order.
    tap(at(0, 0), 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, EventTriggerTakesOnlyItsEntriesAndCodeCanAddOne) {
    auto* panel = picture("panel", cv, {0, 0}, {300, 300});
    spy(panel);
    auto* cell = picture("cell", panel, {0, 0}, {50, 50});
    auto* trigger = cell->gameObject().addComponent<eng::EventTrigger>();
    int downs = 0;
    // The only entry is for the down event, so the cell's trigger takes that one and has nothing
    // to call for the up and the click.
    trigger->addListener(eng::PointerEventType::PointerDown,
                         eng::Delegate<>::fromFunction([&] { ++downs; }));
    tap(at(0, 0));
    EXPECT_EQ(downs, 1);
    // The panel is the cell's parent and has a spy for every event, so anything that climbed past
    // the trigger would be in this list.
    const auto events = take();
    // The down was the trigger's; click and up had no entry there and went to the panel.
    EXPECT_EQ(std::count(events.begin(), events.end(), "panel:down:1"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "panel:click:1"), 0)
        << "the click belongs to the object that took the press";
}
