// The content format, in short (the class comment in SceneLoader.h lists the object keys):
// - An object is built from its description, or from a template ("template": path) that an
//   instance may change: "components" on the instance change or add the root's components;
//   "overrides" [{"path": "child/grandchild", "tag": ..., "components": [...]}] change what the
//   template built. A component entry with "nth": n changes the n-th (0-based) component
//   of its type, and a list of records can be merged instead of replaced:
//   "stateValue": {"mergeBy": "value", "items": [{"value": 2, "sound": 11}]} updates the
//   entries with the same key field by field and appends the rest.
// - A template declares parameters at its root, "params": {"state": 0, "key": null} (null:
//   required); any string value that is exactly "$state" takes it. Instances give
//   "params": {...}; a template used inside another gets only what that one passes on.
// - Fields that hold a number the game names (state indices, item ids) also take the name;
//   the game installs the lookup (NameResolver) and says which names a scene uses.
// - "comment" is free text; "src" names where a generated object was written
//   ("house.txt:123"), for the checks that report on it.
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/content/ContentPaths.h"
#include "engine/content/NameResolver.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateParams.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<const Template> TemplateRef::get() const {
    if (path.empty()) return nullptr;
    return Resources::load<Template>(path);
}

void Codec<TemplateRef>::read(const Json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.path.clear();
        return;
    }
    if (!j.is_string()) {
        ctx.error("expected a template path");
        return;
    }
    const auto p = j.get<std::string>();
    if (!ContentPaths::isSafeRelative(p)) {
        ctx.error("\"" + p + "\" is not a valid resource path");
        return;
    }
    if (!Resources::exists<Template>(p)) {
        ctx.error("no template \"" + p + "\"");
        return;
    }
    v.path = p;
}

namespace {

const std::set<std::string> kObjectKeys = {
    "id",    "name",       "tag",      "layer",    "active",    "static",  "position", "rotation",
    "scale", "components", "children", "template", "overrides", "comment", "params",   "src"};

std::string objectName(const Json& desc) {
    if (desc.contains("name") && desc["name"].is_string()) return desc["name"].get<std::string>();
    if (desc.contains("template") && desc["template"].is_string())
        return desc["template"].get<std::string>();
    return "GameObject";
}

// What one top-level build may expand to: a template fan-out past this is a content fault,
// reported before anything is built.
constexpr std::size_t kMaxExpandedObjects = 200000;
// Objects nest by recursion; past this depth a build could run out of stack. No real scene
// comes near it.
constexpr int kMaxNesting = 1000;

// Counts the objects a description expands to, templates included (each template once per
// count), and reports a template that includes itself with the chain that leads back to it.
class ExpansionCounter {
  public:
    explicit ExpansionCounter(LoadContext& ctx) : ctx_(ctx) {}

    // Saturates just past the cap; nullopt after reporting a cycle.
    std::optional<std::size_t> count(const Json& d, int depth = 1) {
        if (!d.is_object()) return 1;
        if (!reach(depth)) return std::nullopt;
        std::size_t n = 1;
        if (d.contains("template") && d["template"].is_string()) {
            auto t = countTemplate(d["template"].get<std::string>(), depth);
            if (!t) return std::nullopt;
            n = *t;
        }
        if (d.contains("children") && d["children"].is_array()) {
            for (const auto& c : d["children"]) {
                auto k = count(c, depth + 1);
                if (!k) return std::nullopt;
                n = std::min(n + *k, kMaxExpandedObjects + 1);
            }
        }
        return n;
    }

  private:
    // Notes the depth reached; false (reported once) past the limit.
    bool reach(int depth) {
        deepest_ = std::max(deepest_, depth);
        if (depth <= kMaxNesting) return true;
        if (!nestingReported_)
            ctx_.error("objects are nested deeper than " + std::to_string(kMaxNesting) + " levels");
        nestingReported_ = true;
        return false;
    }

