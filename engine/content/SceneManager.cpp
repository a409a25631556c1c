#include "engine/content/SceneManager.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/NameResolver.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Heap.h"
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
    const auto keepObjects = objectsPerFrame;
    const auto keepBytes = bytesParsedPerFrame;
    objectsPerFrame = bytesParsedPerFrame = static_cast<std::size_t>(-1);
    while (!l->done_ && l->step_ < 3) {
        if (!stepAsync(*l) && l->step_ < 1) break;
    }
    objectsPerFrame = keepObjects;
    bytesParsedPerFrame = keepBytes;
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

namespace {

// Shares of the bar: parsing the file, then building its objects, up to 0.9.
constexpr float kParseShare = 0.25f;
constexpr float kBuilt = 0.9f;

// Finds the byte range of every element of the top-level "objects" list, so that the scene
// can be parsed a slice at a time. False for anything unusual (the whole file is then parsed
// at once, which also gives the parser's own error message).
bool splitObjects(const std::string& t, std::size_t& listBegin, std::size_t& listEnd,
                  std::vector<std::pair<std::size_t, std::size_t>>& pieces) {
    int depth = 0;
    bool expectKey = false, inObjects = false, found = false;
    std::size_t pieceBegin = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            const std::size_t b = i;
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
            if (i >= t.size()) return false;
            if (depth == 1 && expectKey) {
                expectKey = false;
                if (t.compare(b, i - b + 1, "\"objects\"") == 0) {
                    if (found) return false;
                    std::size_t j = i + 1;
                    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
                    if (j >= t.size() || t[j] != ':') return false;
                    for (++j; j < t.size() && std::isspace(static_cast<unsigned char>(t[j])); ++j) {
                    }
                    if (j >= t.size() || t[j] != '[') return false;
                    found = inObjects = true;
                    listBegin = j;
                    pieceBegin = j + 1;
                    depth = 2;
                    i = j;
                }
            }
            continue;
        }
        if (c == '{' || c == '[') {
            if (depth == 0 && c != '{') return false;
            ++depth;
            if (depth == 1) expectKey = true;
        } else if (c == '}' || c == ']') {
            if (inObjects && depth == 2) {
                if (c != ']') return false;
                if (t.find_first_not_of(" \t\r\n", pieceBegin) < i)
                    pieces.push_back({pieceBegin, i});
                else if (!pieces.empty())
                    return false;  // a trailing comma: the parser says where
                listEnd = i + 1;
                inObjects = false;
            }
            if (--depth < 0) return false;
        } else if (c == ',') {
            if (depth == 1) expectKey = true;
            if (inObjects && depth == 2) {
                if (t.find_first_not_of(" \t\r\n", pieceBegin) >= i) return false;
                pieces.push_back({pieceBegin, i});
                pieceBegin = i + 1;
            }
        }
    }
    return found && depth == 0 && !inObjects;
}

}  // namespace

// One step of a load; false once the load cannot go on this frame.
bool SceneManager::stepAsync(AsyncSceneLoad& l) {
    switch (l.step_) {
        case 0:
            return startLoad(l);
        case 1:
            return parseSlice(l);
        case 2:
            return buildSlice(l);
        case 3:
            if (!l.allowSceneActivation) return false;
            activate(l);
            return false;
        default:
            return false;
    }
}

