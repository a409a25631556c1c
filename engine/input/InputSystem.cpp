/*
 * Turns SDL events and scripted input into one steady snapshot of touches, axes and buttons per
 * frame. Device events reach forwardSdlEvent at any moment and are filed in process-wide state;
 * preUpdate then takes the queued pointer events and taps, reads the held keys and pads, and
 * rebuilds what axis, button and buttonDown report until the next frame. Mouse buttons, fingers
 * and scripted pointers share one path and are told apart by their Source. Nothing here locks, so
 * events and frames must come from the same thread.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace eng {

namespace {

// Live systems in creation order; the newest one is the active one.
std::vector<InputSystem*>& liveSystems() {
    // A function-local static is built on first use, so it is ready whatever order other statics
    // are set up in.
    static std::vector<InputSystem*> v;
    return v;
}

constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";
constexpr const char* kUse = "use";
// The phone's back key; Escape on a desktop, B or Back on a game pad.
constexpr const char* kBack = "back";
// As a fraction of full stick travel.
constexpr float kStickDeadZone = 0.2f;

// What the devices say between frames. Device events arrive before any World may exist and
// outlive one, so this is process-wide; a new InputSystem starts it afresh.
struct Devices {
    std::deque<InputSystem::PointerEvent> pointer;
    std::set<SDL_Scancode> keys;
    std::set<std::string> tapped;  // buttons that went down since the last snapshot
    struct Pad {
        float x = 0, y = 0;
        bool a = false, up = false, down = false, left = false, right = false;
    };
    // Keyed by SDL's instance id, which stays with a pad while it is connected, unlike its device
    // index.
    std::map<SDL_JoystickID, Pad> pads;
    std::vector<int> mouseButtonsDown;  // in press order; the last one follows the mouse
    Vec2 mouse{0.0f};
    // Lets the snapshot take the mouse position only when the mouse really moved, so a position
    // set by a scripted pointer or a finger is not overwritten each frame.
    bool mouseMoved = false;
    bool controllerInitTried = false;
};

Devices& devices() {
    static Devices d;
    return d;
}

bool keyHeld(SDL_Scancode s) {
    return devices().keys.count(s) > 0;
}

bool isBackKey(SDL_Scancode s) {
    return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_AC_BACK;
}

bool isUseKey(SDL_Scancode s) {
    return s == SDL_SCANCODE_E || s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER;
}

// Window coordinates (top-left origin, window units) to screen pixels (bottom-left origin).
Vec2 fromWindow(Uint32 windowId, float x, float y) {
    // The scale stays 1 when the window is unknown or has no size.
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            // Window units and pixels differ on high-density displays. With an 800x600 window on a
            // 1600x1200 screen both scales are 2, so (100, 50) becomes (200, 1100).
            sx = static_cast<float>(Screen::width()) / ww;
            sy = static_cast<float>(Screen::height()) / wh;
        }
    }
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// SDL gives finger positions as 0..1 from the top left: y = 0.25 on a screen 1000 pixels high
// becomes 750 from the bottom.
Vec2 fromNormalised(float x, float y) {
    return {x * Screen::width(), (1.0f - y) * Screen::height()};
}

// The clamp is for -32768, which would come out just below -1. A reading of 0.6 becomes (0.6 -
// 0.2) / 0.8 = 0.5, and full travel stays 1.
float stickValue(Sint16 v) {
    const float f = std::clamp(v / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(f) < kStickDeadZone) return 0;
    // Rescaled so that the stick starts from 0 just past the dead zone.
    return (f - std::copysign(kStickDeadZone, f)) / (1 - kStickDeadZone);
}

// Pass hasPos as false when no new position is known; the finger then keeps its last one.
void pushPointer(InputSystem::PointerKind k, InputSystem::Source s, Vec2 p, bool hasPos = true) {
    devices().pointer.push_back({k, s, p, hasPos});
}

// Pressed mouse buttons need a queued Up each, so that the touches they started end in the normal
// way instead of staying down.
void releaseEverything() {
    Devices& d = devices();
    d.keys.clear();
    for (auto& [id, pad] : d.pads) pad = Devices::Pad{};
    for (int b : d.mouseButtonsDown)
        pushPointer(InputSystem::PointerKind::Up, {0, b, 0}, d.mouse, false);
    d.mouseButtonsDown.clear();
}

void onMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch; the touch itself counts
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT) return;
    Devices& d = devices();
    const Vec2 p = fromWindow(e.windowID, static_cast<float>(e.x), static_cast<float>(e.y));
    d.mouse = p;
    d.mouseMoved = true;
    const int b = e.button;
    auto it = std::find(d.mouseButtonsDown.begin(), d.mouseButtonsDown.end(), b);
    if (down) {
        // A second press without a release between them would not start a new touch, so it is not
        // recorded.
        if (it != d.mouseButtonsDown.end()) return;
        d.mouseButtonsDown.push_back(b);
        pushPointer(InputSystem::PointerKind::Down, {0, b, 0}, p);
    } else {
        // The press may already have been ended by a loss of focus, or wiped when a new
        // InputSystem was made.
        if (it == d.mouseButtonsDown.end()) return;
        d.mouseButtonsDown.erase(it);
        pushPointer(InputSystem::PointerKind::Up, {0, b, 0}, p);
    }
}

void onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    Devices& d = devices();
    d.mouse = fromWindow(e.windowID, static_cast<float>(e.x), static_cast<float>(e.y));
    d.mouseMoved = true;
    // Without a pressed button the mouse only updates its position. With several, the Move goes to
    // the one pressed last and the other touches stay where they are.
    if (!d.mouseButtonsDown.empty())
        pushPointer(InputSystem::PointerKind::Move, {0, d.mouseButtonsDown.back(), 0}, d.mouse);
}

void onFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse
    // The first field keeps the sources apart: 0 is the mouse, 1 a scripted finger, 2 a real one.
    // The touch device is part of the key because two devices may use the same finger id.
    const InputSystem::Source s{2, static_cast<std::int64_t>(e.touchId),
                                static_cast<std::int64_t>(e.fingerId)};
    const Vec2 p = fromNormalised(e.x, e.y);
    switch (e.type) {
        case SDL_FINGERDOWN:
            pushPointer(InputSystem::PointerKind::Down, s, p);
            break;
        case SDL_FINGERMOTION:
            pushPointer(InputSystem::PointerKind::Move, s, p);
            break;
        case SDL_FINGERUP:
            pushPointer(InputSystem::PointerKind::Up, s, p);
            break;
        default:
            break;
    }
}

void onKey(const SDL_KeyboardEvent& e, bool down) {
    // Repeats from a key held down are not new presses.
    if (e.repeat) return;
    Devices& d = devices();
    const SDL_Scancode s = e.keysym.scancode;
    if (down) {
        // Compared with the held keys before the key is inserted; afterwards it would look held
        // already and the tap would be lost.
        if (isUseKey(s) && !d.keys.count(s)) d.tapped.insert(kUse);
        if (isBackKey(s) && !d.keys.count(s)) d.tapped.insert(kBack);
        d.keys.insert(s);
    } else {
        d.keys.erase(s);
    }
}

void onPadButton(const SDL_ControllerButtonEvent& e, bool down) {
    Devices::Pad& pad = devices().pads[e.which];
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down) devices().tapped.insert(kBack);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            // A tap is recorded on the change from up to down, while pad.a keeps the level that
            // useHeld reads.
            if (down && !pad.a) devices().tapped.insert(kUse);
            pad.a = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            pad.up = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            pad.down = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad.left = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad.right = down;
            break;
        default:
            break;
    }
}

void onPadAxis(const SDL_ControllerAxisEvent& e) {
    Devices::Pad& pad = devices().pads[e.which];
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = stickValue(e.value);
    // The stick reports down as positive; the game's Vertical is up.
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = -stickValue(e.value);
}

void onPadAdded(int deviceIndex) {
    // Plain joysticks without a game controller mapping are passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        // Later button, axis and removal events carry the instance id, not the device index given
        // here.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        devices().pads[id] = Devices::Pad{};
        log::info("game pad connected: {}",
                  SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
    }
}

void onPadRemoved(SDL_JoystickID id) {
    devices().pads.erase(id);
    // Balances the open in onPadAdded.
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(c);
}

// The window front end owns SDL; game pads need their subsystem, which it may not start.
void ensureControllers() {
    Devices& d = devices();
    // One attempt per process, so a failure is logged once and not on every event.
    if (d.controllerInitTried) return;
    d.controllerInitTried = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log::warn("game pads are not available: {}", SDL_GetError());
}

float padAxis(bool horizontal) {
    float v = 0;
    for (const auto& [id, p] : devices().pads) {
        const float stick = horizontal ? p.x : p.y;
        const float dpad = horizontal ? (p.right ? 1.f : 0.f) - (p.left ? 1.f : 0.f)
                                      : (p.up ? 1.f : 0.f) - (p.down ? 1.f : 0.f);
        const float s = std::fabs(dpad) > std::fabs(stick) ? dpad : stick;
        if (std::fabs(s) > std::fabs(v)) v = s;
    }
    return v;
}

// Opposite keys cancel to 0, and two keys for the same direction still count as 1.
float keyAxis(bool horizontal) {
    if (horizontal)
        return (keyHeld(SDL_SCANCODE_D) || keyHeld(SDL_SCANCODE_RIGHT) ? 1.f : 0.f) -
               (keyHeld(SDL_SCANCODE_A) || keyHeld(SDL_SCANCODE_LEFT) ? 1.f : 0.f);
    return (keyHeld(SDL_SCANCODE_W) || keyHeld(SDL_SCANCODE_UP) ? 1.f : 0.f) -
           (keyHeld(SDL_SCANCODE_S) || keyHeld(SDL_SCANCODE_DOWN) ? 1.f : 0.f);
}

bool useHeld() {
    if (keyHeld(SDL_SCANCODE_E) || keyHeld(SDL_SCANCODE_RETURN) || keyHeld(SDL_SCANCODE_KP_ENTER))
        return true;
    for (const auto& [id, p] : devices().pads)
        if (p.a) return true;
    return false;
}

bool isBuiltinAxis(const std::string& n) {
    return n == kHorizontal || n == kVertical;
}

void warnUnknownOnce(const std::string& what, const std::string& name) {
    // Reads usually come every frame, so each kind and name is remembered for the life of the
    // process and logged once.
    static std::set<std::string> told;
    if (told.insert(what + name).second)
        log::warn("input {} \"{}\" is not set up; it reads as idle", what, name);
}

}  // namespace

// Entry point for device events. It touches process-wide state alone, so it works while no
// InputSystem exists.
void forwardSdlEvent(const SDL_Event& e) {
    ensureControllers();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            onMouseButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e.button, false);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(e.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(e.tfinger);
            break;
        case SDL_KEYDOWN:
            onKey(e.key, true);
            break;
        case SDL_KEYUP:
            onKey(e.key, false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            onPadAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            onPadRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            onPadButton(e.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            onPadButton(e.cbutton, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            onPadAxis(e.caxis);
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus would otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
            break;
        default:
            break;
    }
}

// Clearing the shared state keeps presses meant for an earlier system out of this one. A key held
// across the change reads as up until it is pressed again, because onKey ignores repeats.
InputSystem::InputSystem() {
    liveSystems().push_back(this);
    Devices& d = devices();
    d.pointer.clear();
    d.tapped.clear();
    d.keys.clear();
    d.mouseButtonsDown.clear();
    for (auto& [id, pad] : d.pads) pad = Devices::Pad{};  // connected pads stay known
}

InputSystem::~InputSystem() {
    // Removal by value allows any order of destruction; active then falls back to the newest
    // system left.
    std::erase(liveSystems(), this);
}

InputSystem* InputSystem::active() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

// The result points into fingers_, so use it before an entry is added or removed.
InputSystem::Finger* InputSystem::findFinger(const Source& s) {
    for (auto& f : fingers_)
        if (f.source == s) return &f;
    return nullptr;
}

// Ids are reused from the bottom: with 0 and 2 taken the next finger gets 1. Scripted fingers
// count as taken too.
int InputSystem::lowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& f : fingers_) used = used || f.touch.fingerId == id;
        if (!used) return id;
    }
}

// Applies queued pointer events. A finger takes at most one phase change (down, up, cancel)
// per frame; what comes after it for that finger waits in the queue for the next frame, so a
// quick tap is still seen as Began and then Ended.
void InputSystem::applyPointerEvents(std::deque<PointerEvent>& queue, std::set<Source>& changed) {
    std::deque<PointerEvent> later;
    for (const PointerEvent& e : queue) {
        // Moves wait as well as phase changes, which keeps each finger's events in order. For
        // Down, Move, Up in one frame, Down is applied now; the next frame applies Move and then
        // Up, and the touch ends at its moved position.
        if (changed.count(e.source)) {
            later.push_back(e);
            continue;
        }
        Finger* f = findFinger(e.source);
        if (e.hasPosition) mousePosition_ = e.position;
        switch (e.kind) {
            case PointerKind::Down: {
                if (f) break;  // already down
                int id;
                // A scripted finger brings its own id, which may clash with one already given out.
                // Real pointers take a free id and so cannot clash.
                if (e.source.kind == 1) {
                    id = static_cast<int>(e.source.a);
                    bool taken = false;
                    for (const auto& g : fingers_) taken = taken || g.touch.fingerId == id;
                    if (taken) {
                        log::warn("scripted finger {} is already down; press ignored", id);
                        break;
                    }
                } else {
                    id = lowestFreeFingerId();
                }
                Finger n;
                n.source = e.source;
                n.touch = Touch{id, e.position, Vec2{0.0f}, TouchPhase::Began};
                // Starts the finger with no movement behind it.
                n.previous = e.position;
                fingers_.push_back(n);
                changed.insert(e.source);
                break;
            }
            case PointerKind::Move:
                // Several moves in one frame collapse into the last. The phase is left alone here,
                // as preUpdate derives Moved from the total change.
                if (f) f->touch.position = e.position;
                break;
            case PointerKind::Up:
            case PointerKind::Cancel:
                if (!f) break;
                if (e.hasPosition) f->touch.position = e.position;
                f->touch.phase =
                    e.kind == PointerKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                // From here on this finger's events are put off, so a new press cannot replace the
                // Ended or Canceled phase before it has been seen.
                changed.insert(e.source);
                break;
        }
    }
    // What was put off becomes the queue for the next frame.
    queue.swap(later);
}

void InputSystem::preUpdate() {
    Devices& d = devices();

    // Fingers reported as lifted last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : fingers_) {
        // Keeps last frame's position for the delta, and assumes no movement until the events say
        // otherwise.
        f.previous = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
    }
    if (d.mouseMoved) mousePosition_ = d.mouse;
    d.mouseMoved = false;
    std::set<Source> changed;
    applyPointerEvents(d.pointer, changed);
    // Runs after the device events, so a scripted position wins for mousePosition_ when both
    // arrive in one frame.
    applyPointerEvents(scriptedEvents_, changed);
    touches_.clear();
    for (auto& f : fingers_) {
        Touch& t = f.touch;
        // A touch that ends this frame still reports its last movement; one that has just begun
        // reports none.
        t.deltaPosition = t.phase == TouchPhase::Began ? Vec2{0.0f} : t.position - f.previous;
        // Began, Ended and Canceled must survive, so Stationary is the one phase turned into
        // Moved.
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2{0.0f})
            t.phase = TouchPhase::Moved;
        touches_.push_back(t);
    }

    axes_.clear();
    // Sources are added first and clamped once at the end. A key at 1 with a stick at 0.5 sums to
    // 1.5 and reads 1, while a key at -1 against a stick at 1 reads 0.
    axes_[kHorizontal] = keyAxis(true) + padAxis(true);
    axes_[kVertical] = keyAxis(false) + padAxis(false);
    // May also bring in axis names beyond the two built-in ones.
    for (const auto& [name, v] : scriptedAxes_) axes_[name] += v;
    for (auto& [name, v] : axes_) v = std::clamp(v, -1.0f, 1.0f);

    // Last frame's held set must be saved before the rebuild; the comparison at the end finds new
    // presses with it.
    const std::set<std::string> wasHeld = held_;
    held_.clear();
    down_.clear();
    if (useHeld()) held_.insert(kUse);
    for (const auto& [name, on] : scriptedButtons_)
        if (on) held_.insert(name);
    // A key pressed and let go between two frames still counts as one press.
    for (const auto& name : d.tapped) {
        held_.insert(name);
        // Marked as down directly, because a key released and pressed again between two frames is
        // held in both snapshots and the comparison below would miss it.
        down_.insert(name);
    }
    d.tapped.clear();
    // Gives scripted buttons their press edge: held for three frames, a button is down in the
    // first alone.
    for (const auto& name : held_)
        if (!wasHeld.count(name)) down_.insert(name);
}

float InputSystem::axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return it->second;
    // Before the first preUpdate even the built-in axes have no entry, and that should not be
    // reported as a missing setup.
    if (!isBuiltinAxis(name)) warnUnknownOnce("axis", name);
    return 0;
}

bool InputSystem::button(const std::string& name) const {
    // A scripted button is known once it has an entry, even while it is switched off.
    if (name != kUse && name != kBack && !scriptedButtons_.count(name))
        warnUnknownOnce("button", name);
    return held_.count(name) > 0;
}

bool InputSystem::buttonDown(const std::string& name) const {
    if (name != kUse && name != kBack && !scriptedButtons_.count(name))
        warnUnknownOnce("button", name);
    return down_.count(name) > 0;
}

}  // namespace eng
