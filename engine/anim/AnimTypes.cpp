/*
 * Connects animation to the content layer: JSON files load as clips or controllers, content can
 * name the Animator's fields and its play operation, and material colours become curve targets. It
 * has to run before clips that use those colours are parsed, because the clip reader rejects a
 * property it cannot find.
 */
#include "engine/anim/AnimTypes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());  // throws with line and column on bad JSON
}

}  // namespace

void registerAnimTypes() {
    // Both loaders take ".json"; the asset type in the template argument tells them apart.
    Resources::registerLoader<AnimationClip>(
        {".json"}, [](const std::filesystem::path& f, const std::string& path) {
            auto clip = AnimationClip::fromJson(readJson(f), path);
            return std::const_pointer_cast<AnimationClip>(clip);
        });
    Resources::registerLoader<AnimatorController>(
        {".json"}, [](const std::filesystem::path& f, const std::string& path) {
            return AnimatorController::fromJson(readJson(f), path);
        });

    TypeRegistry::instance()
        .component<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .op("play", &Animator::playState);

    // Material colours change the renderer's own material copy, never the shared one.
    for (const char* name : {"_Color", "_EmissionColor"}) {
        // The setter is stored and called long after this loop, so it captures its own copy of the
        // name.
        const std::string prop = name;
        AnimProperties::registerColor(
            "MeshRenderer", "material." + prop, [prop](Component& c, const Color& v) {
                static_cast<MeshRenderer&>(c).material().setColor(prop, v);
            });
    }
}

}  // namespace eng
