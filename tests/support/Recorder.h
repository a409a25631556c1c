#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace test {

// Writes every entry point it receives into a shared journal as "name:event".
class Recorder : public eng::Component {
  public:
    // Recorders made while `next` is set write there, under `nextTag`; awake and onEnable run
    // inside addComponent, before the caller could set a field.
    static inline std::vector<std::string>* next = nullptr;
    static inline std::string nextTag;
    std::vector<std::string>* journal = next;
    std::string tag = nextTag;
    void awake() override { add("awake"); }
    void onEnable() override { add("enable"); }
    void start() override { add("start"); }
    void update() override { add("update"); }
    void lateUpdate() override { add("late"); }
    void fixedUpdate() override { add("fixed"); }
    void onDisable() override { add("disable"); }
    void onDestroy() override { add("destroy"); }

  private:
    void add(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
};

// Runs frames of a world at the headless rate.
inline void runFrames(eng::World& w, int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) w.frame(dt);
}

}  // namespace test
