#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Codecs.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"

namespace eng {

// A template named by its resource path in content ("InventoryItems/x/item3").
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> get() const;
    explicit operator bool() const { return !path.empty(); }
};

template <>
struct Codec<TemplateRef> {
    // A resource path string (checked to exist) or null.
    static void read(const Json& j, TemplateRef& v, LoadContext& ctx);
};

// Builds objects from their content description:
//   {"id", "name", "tag", "layer", "active", "static", "position", "rotation", "scale",
//    "components": [{"type": "T", "enabled": b, field: value ...}], "children": [...]}
// or an instance of a template: {"template": "path", "overrides": [...], ...}.
class SceneLoader {
  public:
    // Builds a list of object descriptions under `parent` (null: scene roots).
    static std::vector<GameObject*> build(const Json& objects, Transform* parent, LoadContext& ctx);
    static GameObject* buildObject(const Json& desc, Transform* parent, LoadContext& ctx);
    // How many objects a description makes, its templates' included: the weight of its build
    // in a load's progress. Faults in it count as nothing here; its build reports them.
    static std::size_t countObjects(const Json& desc);
};

// Copies a template into the world. Returns null (after one error line per problem) when
// the template is broken; nothing of a broken copy stays in the world.
GameObject* instantiate(const Template& t, Transform* parent = nullptr);
GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* instantiate(const TemplateRef& t, Transform* parent = nullptr);
GameObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// Shorthands for World::current().destroy.
void destroy(GameObject* go, float delay = 0);
void destroy(Component* c, float delay = 0);

}  // namespace eng
