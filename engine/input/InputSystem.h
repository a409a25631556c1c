#pragma once

// The input system. The window front end forwards every SDL event here; headless runs and
// tests drive input through the scripted source instead.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace eng {

// Called by the window front end for each SDL event, before the frame runs.
void forwardSdlEvent(const SDL_Event& event);

// Turns device events and scripted input into one snapshot per frame, taken in preUpdate
// (order -50, before everything that reads input). On the desktop the left mouse button is a
// finger and the right one a second finger that stays where it was pressed while the left one
// drags, so two-finger play can be tried with a mouse.
class InputSystem : public System {
  public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently created system that still exists, or null.
    static InputSystem* active();

    int order() const override { return -50; }
    void preUpdate() override;

    const std::vector<Touch>& touches() const { return touches_; }
    float axis(const std::string& name) const;
    bool button(const std::string& name) const;
    bool buttonDown(const std::string& name) const;
    Vec2 mousePosition() const { return mousePosition_; }
    ScriptedInput& scripted() { return scripted_; }

    // Where a pointer event comes from: a mouse button, a scripted finger or an SDL finger.
    struct Source {
        int kind = 0;  // 0 mouse button, 1 scripted finger, 2 touch screen finger
        std::int64_t a = 0, b = 0;
        auto operator<=>(const Source&) const = default;
    };
    enum class PointerKind { Down, Move, Up, Cancel };
    struct PointerEvent {
        PointerKind kind;
        Source source;
        Vec2 position{0.0f};
        bool hasPosition = true;
    };

  private:
    friend class ScriptedInput;
    struct Finger {
        Touch touch;
        Source source;
        Vec2 previous{0.0f};
    };
    void applyPointerEvents(std::deque<PointerEvent>& queue, std::set<Source>& changed);
    int lowestFreeFingerId() const;
    Finger* findFinger(const Source& s);

    ScriptedInput scripted_{*this};
    std::deque<PointerEvent> scriptedEvents_;
    std::map<std::string, float> scriptedAxes_;
    std::map<std::string, bool> scriptedButtons_;

    // The frame's snapshot.
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::map<std::string, float> axes_;
    std::set<std::string> held_, down_;
    Vec2 mousePosition_{0.0f};
};

}  // namespace eng