    // A template's count is kept by path; its depth is checked where it is first met.
    std::optional<std::size_t> countTemplate(const std::string& path, int depth) {
        if (auto it = known_.find(path); it != known_.end()) {
            if (!reach(depth + it->second.depth)) return std::nullopt;
            return it->second.objects;
        }
        if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
            std::string text;
            for (auto it = std::find(chain_.begin(), chain_.end(), path); it != chain_.end(); ++it)
                text += *it + " -> ";
            ctx_.error("templates include each other: " + text + path);
            return std::nullopt;
        }
        // A missing or broken template is reported where it is used; it counts as one object.
        if (!ContentPaths::isSafeRelative(path) || !Resources::exists<Template>(path)) return 1;
        auto tpl = Resources::load<Template>(path);
        if (!tpl) return 1;
        chain_.push_back(path);
        const int before = deepest_;
        deepest_ = depth;
        auto n = count(tpl->root, depth);
        if (n) known_[path] = {*n, deepest_ - depth};
        deepest_ = std::max(before, deepest_);
        chain_.pop_back();
        return n;
    }

    struct Known {
        std::size_t objects;
        int depth;  // levels below the template's root
    };
    LoadContext& ctx_;
    std::vector<std::string> chain_;
    std::unordered_map<std::string, Known> known_;
    int deepest_ = 0;
    bool nestingReported_ = false;
};

// Nesting of builds on this thread: only the outermost one counts the whole expansion first.
thread_local int buildDepth = 0;

void applyHeader(GameObject& go, const Json& d, LoadContext& ctx) {
    if (d.contains("name")) {
        auto f = ctx.field("name");
        Codec<std::string>::read(d["name"], go.name, ctx);
    }
    if (d.contains("tag")) {
        auto f = ctx.field("tag");
        std::string tag;
        Codec<std::string>::read(d["tag"], tag, ctx);
        if (!d["tag"].is_string())
            ;  // reported by the reader
        else if (!Tags::isKnown(tag))
            ctx.error("unknown tag \"" + tag + "\" (the tags are listed in content/" + Tags::kFile +
                      ")");
        else
            go.tag = tag;
    }
    if (d.contains("layer")) {
        auto f = ctx.field("layer");
        const Json& l = d["layer"];
        if (l.is_string()) {
            const int n = Layers::nameToLayer(l.get<std::string>());
            if (n < 0)
                ctx.error("unknown layer \"" + l.get<std::string>() + "\"");
            else
                go.layer = n;
        } else if (long long n = 0;
                   detail::readInteger(l, 0, Layers::kCount - 1, n) == detail::IntRead::ok) {
            go.layer = static_cast<int>(n);
        } else {
            ctx.error("expected a layer name or a number 0..31");
        }
    }
    if (d.contains("static")) {
        auto f = ctx.field("static");
        Codec<bool>::read(d["static"], go.isStatic, ctx);
    }
    Transform& t = go.transform();
    if (d.contains("position")) {
        auto f = ctx.field("position");
        Vec3 p = t.localPosition();
        Codec<Vec3>::read(d["position"], p, ctx);
        t.setLocalPosition(p);
    }
    if (d.contains("rotation")) {
        auto f = ctx.field("rotation");
        Quat q = t.localRotation();
        Codec<Quat>::read(d["rotation"], q, ctx);
        t.setLocalRotation(q);
    }
    if (d.contains("scale")) {
        auto f = ctx.field("scale");
        Vec3 s = t.localScale();
        Codec<Vec3>::read(d["scale"], s, ctx);
        t.setLocalScale(s);
    }
    if (d.contains("active")) {
        auto f = ctx.field("active");
        bool a = go.activeSelf();
        Codec<bool>::read(d["active"], a, ctx);
        go.setActive(a);
    }
}

bool isMerge(const Json& v) {
    return v.is_object() && v.contains("mergeBy");
}

