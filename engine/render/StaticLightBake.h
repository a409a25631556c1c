#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

class GameObject;
class Light;
class MeshRenderer;
class Scene;

// How finely and how far the static light bake looks.
struct StaticLightBakeSettings {
    float cellSize = 0.6f;        // largest distance between light map samples on a face, metres
    int aoRays = 48;              // per sample
    float aoDistance = 1.1f;      // occluders further than this do not darken
    float aoFloor = 0.18f;        // the darkest ambient occlusion, so nothing goes black
    float directAo = 0.55f;       // how much occlusion also darkens the baked lights
    int shadowRays = 12;          // per sample and light
    float lightRadius = 0.12f;    // the soft shadow's source
    float lightClearance = 0.3f;  // hits this near a light are its own fitting
};

// Light baked at content build time into the static geometry of a scene: ambient occlusion
// and the shadows of the scene's static lights, in one light map per scene. Each face of a
// receiver gets a chart of samples no further apart than `cellSize`, so that corners darken
// and props sit on the floor, while the meshes keep the triangles they had: the light costs
// one texture read per pixel, not more geometry.
//
// What is baked is only a share of light taken away (occlusion of the ambient term, and of
// the baked lights together), never light itself: the lights stay live in the shader and the
// bake scales their contribution on static geometry. So nothing is counted twice, dynamic
// objects keep the lighting they had, and a baked light that a script dims or switches off
// after all still behaves. The cost per frame is one filtered read and a few multiplies in the
// lit shader's baked variant.
//
// Static geometry: renderers on objects marked static with at least one opaque lit material,
// active as the scene file has them (what the renderer merges, and the level generator's
// combined walls). Opaque lit surfaces cast; lamps, flames and portal screens do not. A light is
// static when its "baked" field is true (the default), it is active as loaded, and neither its
// object nor any parent carries anything but renderers, colliders and lights: nothing there can
// move or switch it. A light under a prop, an animator or a script stays dynamic.
class StaticLightBake {
  public:
    using Settings = StaticLightBakeSettings;

    // One receiver of the bake: a static renderer and the mesh it had.
    struct Receiver {
        MeshRenderer* renderer = nullptr;
        std::uint64_t key = 0;
        Mat4 toWorld{1.0f};
        std::shared_ptr<const Mesh> source;
    };
    struct StaticLight {
        Light* light = nullptr;
        int type = 0;  // Light::Type
        Vec3 position{0.0f}, direction{0.0f, 0.0f, 1.0f}, color{1.0f};
        float range = 10, cosOuter = -1, cosInner = -1;
    };
    // What a scene bakes, gathered as the scene was loaded (before any of its scripts ran).
    struct Input {
        std::vector<Receiver> receivers;
        struct Occluder {
            std::shared_ptr<const Mesh> mesh;
            Mat4 toWorld{1.0f};
            std::vector<std::size_t> submeshes;  // those that cast
        };
        std::vector<Occluder> occluders;
        std::vector<StaticLight> lights;
        std::uint64_t hash = 0;  // of everything above and of the settings
        float cellSize = 0.6f;
    };
    struct Record {
        std::uint64_t key = 0;
        std::uint32_t vertices = 0;  // of the baked mesh, split by chart
        std::shared_ptr<Mesh> mesh;  // the baked mesh (made by bake, not kept in files)
    };
    struct Result {
        std::uint64_t hash = 0;
        std::vector<Record> records;  // one per receiver, in order; none when the map overflowed
        int width = 0, height = 0;
        std::vector<std::uint8_t> map;  // (ambient occlusion, light share) per texel, rows up
    };

    static Input gather(const std::vector<GameObject*>& roots, const Settings& s = {});
    static Input gather(Scene& scene, const Settings& s = {});
    // The same bytes for the same input, whatever the thread count.
    static Result bake(const Input& in, const Settings& s = {}, int threads = 1);

    static std::string serialize(const Result& r);
    // False with a one-line reason when the bytes are not a bake.
    static bool parse(const std::string& bytes, Result& out, std::string& error);

    enum class Outcome { Applied, Nothing, Missing, Stale, Unreadable };
    // Gives the receivers their meshes laid out for the light map, and the map, and marks the
    // baked lights. Stale when the bake was made for other geometry or lights; then nothing
    // changes.
    static Outcome apply(Input& in, const Result& r);

    // Where the build writes a scene's bake.
    static std::filesystem::path fileFor(const std::string& sceneName);
    // Reads and applies the scene's bake; a missing or stale one is one warning line and the
    // scene draws unbaked.
    static Outcome applyFromFile(Scene& scene);

    // The render system calls this when a scene becomes active, before its objects wake. The
    // bake tool sets a recorder that receives the scene then instead.
    static void sceneActivated(Scene& scene, bool headless);
    static void setRecorder(std::function<void(Scene&)> recorder);

    // A component type that neither moves nor for good switches what lies under it (the game's
    // rooms, which only darken lights the hero cannot see): lights under it may be baked.
    static void addStillType(std::type_index type);
};

}  // namespace eng
