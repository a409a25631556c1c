#pragma once

namespace eng {

class Scene;

// An engine service driven by the frame loop (physics, input, animation, audio, rendering,
// saving). Phases run in ascending `order()` among systems.
class System {
  public:
    virtual ~System() = default;
    virtual int order() const { return 0; }
    virtual void fixedStep() {}   // after the components' fixedUpdate of one physics step
    virtual void preUpdate() {}   // before the components' update (input)
    virtual void update() {}      // after update and the frame's sequence waits
    virtual void lateUpdate() {}  // after the components' lateUpdate
    virtual void render() {}
    virtual void endFrame() {}  // after deferred destruction (saving)
    virtual void onSceneActivated(Scene&) {}
    virtual void onSceneUnloaded(Scene&) {}
};

}  // namespace eng
