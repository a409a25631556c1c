/*
 * Gives each interface test its own world at a known screen size, with the input and interface
 * systems in place. Type registration is shared by the whole process, while the world and the
 * screen size belong to one test. A test builds elements under a canvas, moves a finger through
 * in(), and then runs frame() so that the systems take the change in.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace test {

// A world with input and the interface, a 1024 x 576 screen and helpers to build elements
// and to touch the screen through scripted input.
struct UiFixture : ::testing::Test {
    // gtest calls this once for each suite that uses the fixture, and the static initialiser makes
    // the registration happen only the first time.
    static void SetUpTestSuite() {
        static bool once = [] {
            eng::registerContentCore();
            eng::registerUiTypes();
            eng::registerAnimTypes();
            return true;
        }();
        (void)once;
    }

    eng::World world;
    // Read before the constructor body changes the screen, so the destructor can restore the size
    // the test found.
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();

    UiFixture() {
        eng::Screen::set(1024, 576);
        world.requireSystem<eng::InputSystem>();
        world.requireSystem<eng::UiSystem>();
    }
    ~UiFixture() override { eng::Screen::set(savedW, savedH); }

    eng::UiSystem& ui() { return *world.system<eng::UiSystem>(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }

    eng::Canvas* canvas(float match = 0.5f) {
        auto* go = world.createGameObject("Canvas");
        auto* c = go->addComponent<eng::Canvas>();
        c->matchWidthOrHeight = match;
        c->layoutRoot();
        return c;
    }
    // An element with its rect set, under `parent`.
    eng::RectTransform* element(const std::string& name, eng::Component* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::Vec2 anchorMin = eng::Vec2(0.5f),
                                eng::Vec2 anchorMax = eng::Vec2(0.5f),
                                eng::Vec2 pivot = eng::Vec2(0.5f)) {
        auto* go = world.createGameObject(name, &parent->transform());
        auto* rt = go->addComponent<eng::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // Runs after all five values are written, so the rect can be read without waiting for a
        // frame.
        rt->layout();
        return rt;
    }
    // Builds objects from a JSON list under `parent` and resolves their references.
    std::vector<eng::GameObject*> build(const std::string& json, eng::Transform* parent) {
        eng::LoadContext ctx("test.json");
        std::vector<eng::GameObject*> out;
        {
            // The hold outlives runDeferred, so references are resolved before it is lifted at the
            // closing brace.
            eng::World::ActivationHold hold(world);
            out = eng::SceneLoader::build(eng::Json::parse(json), parent, ctx);
            ctx.runDeferred();
        }
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that has a result.
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        return out;
    }

    eng::ScriptedInput& in() { return eng::Input::scripted(); }
    // Centre of an element on screen.
    static eng::Vec2 centre(const eng::Component* c) {
        const auto* rt = c->gameObject().getComponent<eng::RectTransform>();
        return rt->localToScreen(rt->rect().center());
    }
    // Press and release fall in separate frames, so the finger is down for one whole frame before
    // it lifts.
    void tap(eng::Vec2 p, int finger = 1) {
        in().press(finger, p);
        frame();
        in().release(finger);
        frame();
    }
};

}  // namespace test
