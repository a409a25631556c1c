#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/app/Console.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
using eng::Console;

// The finger the look command drags with; high enough to stay clear of the HUD's fingers.
constexpr int kLookFinger = 9;

std::string fmt(const char* f, float v) {
    char b[32];
    std::snprintf(b, sizeof b, f, static_cast<double>(v));
    // No "-0.0": a level view prints as 0.
    std::string s = b;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

// An angle in 0..360 as printed with one decimal (359.96 prints as 0.0, not 360.0).
float printedAngle(float a) {
    a = std::round(eng::math::wrap360(a) * 10) / 10;
    return a >= 360 ? a - 360 : a;
}

// Pitch as a signed angle: positive looks down, as the Euler x of the view.
float signedAngle(float a) {
    a = eng::math::wrap360(a);
    return a > 180 ? a - 360 : a;
}

float rawYaw(const HeroMoveController& h) {
    return h.rotateContYGO ? eng::math::eulerAngles(h.rotateContYGO->transform().rotation()).y
                           : 0.0f;
}
float viewYaw(const HeroMoveController& h) {
    return h.rotateContYGO
               ? printedAngle(eng::math::eulerAngles(h.rotateContYGO->transform().rotation()).y)
               : 0.0f;
}
float viewPitch(const HeroMoveController& h) {
    return h.rotateContXGO
               ? signedAngle(eng::math::eulerAngles(h.rotateContXGO->transform().rotation()).x)
               : 0.0f;
}

std::string whereLine(const HeroMoveController& h) {
    const eng::Vec3 p = h.transform().position();
    return "hero " + fmt("%.2f", p.x) + " " + fmt("%.2f", p.y) + " " + fmt("%.2f", p.z) + " yaw " +
           fmt("%.1f", viewYaw(h)) + " pitch " + fmt("%.1f", viewPitch(h));
}

HeroMoveController* needHero(Console::Io& io) {
    HeroMoveController* h = HeroMoveController::current.get();
    if (!h) io.error("no hero in this scene");
    return h;
}

bool parseFloats(const Console::Args& a, std::size_t from, std::size_t n, float* out) {
    for (std::size_t i = 0; i < n; ++i)
        if (!Console::parseFloat(a[from + i], out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// A point of the screen that no interface element takes, where a look drag can start.
bool freeScreenPoint(eng::Vec2& out) {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    const eng::EventSystem* es = eng::EventSystem::current();
    for (const eng::Vec2 f :
         {eng::Vec2{0.7f, 0.55f}, eng::Vec2{0.5f, 0.8f}, eng::Vec2{0.3f, 0.8f},
          eng::Vec2{0.8f, 0.8f}, eng::Vec2{0.6f, 0.3f}, eng::Vec2{0.4f, 0.5f}}) {
        const eng::Vec2 p{f.x * w, f.y * h};
        if (!es || !es->raycast(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

// Drives one `look` command: a scripted finger dragged over the free screen, frame by frame,
// until the view has turned by the asked amount (or cannot turn further, at a pitch limit).
struct LookDrag {
    eng::Ref<HeroMoveController> hero;
    float targetYaw = 0, targetPitch = 0;  // unwrapped yaw, signed pitch
    float turnedYaw = 0, lastYaw = 0;
    eng::Vec2 start{0.0f}, finger{0.0f};
    bool down = false;
    int frames = 0, stale = 0;
    float bestRemaining = 1e9f;
    std::uint64_t lastFrame = ~0ull;

    // Called once per console pump; true when done.
    bool step() {
        HeroMoveController* h = hero.get();
        if (!h) return finish("error: the hero is gone");
        const std::uint64_t frame = eng::World::current().clock().frameCount;
        if (frame == lastFrame) return false;
        lastFrame = frame;
        const float yaw = rawYaw(*h);
        turnedYaw += signedAngle(yaw - lastYaw);
        lastYaw = yaw;
        const float remYaw = targetYaw - turnedYaw;
        const float remPitch = targetPitch - viewPitch(*h);
        const float remaining = std::hypot(remYaw, remPitch);
        if (remaining < 0.05f) return finish("");
        if (remaining < bestRemaining - 0.01f) {
            bestRemaining = remaining;
            stale = 0;
        } else if (++stale > 20) {
            return finish("");  // at a pitch limit: the view turns no further
        }
        if (++frames > 2000) return finish("");
        if (!down) {
            eng::Input::scripted().press(kLookFinger, start);
            finger = start;
            down = true;
            return false;
        }
        const GameSettings* gs = GameSettings::Instance.get();
        const float screenK = gs ? gs->screenK : 1.0f;
        const float sens = gs && gs->sensitivityControl > 0 ? gs->sensitivityControl : 2.0f;
        // The view moves this share of the asked change per frame.
        const float k = std::clamp(eng::World::current().clock().deltaTime * 20, 0.05f, 1.0f);
        eng::Vec2 d{remYaw / k / sens * 3 / screenK, -remPitch / k / sens * 3 / screenK};
        const float maxLen = HeroMoveController::lookCap * 0.98f * 3 / screenK;
        if (glm::length(d) > maxLen) d *= maxLen / glm::length(d);
        const eng::Vec2 next = finger + d;
        const float w = static_cast<float>(eng::Screen::width());
        const float hgt = static_cast<float>(eng::Screen::height());
        if (next.x < 1 || next.y < 1 || next.x > w - 1 || next.y > hgt - 1) {
            // Out of room: lift the finger and start a new drag.
            eng::Input::scripted().release(kLookFinger);
            down = false;
            return false;
        }
        finger = next;
        eng::Input::scripted().move(kLookFinger, finger);
        return false;
    }

    bool finish(const std::string& error) {
        if (down) eng::Input::scripted().release(kLookFinger);
        down = false;
        Console& c = Console::instance();
        if (!c.out) return true;
        if (!error.empty())
            c.out(error);
        else if (HeroMoveController* h = hero.get())
            c.out("look yaw " + fmt("%.1f", viewYaw(*h)) + " pitch " + fmt("%.1f", viewPitch(*h)));
        return true;
    }
};

// The centre of what an object shows, or its position.
eng::Vec3 centreOf(const eng::GameObject& go) {
    const eng::MeshRenderer* r = go.getComponent<eng::MeshRenderer>();
    if (!r) r = go.getComponentInChildren<eng::MeshRenderer>();
    return r ? r->bounds().center : go.transform().position();
}

bool where(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    HeroMoveController* h = needHero(io);
    if (!h) return false;
    io.print(whereLine(*h));
    return true;
}

bool tp(const Console::Args& a, Console::Io& io) {
    if (a.size() != 3 && a.size() != 4) return false;
    float v[4] = {0, 0, 0, 0};
    if (!parseFloats(a, 0, a.size(), v)) return io.error("tp takes numbers: X Y Z [YAW]");
    HeroMoveController* h = needHero(io);
    if (!h) return false;
    const float yaw = a.size() == 4 ? v[3] : viewYaw(*h);
    h->resetVelocity();
    h->spawnOnPosition(eng::Vec3{v[0], v[1], v[2]}, eng::math::euler(0, yaw, 0));
    io.print(whereLine(*h));
    return true;
}

bool look(const Console::Args& a, Console::Io& io) {
    if (a.size() != 2) return false;
    float v[2];
    if (!parseFloats(a, 0, 2, v)) return io.error("look takes numbers: DYAW DPITCH");
    HeroMoveController* h = needHero(io);
    if (!h) return false;
    const LocationManager* lm = LocationManager::Instance.get();
    if (!lm || !lm->isControlModeHero())
        return io.error("the hero is not under the player's control");
    auto drag = std::make_shared<LookDrag>();
    drag->hero = h;
    if (!freeScreenPoint(drag->start)) return io.error("no free place on the screen to drag");
    drag->targetYaw = v[0];
    drag->targetPitch = viewPitch(*h) + v[1];
    drag->lastYaw = rawYaw(*h);
    io.waitUntil = [drag] { return drag->step(); };
    return true;
}

bool aim(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    HeroMoveController* h = needHero(io);
    if (!h) return false;
    const eng::GameObject* go = eng::GameObject::find(a[0]);
    if (!go) return io.error("no active object \"" + a[0] + "\"");
    if (!h->rotateContYGO || !h->rotateContXGO) return io.error("the hero has no view rig");
    const eng::Camera* cam = h->mainCamera.get();
    const eng::Vec3 eye =
        cam ? cam->transform().position() : h->rotateContXGO->transform().position();
    const eng::Vec3 d = centreOf(*go) - eye;
    if (glm::length(d) < 1e-4f) return io.error("the view is inside \"" + a[0] + "\"");
    const eng::Vec3 n = glm::normalize(d);
    const float yaw = printedAngle(std::atan2(n.x, n.z) * eng::math::kRad2Deg);
    // Within the look limits, as a drag would leave it.
    const float pitch = std::clamp(-std::asin(std::clamp(n.y, -1.0f, 1.0f)) * eng::math::kRad2Deg,
                                   h->limitUp - 360, h->limitDown);
    h->resetControlFinger();
    h->rotateContYGO->transform().setRotation(eng::math::euler(0, yaw, 0));
    h->rotateContXGO->transform().setRotation(eng::math::euler(pitch, yaw, 0));
    io.print("aim " + a[0] + " yaw " + fmt("%.1f", yaw) + " pitch " + fmt("%.1f", pitch) +
             " distance " + fmt("%.2f", glm::length(d)));
    return true;
}
void say(const std::string& line) {
    if (Console::instance().out) Console::instance().out(line);
}

// Waits until the player has the hero (the waking or any other scripted start is over), at
// most SECONDS of game time; prints how long it took, or an error line when it did not come.
bool waitControl(const Console::Args& a, Console::Io& io) {
    float limit = 30;
    if (a.size() > 1 || (a.size() == 1 && (!Console::parseFloat(a[0], limit) || limit <= 0)))
        return io.error("waitcontrol [SECONDS] takes one number above 0");
    const eng::World& w = eng::World::current();
    const double from = w.clock().time;
    const double until = from + limit;
    // The HUD takes presses from the frame after the hand-over, so the wait ends one later.
    auto since = std::make_shared<std::uint64_t>(0);
    io.waitUntil = [from, until, since] {
        const eng::World& now = eng::World::current();
        const LocationManager* lm = LocationManager::Instance.get();
        if (lm && lm->isControlModeHero()) {
            if (*since == 0) *since = now.clock().frameCount;
            if (now.clock().frameCount < *since + 2) return false;
            say("control after " + fmt("%.2f", static_cast<float>(now.clock().time - from)) + " s");
            return true;
        }
        *since = 0;
        if (now.clock().time < until) return false;
        say("error: no control within the wait");
        return true;
    };
    return true;
}
}  // namespace

void registerHeroCommands() {
    Console& c = Console::instance();
    c.add("where", "where", where);
    c.add("tp", "tp X Y Z [YAW]", tp);
    c.add("look", "look DYAW DPITCH (degrees; positive pitch looks down)", look);
    c.add("aim", "aim NAME", aim);
    c.add("waitcontrol", "waitcontrol [SECONDS] (until the player has the hero; 30 s at most)",
          waitControl);
}

}  // namespace gh
