/*
 * Times two per-frame costs in worlds built in memory: laying out and drawing a canvas of 60
 * elements, and updating 200 animators. Each benchmark builds its scene, runs one frame outside
 * the timing, then gives the same lambda to the benchmark loop and to bench::medianSeconds. That
 * median, turned from seconds into milliseconds, goes to bench::budget under the benchmark's own
 * key. The lambdas hold references to local worlds and lists, so these must outlive every call.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Budget.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

// Both anchors are set to the same point, so the element hangs from one spot of its parent and
// takes its size from sizeDelta alone. The world creates the object, so callers just borrow the
// returned pointer.
eng::RectTransform* element(eng::World& w, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                            eng::Vec2 anchor) {
    auto* go = w.createGameObject("e", parent);
    auto* rt = go->addComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// A play-scene HUD: 60 elements in small groups around the screen, 10 of them texts (one
// counter changes every frame), a few radial gauges.
void BM_UiHudFrame(benchmark::State& state) {
    eng::Screen::set(1920, 1080);
    eng::World w;
    auto& ui = w.requireSystem<eng::UiSystem>();
    auto* canvasGo = w.createGameObject("HUD");
    canvasGo->addComponent<eng::Canvas>();
    // Four corners and the centre. With ten groups and group % 5 below, each anchor gets two
    // groups.
    const eng::Vec2 anchors[5] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}};
    std::vector<eng::Text*> texts;
    int made = 0;
    for (int group = 0; group < 10; ++group) {
        auto* panel =
            element(w, &canvasGo->transform(), {40.0f * group, 20}, {200, 120}, anchors[group % 5]);
        panel->gameObject().addComponent<eng::Image>()->color = eng::Color(0, 0, 0, 0.5f);
        // Each group adds one panel, four icons and one label, so 10 groups of 6 give the 60 that
        // is checked after the loop.
        ++made;
        for (int i = 0; i < 4; ++i, ++made) {
            // The icons sit in a row at x = -60, -20, 20 and 60 around the panel's centre.
            auto* icon =
                element(w, &panel->transform(), {-60.0f + 40 * i, 20}, {36, 36}, {0.5f, 0.5f});
            auto* img = icon->gameObject().addComponent<eng::Image>();
            // The last icon of each group becomes a gauge, filled from 0 in group 0 to 0.9 in
            // group 9.
            if (i == 3) {
                img->fillMethod = eng::Image::FillMethod::Radial360;
                img->fillAmount = 0.1f * static_cast<float>(group);
            }
        }
        auto* label = element(w, &panel->transform(), {0, -30}, {180, 40}, {0.5f, 0.5f});
        auto* t = label->gameObject().addComponent<eng::Text>();
        t->fontSize = 22;
        t->text = "Энергия " + std::to_string(group * 10) + " %";
        texts.push_back(t);
        ++made;
    }
    if (made != 60) state.SkipWithError("the HUD is not 60 elements");
    eng::UiDrawList list;
    int counter = 0;
    // The counter text differs from the previous frame's on every call, wrapping from "99 fps" to
    // "0 fps", so no frame is a plain repeat of the last. Layout runs before drawing so that the
    // draw sees this frame's rectangles, and the list is cleared in between or its contents would
    // pile up from frame to frame.
    auto frame = [&] {
        texts[0]->text = std::to_string(counter++ % 100) + " fps";
        ui.layoutAll();
        list.clear();
        ui.draw(list);
    };
    frame();
    for (auto _ : state) {
        frame();
        // Makes the vertex data count as used, so the optimiser cannot drop the work that produced
        // it.
        benchmark::DoNotOptimize(list.vertices().data());
    }
    const double s = bench::medianSeconds(frame, 200, 10);
    bench::budget("ui_hud_frame", s * 1e3, "ms", 0.5);
    // The screen size is set through a static call and outlives this benchmark, so it is changed
    // from 1920x1080 before leaving.
    eng::Screen::set(1024, 576);
}
BENCHMARK(BM_UiHudFrame);

// Any state can go to any of the three, chosen by intPar: 0 idle, 1 open, 2 close. The idle curves
// have no path and so move the prop itself, while the others drive its child "Door". No clip gives
// a length, so each ends at its last key: 2 s for idle, 1 s for open and close.
const char* kController = R"({
  "parameters": [{"name": "intPar", "type": "int"}],
  "states": [
    {"name": "idle", "clip": {"loop": true, "curves": [
       {"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.2, 0]], [2, [0, 0, 0]]]},
       {"property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]}},
    {"name": "open", "clip": {"curves": [
       {"path": "Door", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]], "interpolation": "smooth"},
       {"path": "Door", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.1, 1.1, 1.1]], [1, [1, 1, 1]]]}]}},
    {"name": "close", "clip": {"curves": [
       {"path": "Door", "property": "rotation", "keys": [[0, [0, 90, 0]], [1, [0, 0, 0]]]}]}}
  ],
  "anyState": [
    {"to": "idle", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 0}]},
    {"to": "open", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 1}]},
    {"to": "close", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 2}]}
  ]
})";

void BM_Animators200(benchmark::State& state) {
    eng::World w;
    auto controller = eng::AnimatorController::fromJson(eng::Json::parse(kController), "bench");
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < 200; ++i) {
        auto* go = w.createGameObject("prop");
        // The name must stay "Door", since the open and close curves find the child by that path.
        w.createGameObject("Door", &go->transform());
        auto* a = go->addComponent<eng::Animator>();
        a->setController(controller);
        // Spreads the props over the three states: 67 idle, 67 open and 66 close.
        a->setInteger("intPar", i % 3);
        animators.push_back(a);
    }
    auto& sys = *w.system<eng::AnimatorSystem>();
    w.frame(1.0 / 60);
    int tick = 0;
    // Each call touches one prop, so a full round takes 200 calls, and the value written moves on
    // after each round: ticks 0 to 199 write 0, 200 to 399 write 1, 400 to 599 write 2. Only the
    // animator system is updated here, which keeps the rest of the world's frame out of the
    // measurement.
    auto frame = [&] {
        // Now and then a prop changes state, as the game's states do.
        animators[static_cast<std::size_t>(tick % 200)]->setInteger("intPar", (tick / 200) % 3);
        ++tick;
        sys.update();
    };
    for (auto _ : state) frame();
    const double s = bench::medianSeconds(frame, 200, 10);
    bench::budget("animators_200", s * 1e3, "ms", 0.3);
}
BENCHMARK(BM_Animators200);

}  // namespace
