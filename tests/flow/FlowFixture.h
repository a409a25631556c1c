/*
 * Gives interface tests a running headless game inside the test process, with helpers to advance
 * it, look up objects and press buttons. SetUp starts the world, instantiates the Managers
 * template and runs one frame before the test body. Taps go in as scripted input and take effect
 * only as frames run, so a test acts, advances and then checks.
 */
#pragma once

// The managers with the general interface in a headless world, as every scene of the game
// carries them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/ui/GeneralUIManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace flow {

class FlowWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override {
        test::startHeadlessGame(world, 0);
        // The world has to be started first. Instantiating the template is also what makes
        // GeneralUIManager::Instance available to the next lines.
        managers = eng::instantiate(eng::TemplateRef{"Managers"});
        ASSERT_NE(managers, nullptr);
        general = gh::GeneralUIManager::Instance.get();
        ASSERT_NE(general, nullptr);
        frames(1);
    }
    // The language override is static and outlives the fixture, so it is cleared here to keep it
    // from the next test.
    void TearDown() override { eng::Platform::overrideSystemLanguage(std::nullopt); }

    void frames(int n) { test::runFrames(world, n); }
    // Counts 60 frames to the second and rounds to the nearest: 0.33 s is 19.8 frames and runs 20.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    gh::GameSettings& settings() const { return *gh::GameSettings::Instance; }

    // The first object named `name` under `root`, active or not.
    static eng::GameObject* find(eng::GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name == name) return root;
        // Depth first: a match deep inside an earlier child wins over a later direct child of the
        // same name.
        for (eng::Transform* c : root->transform().children())
            if (eng::GameObject* f = find(&c->gameObject(), name)) return f;
        return nullptr;
    }
    static std::string textOf(eng::GameObject* root, const std::string& name) {
        eng::GameObject* go = find(root, name);
        auto* t = go ? go->getComponent<eng::Text>() : nullptr;
        // "?" stands for a missing object or Text, which keeps it apart from a label that is
        // merely empty.
        return t ? t->getText() : "?";
    }
    // A finger on the button, down in one frame and up in the next.
    void tap(eng::GameObject* go) {
        // A fatal failure here leaves only tap, and the calling test goes on.
        ASSERT_NE(go, nullptr);
        auto* rt = go->getComponent<eng::RectTransform>();
        const eng::Vec2 at = rt->localToScreen(rt->rect().center());
        eng::Input::scripted().press(4, at);
        eng::Input::scripted().release(4);
        frames(2);
    }
    // Gives null for an empty reference or an index past the end, which tap reports as a failure.
    // Objects being destroyed still count towards the index, unlike in live.
    eng::GameObject* child(const eng::Ref<eng::GameObject>& container, std::size_t i) const {
        eng::GameObject* c = container.get();
        if (!c || c->transform().children().size() <= i) return nullptr;
        return &c->transform().children()[i]->gameObject();
    }
    // Skips children already marked for destruction but still attached. The container itself must
    // exist.
    std::size_t live(const eng::Ref<eng::GameObject>& container) const {
        std::size_t n = 0;
        for (eng::Transform* t : container->transform().children())
            n += t->gameObject().isDestroying() ? 0 : 1;
        return n;
    }

    eng::World world;
    // Both pointers are borrowed from objects in `world`, and the fixture deletes neither.
    eng::GameObject* managers = nullptr;
    gh::GeneralUIManager* general = nullptr;
};

}  // namespace flow
