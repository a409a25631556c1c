/*
 * Console commands that inspect and drive the interface and scenes much as a player would. The ui
 * and click commands share seenNow, which walks the root canvases and collects visible panels and
 * pressable buttons. The click, back and waitscene handlers return early and leave a waitUntil
 * function behind, which is polled until it returns true. What such a function needs between polls
 * is captured by value or held behind a shared pointer, since the handler's locals are gone by
 * then.
 */
#include <fmt/format.h>

#include <memory>
#include <string>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameCommands.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
using eng::Console;

// A scripted finger of its own, apart from the HUD commands' fingers.
constexpr int kClickFinger = 7;
// Frames a click waits for its button to take presses (a panel fading in).
constexpr int kClickPatience = 60;

// Both lists run in tree order, parents before children. The button pointers are plain, so they
// are good only for immediate use; click turns the one it keeps into a Ref.
struct Seen {
    std::vector<std::string> panels;
    std::vector<eng::Button*> buttons;
};

// What a player sees: active objects whose canvas groups leave them visible. Buttons count
// only when they also take presses.
void walk(eng::Transform& t, float alpha, bool interactable, Seen& seen) {
    eng::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (auto* g = go.getComponent<eng::CanvasGroup>(); g && g->enabled()) {
        // Alpha multiplies down the tree: a group at 0.1 inside one at 0.05 gives 0.005, which is
        // under the 0.01 limit and cuts off the whole subtree.
        alpha *= g->alpha;
        // One group that is not interactable, or lets raycasts through, removes the buttons below
        // it from the list. Its panels are still listed, because they remain visible.
        interactable = interactable && g->interactable && g->blocksRaycasts;
        if (alpha > 0.01f) seen.panels.push_back(go.name);
    }
    if (alpha <= 0.01f) return;
    // A button whose own picture is switched off cannot be seen or hit by a finger.
    const auto* picture = go.getComponent<eng::Graphic>();
    // A button without a Graphic of its own still counts as shown.
    const bool shown = !picture || (picture->enabled() && picture->raycastTarget);
    if (auto* b = go.getComponent<eng::Button>();
        b && b->enabled() && interactable && b->isInteractable() && shown)
        seen.buttons.push_back(b);
    for (eng::Transform* c : t.children()) walk(*c, alpha, interactable, seen);
}

// Without a UI system the result is empty, so ui prints nothing and click reports that no button
// was found.
Seen seenNow() {
    Seen s;
    auto* ui = eng::World::current().system<eng::UiSystem>();
    if (!ui) return s;
    ui->layoutAll();
    for (eng::Canvas* c : ui->rootCanvases()) walk(c->transform(), 1.0f, true, s);
    return s;
}