bool SceneManager::startLoad(AsyncSceneLoad& l) {
    World& w = World::current();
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
    l.text_ = ss.str();
    l.ctx_ = std::make_unique<LoadContext>(file.string());
    std::size_t listBegin = 0, listEnd = 0;
    std::string head = l.text_;
    if (splitObjects(l.text_, listBegin, listEnd, l.pieces_)) {
        // Everything but the objects now; the objects a slice a frame.
        head = l.text_.substr(0, listBegin) + "[]" + l.text_.substr(listEnd);
        for (const auto& [b, e] : l.pieces_) l.totalBytes_ += e - b;
    } else {
        l.pieces_.clear();
    }
    try {
        l.doc = Json::parse(head);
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
    if (l.pieces_.empty()) {
        // Parsed whole: weigh what is there at once.
        for (const auto& d : l.doc["objects"]) l.weights_.push_back(SceneLoader::countObjects(d));
        l.text_.clear();
    }
    l.scene_ = w.createScene(l.name_);
    if (l.doc.contains("settings")) l.scene_->settings = l.doc["settings"];
    l.batch_ = std::make_unique<World::HeldBatch>();
    l.step_ = l.pieces_.empty() ? 2 : 1;
    if (l.step_ == 2) {
        l.progress_ = kParseShare * kBuilt;
        for (auto n : l.weights_) l.totalWeight_ += n;
    }
    return true;
}

bool SceneManager::parseSlice(AsyncSceneLoad& l) {
    Json& objs = l.doc["objects"];
    std::size_t bytes = 0;
    while (l.parsed_ < l.pieces_.size() && bytes < bytesParsedPerFrame) {
        const auto [b, e] = l.pieces_[l.parsed_];
        try {
            objs.push_back(Json::parse(l.text_.begin() + static_cast<std::ptrdiff_t>(b),
                                       l.text_.begin() + static_cast<std::ptrdiff_t>(e)));
        } catch (const std::exception&) {
            // Parsed whole, the file either gives the parser's message with its place in the
            // file, or (should the slicing have misread it) the objects after all.
            Json whole;
            try {
                whole = Json::parse(l.text_);
            } catch (const std::exception& why) {
                l.ctx_->error(std::string("not valid JSON: ") + why.what());
                fail(l);
                return false;
            }
            if (!whole.is_object() || !whole.contains("objects") || !whole["objects"].is_array()) {
                l.ctx_->error("a scene is an object with a list \"objects\"");
                fail(l);
                return false;
            }
            objs = std::move(whole["objects"]);
            l.weights_.clear();
            for (const auto& d : objs) l.weights_.push_back(SceneLoader::countObjects(d));
            l.parsed_ = l.pieces_.size();
            l.parsedBytes_ = l.totalBytes_;
            break;
        }
        l.weights_.push_back(SceneLoader::countObjects(objs.back()));
        bytes += e - b;
        l.parsedBytes_ += e - b;
        ++l.parsed_;
    }
    const float total = static_cast<float>(std::max<std::size_t>(l.totalBytes_, 1));
    l.progress_ = kParseShare * kBuilt * static_cast<float>(l.parsedBytes_) / total;
    if (l.parsed_ < l.pieces_.size()) return false;  // more next frame
    l.text_.clear();
    l.text_.shrink_to_fit();
    for (auto n : l.weights_) l.totalWeight_ += n;
    l.step_ = 2;
    return false;  // building starts next frame
}

bool SceneManager::buildSlice(AsyncSceneLoad& l) {
    World& w = World::current();
    const Json& objs = l.doc["objects"];
    // Every object is parsed by now: the scene's names are looked up where it says it runs.
    if (l.next_ == 0) l.ctx_->setNameDomain(NameResolver::domainOf(l.doc));
    w.pushHold(l.batch_.get());
    w.setCreationScene(l.scene_);
    std::size_t built = 0;
    while (l.next_ < objs.size() && built < objectsPerFrame) {
        SceneLoader::buildObject(objs[l.next_], nullptr, *l.ctx_);
        built += l.weights_[l.next_];
        l.builtWeight_ += l.weights_[l.next_];
        ++l.next_;
    }
    w.setCreationScene(nullptr);
    w.popHold();
    const float total = static_cast<float>(std::max<std::size_t>(l.totalWeight_, 1));
    l.progress_ =
        kBuilt * (kParseShare + (1 - kParseShare) * static_cast<float>(l.builtWeight_) / total);
    if (l.next_ < objs.size()) return false;  // more next frame
    l.ctx_->runDeferred();
    if (!l.ctx_->ok()) {
        fail(l);
        return false;
    }
    l.step_ = 3;
    l.progress_ = kBuilt;
    return true;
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
    // The handle may be kept (a loading screen); the document is not needed any more.
    l.doc = Json();
    std::string().swap(l.text_);
    decltype(l.pieces_)().swap(l.pieces_);
    decltype(l.weights_)().swap(l.weights_);
    settleIn_ = 2;
    log::info("scene {} started", l.name_);
}

// After the new scene's first frame: the templates only its load used are dropped (one that
// is made again later is read again), and the heap the load grew is handed back. Both take a
// frame's worth of time or more, so a thread of its own does them while play goes on.
void SceneManager::settle() {
    if (settling_.joinable()) settling_.join();
    settling_ = std::thread([templates = Resources::takeUnused<Template>()]() mutable {
        templates.clear();
        heap::returnFreePages();
    });
}

SceneManager::~SceneManager() {
    if (settling_.joinable()) settling_.join();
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
    if (settleIn_ > 0 && --settleIn_ == 0) settle();
    if (pendingSync_.empty()) return;
    const std::string name = std::move(pendingSync_);
    pendingSync_.clear();
    loadNow(name);
}

}  // namespace eng
