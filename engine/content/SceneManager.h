#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/core/World.h"

namespace eng {

// A scene load that runs over several frames.
class AsyncSceneLoad {
  public:
    // 0..0.9 while loading, 1 when active. It rises with the work done: the file's objects
    // parsed a slice a frame, then the objects built, templates counted by what they make.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    // While false the loaded scene waits at 0.9 instead of becoming active.
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int step_ = 0;
    Json doc;
    std::string text_;
    // Byte ranges of the scene's objects in text_, parsed one slice a frame.
    std::vector<std::pair<std::size_t, std::size_t>> pieces_;
    std::size_t parsed_ = 0, parsedBytes_ = 0, totalBytes_ = 0;
    std::vector<std::size_t> weights_;  // objects each top-level description makes
    std::size_t builtWeight_ = 0, totalWeight_ = 0;
    std::size_t next_ = 0;
    Scene* scene_ = nullptr;
    std::unique_ptr<LoadContext> ctx_;
    std::unique_ptr<World::HeldBatch> batch_;
};

// Loads scenes from content/scenes/NAME.json, replacing every loaded scene except the
// objects marked to survive loads. A scene with errors is not started; the current one stays.
class SceneManager : public System {
  public:
    static SceneManager& instance();
    SceneManager() = default;
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    int order() const override { return -100; }

    // At once (start-up, tests). Null after logging the errors.
    Scene* loadNow(const std::string& name);
    // At the end of this frame.
    void load(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(const std::string& name);
    static bool sceneExists(const std::string& name);
    // Objects built per frame by a background load (a template counts what it makes; one
    // description is never split), and bytes of the scene file parsed per frame.
    std::size_t objectsPerFrame = 64;
    std::size_t bytesParsedPerFrame = 64 * 1024;

    void preUpdate() override;
    void update() override;
    void endFrame() override;

  private:
    bool stepAsync(AsyncSceneLoad& l);
    bool startLoad(AsyncSceneLoad& l);
    bool parseSlice(AsyncSceneLoad& l);
    bool buildSlice(AsyncSceneLoad& l);
    void fail(AsyncSceneLoad& l);
    void activate(AsyncSceneLoad& l);
    void settle();
    std::vector<std::shared_ptr<AsyncSceneLoad>> running_;
    std::string pendingSync_;
    // Frames until a started scene has drawn its first picture and the load's leftovers go.
    int settleIn_ = 0;
    std::thread settling_;
};

}  // namespace eng
