#include "engine/content/SceneManager.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"

namespace eng {

SceneManager& SceneManager::instance() {
    return World::current().requireSystem<SceneManager>();
}

bool SceneManager::sceneExists(const std::string& name) {
    if (!ContentPaths::isSafeName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ContentPaths::scenes() / (name + ".json"), ec);
}

Scene* SceneManager::loadNow(const std::string& name) {
    auto l = std::make_shared<AsyncSceneLoad>();
    l->name_ = name;
    const auto keep = objectsPerFrame;
    objectsPerFrame = static_cast<std::size_t>(-1);
    while (!l->done_) {
        if (!stepAsync(*l)) break;
    }
    objectsPerFrame = keep;
    if (!l->failed_ && !l->done_) activate(*l);
    return l->failed_ ? nullptr : l->scene_;
}

void SceneManager::load(const std::string& name) {
    pendingSync_ = name;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(const std::string& name) {
    auto l = std::make_shared<AsyncSceneLoad>();
    l->name_ = name;
    running_.push_back(l);
    return l;
}

void SceneManager::fail(AsyncSceneLoad& l) {
    if (l.ctx_)
        for (const auto& e : l.ctx_->errors()) log::error(e);
    log::error("scene \"{}\" was not started", l.name_);
    World& w = World::current();
    if (l.scene_) {
        w.setCreationScene(nullptr);
        w.unloadScene(l.scene_);
        l.scene_ = nullptr;
    }
    l.batch_.reset();
    l.failed_ = true;
    l.done_ = true;
}

// One step of a load; false once the load cannot go on this frame.
bool SceneManager::stepAsync(AsyncSceneLoad& l) {
    World& w = World::current();
    switch (l.step_) {
        case 0: {
            if (!ContentPaths::isSafeName(l.name_)) {
                log::error("\"{}\" is not a scene name", l.name_);
                l.failed_ = l.done_ = true;
                return false;
            }
            const auto file = ContentPaths::scenes() / (l.name_ + ".json");
            std::ifstream in(file);
            if (!in) {
                log::error("scene \"{}\" not found ({})", l.name_, file.string());
                l.failed_ = l.done_ = true;
                return false;
            }
            std::stringstream ss;
            ss << in.rdbuf();
            l.ctx_ = std::make_unique<LoadContext>(file.string());
            try {
                l.doc = Json::parse(ss.str());
            } catch (const std::exception& e) {
                l.ctx_->error(std::string("not valid JSON: ") + e.what());
                fail(l);
                return false;
            }
            if (!l.doc.is_object() || !l.doc.contains("objects") || !l.doc["objects"].is_array()) {
                l.ctx_->error("a scene is an object with a list \"objects\"");
                fail(l);
                return false;
            }
            for (auto it = l.doc.begin(); it != l.doc.end(); ++it)
                if (it.key() != "objects" && it.key() != "settings" && it.key() != "comment")
                    l.ctx_->error("unknown scene key \"" + it.key() + "\"");
            l.scene_ = w.createScene(l.name_);
            if (l.doc.contains("settings")) l.scene_->settings = l.doc["settings"];
            l.batch_ = std::make_unique<World::HeldBatch>();
            l.step_ = 1;
            l.progress_ = 0.1f;
            return true;
        }
        case 1: {
            const Json& objs = l.doc["objects"];
            w.pushHold(l.batch_.get());
            w.setCreationScene(l.scene_);
            std::size_t built = 0;
            while (l.next_ < objs.size() && built < objectsPerFrame) {
                SceneLoader::buildObject(objs[l.next_], nullptr, *l.ctx_);
                ++l.next_;
                ++built;
            }
            w.setCreationScene(nullptr);
            w.popHold();
            const float total = static_cast<float>(std::max<std::size_t>(objs.size(), 1));
            l.progress_ = 0.1f + 0.8f * static_cast<float>(l.next_) / total;
            if (l.next_ < objs.size()) return false;  // more next frame
            l.ctx_->runDeferred();
            if (!l.ctx_->ok()) {
                fail(l);
                return false;
            }
            l.step_ = 2;
            l.progress_ = 0.9f;
            return true;
        }
        case 2:
            if (!l.allowSceneActivation) return false;
            activate(l);
            return false;
        default:
            return false;
    }
}

void SceneManager::activate(AsyncSceneLoad& l) {
    World& w = World::current();
    std::vector<Scene*> old;
    for (const auto& s : w.scenes())
        if (s.get() != l.scene_ && !s->isPersistent()) old.push_back(s.get());
    for (Scene* s : old) w.unloadScene(s);
    w.setActiveScene(l.scene_);
    l.batch_->release();
    l.batch_.reset();
    l.progress_ = 1.0f;
    l.done_ = true;
    log::info("scene {} started", l.name_);
}

// Background resource loads finish at the start of the frame after they were asked for.
void SceneManager::preUpdate() {
    Resources::pump();
}

void SceneManager::update() {
    if (running_.empty()) return;
    auto running = running_;
    for (auto& l : running) {
        // Building happens in chunks; the other steps take one frame each.
        stepAsync(*l);
    }
    running_.erase(
        std::remove_if(running_.begin(), running_.end(),
                       [](const std::shared_ptr<AsyncSceneLoad>& l) { return l->done_; }),
        running_.end());
}

void SceneManager::endFrame() {
    if (pendingSync_.empty()) return;
    const std::string name = std::move(pendingSync_);
    pendingSync_.clear();
    loadNow(name);
}

}  // namespace eng