void mergeField(Component& c, const ComponentType& type, const FieldInfo& f, const Json& how,
                LoadContext& ctx) {
    if (!f.merge) {
        ctx.error("\"mergeBy\" merges lists of records; this field of " + type.name +
                  " is not one");
        return;
    }
    for (auto it = how.begin(); it != how.end(); ++it)
        if (it.key() != "mergeBy" && it.key() != "items")
            ctx.error("unknown key \"" + it.key() +
                      "\" (a merge is {\"mergeBy\": key, \"items\": [...]})");
    if (!how["mergeBy"].is_string() || !how.contains("items") || !how["items"].is_array()) {
        ctx.error("a merge is {\"mergeBy\": \"key field\", \"items\": [records...]}");
        return;
    }
    f.merge(c, how["mergeBy"].get<std::string>(), how["items"], ctx);
}

void applyComponentFields(Component& c, const ComponentType& type, const Json& desc,
                          LoadContext& ctx, bool skipType) {
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        if (skipType && (key == "type" || key == "nth")) continue;
        if (key == "comment") continue;
        auto fs = ctx.field(key);
        if (key == "enabled") {
            bool e = c.enabled();
            Codec<bool>::read(it.value(), e, ctx);
            c.setEnabled(e);
            continue;
        }
        const FieldInfo* f = type.field(key);
        if (!f) {
            ctx.error("unknown field of " + type.name);
            continue;
        }
        if (isMerge(it.value())) {
            mergeField(c, type, *f, it.value(), ctx);
            continue;
        }
        Json scratch;
        if (const Json* v = NameResolver::resolve(key, it.value(), scratch, ctx))
            f->read(c, *v, ctx);
    }
}

// The component an override or instance entry changes: the `nth` of its type when it
// names one (0-based), else the first; null after reporting when there is no such one.
Component* componentToChange(GameObject& go, const ComponentType& type, const Json& cd,
                             LoadContext& ctx, bool& reported) {
    if (!cd.contains("nth")) return type.find(go);
    auto fs = ctx.field("nth");
    long long n = 0;
    if (detail::readInteger(cd["nth"], 0, INT32_MAX, n) != detail::IntRead::ok) {
        ctx.error("expected a component index 0, 1, ...");
        reported = true;
        return nullptr;
    }
    const auto all = type.findAll(go);
    if (static_cast<std::size_t>(n) >= all.size()) {
        ctx.error("the object has " + std::to_string(all.size()) + " " + type.name +
                  " component(s), so none at index " + std::to_string(n));
        reported = true;
        return nullptr;
    }
    return all[static_cast<std::size_t>(n)];
}

void buildComponents(GameObject& go, const Json& list, LoadContext& ctx, bool mayModify) {
    if (!list.is_array()) {
        auto fs = ctx.field("components");
        ctx.error("expected a list of components");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& cd = list[i];
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
            auto idx = ctx.field("components[" + std::to_string(i) + "]");
            ctx.error("a component needs a \"type\"");
            continue;
        }
        const std::string typeName = cd["type"].get<std::string>();
        auto cs = ctx.component(typeName);
        const ComponentType* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            ctx.error("unknown component type \"" + typeName + "\"");
            continue;
        }
        if (!mayModify && cd.contains("nth")) {
            auto fs = ctx.field("nth");
            ctx.error(
                "\"nth\" picks a component of a template's object: this object has "
                "none to pick from");
            continue;
        }
        bool reported = false;
        Component* c = mayModify ? componentToChange(go, *type, cd, ctx, reported) : nullptr;
        if (reported) continue;
        if (!c) {
            if (!type->add) {
                ctx.error("component type " + typeName + " cannot be created from content");
                continue;
            }
            c = type->add(go);
        }
        applyComponentFields(*c, *type, cd, ctx, true);
    }
}