// Puts a label on one line: line breaks and tabs become spaces, runs of spaces shrink to one, and
// both ends are trimmed. A button without a Text gives an empty label.
std::string labelOf(const eng::Button& b) {
    auto* t = b.gameObject().getComponentInChildren<eng::Text>();
    std::string s = t ? t->getText() : std::string();
    for (char& c : s)
        if (c == '\n' || c == '\t') c = ' ';
    std::string out;
    for (char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool ui(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    const Seen s = seenNow();
    for (const auto& p : s.panels) io.print("panel " + p);
    for (const eng::Button* b : s.buttons)
        io.print("button " + b->gameObject().name + " \"" + labelOf(*b) + "\"");
    return true;
}

bool click(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    eng::Button* target = nullptr;
    for (eng::Button* b : seenNow().buttons)
        if (b->gameObject().name == a[0]) target = b;  // the topmost of that name
    if (!target) return io.error("no visible button " + a[0] + " takes presses");
    // The button may be destroyed between polls, for example with its panel; the Ref then yields
    // null and the click ends quietly.
    eng::Ref<eng::Button> ref(target);
    // Copies of the polling function share this counter. Below 60 the click is still trying, and
    // 61 means the press has been sent.
    auto step = std::make_shared<int>(0);
    const std::string name = a[0];
    io.print("click " + name);
    io.waitUntil = [ref, step, name] {
        eng::Button* b = ref.get();
        if (!b) return true;
        auto* rt = b->gameObject().getComponent<eng::RectTransform>();
        // The centre is worked out again on every poll, so a button that is still sliding into
        // place is followed.
        const eng::Vec2 at = rt ? rt->localToScreen(rt->rect().center()) : eng::Vec2(0.0f);
        if (*step < kClickPatience) {
            eng::EventSystem* es = eng::EventSystem::current();
            eng::GameObject* hit = es ? es->raycast(at) : nullptr;
            // The hit may be the button or something inside it, such as its label. Anything else
            // on top counts as covering it, and after 60 failed polls the click gives up with an
            // error.
            if (hit && (hit == &b->gameObject() || hit->transform().isChildOf(&b->transform()))) {
                eng::Input::scripted().press(kClickFinger, at);
                eng::Input::scripted().release(kClickFinger);
                *step = kClickPatience + 1;
            } else if (++*step == kClickPatience) {
                Console::instance().out("error: " + name + " is covered and takes no presses");
                return true;
            }
            return false;
        }
        // After the press the counter goes from 61 to 62 on the next poll and to 63 on the one
        // after, which ends the wait.
        return ++*step > kClickPatience + 2;  // down lands in one frame, up in the next
    };
    return true;
}

bool back(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    eng::Input::scripted().holdButton("back", true);
    auto step = std::make_shared<int>(0);
    io.print("back");
    // The first poll leaves the button held, the second releases it, and the third ends the
    // command.
    io.waitUntil = [step] {
        if (++*step == 2) eng::Input::scripted().holdButton("back", false);
        return *step > 2;
    };
    return true;
}

bool loading(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    GeneralUIManager* g = GeneralUIManager::Instance.get();
    if (!g) return io.error("no general UI manager in this scene");
    io.print(g->loadingState());
    return true;
}

bool scene(const Console::Args& a, Console::Io& io) {
    if (a.empty()) {
        const eng::Scene* s = eng::World::current().activeScene();
        io.print("scene " + (s ? s->name() : std::string("none")));
        return true;
    }
    if (a.size() != 1) return false;
    // Checked before loading, so a mistyped name and a failed load give different messages.
    if (!eng::SceneManager::sceneExists(a[0])) return io.error("no scene \"" + a[0] + "\"");
    // Loaded between frames, so no component is in the middle of its update.
    if (!eng::SceneManager::instance().loadNow(a[0]))
        return io.error("scene \"" + a[0] + "\" could not be loaded");
    io.print("scene " + a[0]);
    return true;
}
// For lines printed from a later poll, when the handler's Io is no longer at hand. Without an
// output function the line is dropped.
void say(const std::string& line) {
    if (Console::instance().out) Console::instance().out(line);
}

// Waits, in game frames, until NAME is the active scene: a background load takes as long as
// the scene's size needs, so tests follow it instead of counting frames.
bool waitscene(const Console::Args& a, Console::Io& io) {
    if (a.empty() || a.size() > 2) return false;
    float limit = 30;
    // SECONDS has to parse and be above zero; when it is left out, the limit is 30.
    if (a.size() == 2 && (!Console::parseFloat(a[1], limit) || limit <= 0)) return false;
    const std::string name = a[0];
    const double start = eng::World::current().clock().unscaledTime;
    io.waitUntil = [name, start, limit] {
        const eng::Scene* s = eng::World::current().activeScene();
        const double t = eng::World::current().clock().unscaledTime - start;
        // The name is tested before the limit, so a scene found active on a late poll still counts
        // as reached.
        if (s && s->name() == name) {
            say(fmt::format("scene {} after {:.2f} s", name, t));
            return true;
        }
        if (t < limit) return false;
        say(fmt::format("error: scene {} not active within {:.0f} s", name, limit));
        return true;
    };
    return true;
}
}  // namespace

// Each entry gives the command word, its usage text and its handler.
void registerSceneFlowCommands() {
    Console& c = Console::instance();
    c.add("ui", "ui", ui);
    c.add("click", "click NAME", click);
    c.add("back", "back", back);
    c.add("loading", "loading", loading);
    c.add("scene", "scene [NAME]", scene);
    c.add("waitscene", "waitscene NAME [SECONDS]", waitscene);
}

}  // namespace gh
