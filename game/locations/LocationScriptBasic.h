#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/MyStringEvent.h"

namespace gh {

// Base of the location scripts: hears every state change of its game space and every
// pressed object, and reads and sets states in short.
class LocationScriptBasic : public eng::Component {
  public:
    void awake() override { myAwake(); }
    void start() override { myStart(); }
    void update() override { myUpdate(); }
    void onEnable() override;
    void onDisable() override;

    virtual void myAwake() {}
    virtual void myStart() {}
    virtual void myOnEnable() {}
    virtual void myOnDisable() {}
    virtual void myUpdate() {}
    virtual void objectPressed(const std::string& pressedObjName) { (void)pressedObjName; }
    virtual void gameStateChanged(const std::string& name, bool isHeroMadeEvent) {
        (void)name;
        (void)isHeroMadeEvent;
    }

    int getState(int state) const;
    void setState(int state, int val, bool needSave, bool isHeroMadeEvent);

  private:
    void onStateEvent(const std::string& name, bool isHeroMadeEvent) {
        gameStateChanged(name, isHeroMadeEvent);
    }
    EventListener stateListener() {
        return EventListener::bind<&LocationScriptBasic::onStateEvent>(this);
    }
    // The names subscribed to, so that exactly these are removed again.
    std::vector<std::string> subscribed_;
};

}  // namespace gh