void applyOverrides(GameObject& root, const Json& list, LoadContext& ctx) {
    auto fs = ctx.field("overrides");
    if (!list.is_array()) {
        ctx.error("expected a list of overrides");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        auto idx = ctx.field("[" + std::to_string(i) + "]");
        if (!o.is_object()) {
            ctx.error("an override is an object with a \"path\"");
            continue;
        }
        const std::string path = o.value("path", std::string());
        GameObject* target = &root;
        if (!path.empty()) {
            Transform* t = root.transform().find(path);
            if (!t) {
                ctx.error("the template has no child \"" + path + "\"");
                continue;
            }
            target = &t->gameObject();
        }
        applyHeader(*target, o, ctx);
        if (o.contains("components")) buildComponents(*target, o["components"], ctx, true);
        for (auto it = o.begin(); it != o.end(); ++it) {
            const auto& k = it.key();
            if (k == "params" || k == "template")
                ctx.error("an override changes built objects; \"" + k +
                          "\" belongs to the instance itself");
            else if (k != "path" && k != "components" && !kObjectKeys.count(k))
                ctx.error("unknown override key \"" + k + "\"");
        }
    }
}

}  // namespace

namespace {

// The steps of building one object. Each is a function of its own, kept out of line, so
// that the frame buildObject keeps on the stack for every level of nesting stays small.

[[gnu::noinline]] bool expansionFits(const Json& d, LoadContext& ctx) {
    ExpansionCounter counter(ctx);
    const auto n = counter.count(d);
    if (!n) return false;
    if (*n > kMaxExpandedObjects) {
        ctx.error("expands to more than " + std::to_string(kMaxExpandedObjects) +
                  " objects through its templates");
        return false;
    }
    return true;
}

[[gnu::noinline]] void checkKeys(const Json& d, LoadContext& ctx) {
    for (auto it = d.begin(); it != d.end(); ++it)
        if (!kObjectKeys.count(it.key())) ctx.error("unknown object key \"" + it.key() + "\"");
    if (d.contains("params") && !d.contains("template")) {
        auto fs = ctx.field("params");
        ctx.error(
            "\"params\" gives a template's parameters: it needs a \"template\" (a "
            "template declares its own at its root)");
    }
}

[[gnu::noinline]] std::shared_ptr<const Template> templateOf(const Json& d, LoadContext& ctx) {
    auto fs = ctx.field("template");
    TemplateRef ref;
    Codec<TemplateRef>::read(d["template"], ref, ctx);
    if (ref.path.empty()) return nullptr;
    auto tpl = ref.get();
    if (!tpl) ctx.error("the template could not be read");
    return tpl;
}

[[gnu::noinline]] GameObject* fromTemplate(const Json& d, Transform* parent, LoadContext& ctx) {
    auto tpl = templateOf(d, ctx);
    if (!tpl) return nullptr;
    // The template's own ids are its own; what the scene says about it uses the scene's.
    LoadContext inner(tpl->file);
    inner.setNameDomain(ctx.nameDomain());
    Json expanded;
    const Json* root = nullptr;
    {
        auto ps = ctx.field("params");
        root = TemplateParams::expand(*tpl, d.contains("params") ? &d["params"] : nullptr, expanded,
                                      ctx, inner);
    }
    auto fs = ctx.field("template");
    if (!root) {
        for (const auto& e : inner.errors()) ctx.error("in template: " + e);
        return nullptr;
    }
    GameObject* go = SceneLoader::buildObject(*root, parent, inner);
    inner.runDeferred();
    for (const auto& e : inner.errors()) ctx.error("in template: " + e);
    return go;
}

[[gnu::noinline]] GameObject* plainObject(const Json& d, Transform* parent) {
    return World::current().createGameObject(d.value("name", std::string("GameObject")), parent);
}

[[gnu::noinline]] void applyDescription(GameObject& go, const Json& d, LoadContext& ctx) {
    if (d.contains("id")) {
        if (!d["id"].is_string() || d["id"].get<std::string>().empty())
            ctx.error("an object id is a non-empty string");
        else
            ctx.registerId(d["id"].get<std::string>(), &go);
    }
    applyHeader(go, d, ctx);
    if (d.contains("components")) buildComponents(go, d["components"], ctx, d.contains("template"));
}

[[gnu::noinline]] void buildChildren(GameObject& go, const Json& d, LoadContext& ctx) {
    auto fs = ctx.field("children");
    if (!d["children"].is_array())
        ctx.error("expected a list of objects");
    else
        SceneLoader::build(d["children"], &go.transform(), ctx);
}

[[gnu::noinline]] void applyOverridesOf(GameObject& go, const Json& d, LoadContext& ctx) {
    if (!d.contains("template"))
        ctx.error("\"overrides\" needs a \"template\"");
    else
        applyOverrides(go, d["overrides"], ctx);
}

struct Nested {
    Nested() { ++buildDepth; }
    ~Nested() { --buildDepth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

}  // namespace

GameObject* SceneLoader::buildObject(const Json& d, Transform* parent, LoadContext& ctx) {
    if (!d.is_object()) {
        ctx.error("an object description must be a JSON object");
        return nullptr;
    }
    auto os = ctx.object(objectName(d), parent);
    if (buildDepth == 0 && !expansionFits(d, ctx)) return nullptr;
    Nested nested;
    checkKeys(d, ctx);
    GameObject* go = d.contains("template") ? fromTemplate(d, parent, ctx) : plainObject(d, parent);
    if (!go) return nullptr;
    applyDescription(*go, d, ctx);
    if (d.contains("children")) buildChildren(*go, d, ctx);
    if (d.contains("overrides")) applyOverridesOf(*go, d, ctx);
    return go;
}

std::size_t SceneLoader::countObjects(const Json& desc) {
    LoadContext quiet("count");
    ExpansionCounter counter(quiet);
    return counter.count(desc).value_or(1);
}

std::vector<GameObject*> SceneLoader::build(const Json& objects, Transform* parent,
                                            LoadContext& ctx) {
    std::vector<GameObject*> out;
    for (const auto& d : objects)
        if (GameObject* go = buildObject(d, parent, ctx)) out.push_back(go);
    return out;
}

namespace {
GameObject* instantiateImpl(const Template& t, Transform* parent, const Vec3* position,
                            const Quat* rotation) {
    World& w = World::current();
    LoadContext ctx(t.file);
    World::HeldBatch batch;
    Json expanded;
    const Json* root = TemplateParams::expand(t, nullptr, expanded, ctx, ctx);
    if (!root) {
        for (const auto& e : ctx.errors()) log::error(e);
        return nullptr;
    }
    w.pushHold(&batch);
    GameObject* go = SceneLoader::buildObject(*root, parent, ctx);
    ctx.runDeferred();
    w.popHold();
    if (!ctx.ok() || !go) {
        for (const auto& e : ctx.errors()) log::error(e);
        if (go) w.destroyImmediate(go);
        return nullptr;
    }
    if (position) go->transform().setPositionAndRotation(*position, *rotation);
    batch.release();
    return go;
}
}  // namespace

GameObject* instantiate(const Template& t, Transform* parent) {
    return instantiateImpl(t, parent, nullptr, nullptr);
}

GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    return instantiateImpl(t, parent, &position, &rotation);
}

GameObject* instantiate(const TemplateRef& t, Transform* parent) {
    auto tpl = t.get();
    return tpl ? instantiate(*tpl, parent) : nullptr;
}

GameObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    auto tpl = t.get();
    return tpl ? instantiate(*tpl, position, rotation, parent) : nullptr;
}

void destroy(GameObject* go, float delay) {
    World::current().destroy(go, delay);
}
void destroy(Component* c, float delay) {
    World::current().destroy(c, delay);
}

}  // namespace eng
