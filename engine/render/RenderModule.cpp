/*
 * Joins rendering to the rest of the engine. It registers the loaders that turn files into
 * textures, materials and render textures, and the names under which content sets up cameras,
 * lights, meshes and cells; this has to happen before such content is read. It then gives a world
 * its render system: the drawing one when a GL context exists, or else the null one. The loaders
 * reuse the codecs that read the same resources written in place, so both forms take the same
 * fields.
 */
#include "engine/render/RenderModule.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCell.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowFrontend.h"

namespace eng {

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened throws; an empty
// one gives an empty string, which Json::parse then refuses by throwing.
std::string readText(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A loader tells of failure by throwing, while codecs gather errors in a LoadContext, so the JSON
// loaders turn the first gathered error into an exception.
void registerLoaders() {
    Resources::registerLoader<Texture>({".png", ".jpg", ".jpeg"},
                                       [](const std::filesystem::path& f, const std::string& path) {
                                           std::string err;
                                           auto t = Texture::fromFile(f, path, err);
                                           if (!t) throw std::runtime_error(err);
                                           return t;
                                       });
    Resources::registerLoader<Material>(
        {".mat.json"}, [](const std::filesystem::path& f, const std::string& path) {
            const Json j = Json::parse(readText(f));
            LoadContext ctx(f.string());
            auto m = std::make_shared<Material>();
            // Set before reading, so that a "name" in the file wins over the path.
            m->name = path;
            readMaterial(j, *m, ctx);
            // One bad field refuses the whole file, where a material written in place would be
            // kept with its good fields.
            if (!ctx.ok()) throw std::runtime_error(ctx.errors().front());
            return m;
        });
    Resources::registerLoader<RenderTexture>(
        {".rendertexture.json"}, [](const std::filesystem::path& f, const std::string& path) {
            const Json j = Json::parse(readText(f));
            LoadContext ctx(f.string());
            std::shared_ptr<RenderTexture> rt;
            Codec<std::shared_ptr<RenderTexture>>::read(j, rt, ctx);
            // A file holding just null reads without an error but leaves rt empty, so both are
            // tested.
            if (!ctx.ok() || !rt)
                throw std::runtime_error(ctx.ok() ? "no render texture" : ctx.errors().front());
            rt->setName(path);
            return rt;
        });
}

}  // namespace

void registerRenderTypes() {
    registerLoaders();
    auto& r = TypeRegistry::instance();
    // The numbers are cast to the enum's values and have to follow it. "Skybox" shares 0 with
    // "SolidColor", so a camera asking for either clears in the same way.
    r.enumeration<Camera::ClearFlags>(
        "CameraClearFlags", {{"SolidColor", 0}, {"Skybox", 0}, {"Depth", 1}, {"Nothing", 2}});
    r.enumeration<Light::Type>("LightType", {{"Point", 0}, {"Spot", 1}, {"Directional", 2}});
    r.enumeration<MeshRenderer::ShadowCasting>("ShadowCastingMode",
                                               {{"Off", 0}, {"On", 1}, {"ShadowsOnly", 2}});
    // A field is bound to a data member, a property to a setter that runs when content assigns it,
    // and an op to a method.
    r.component<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .property("aspect", &Camera::setAspect)
        .op("render", &Camera::render);
    r.component<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    // Mesh and materials go through setters, so the renderer's own code runs on each change;
    // writing the members directly would pass it by.
    r.component<MeshRenderer>("MeshRenderer")
        .property("mesh", &MeshRenderer::setMesh)
        .property("material", &MeshRenderer::setSharedMaterial)
        .property("materials", &MeshRenderer::setSharedMaterials)
        .field("shadowCastingMode", &MeshRenderer::shadowCastingMode);
    r.component<Light>("Light")
        .field("lightType", &Light::type)  // "type" names the component in content
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("baked", &Light::baked);
    r.component<RenderCell>("RenderCell").field("size", &RenderCell::size);
    r.component<CellOpening>("CellOpening")
        .field("size", &CellOpening::size)
        .field("door", &CellOpening::door)
        .field("doorShutPosition", &CellOpening::doorShutPosition)
        .field("doorShutRotation", &CellOpening::doorShutRotation);
    // What a live copy of a visible body takes along (a traveller's copy behind a portal).
    ComponentCopiers::add<MeshFilter>();
    ComponentCopiers::add<MeshRenderer>();
    ComponentCopiers::add<Light>();
}

void addRenderSystem(World& world, const AppOptions& options) {
    // A second call for the same world changes nothing.
    if (world.system<RenderSystem>()) return;
    // Two ways lead to the null system: a headless run, and a run with a window but no GL context.
    // Just the first sets the screen size here.
    if (options.headless || GlContext::generation() == 0) {
        // Headless runs see the screen the window would have had.
        if (options.headless) Screen::set(options.width, options.height);
        world.addSystem<NullRenderSystem>();
        return;
    }
    // Made after the context check above. The description is logged before the move, which hands
    // the device to the system and leaves this pointer empty.
    auto device = std::make_unique<GlRenderDevice>(options.programCacheDir);
    log::info("renderer: {}", device->description());
    world.addSystem<RenderSystem>(std::move(device));
}

// The caller owns the window and sees it just as a Frontend.
std::unique_ptr<Frontend> makeRenderWindow() {
    return std::make_unique<WindowFrontend>();
}

}  // namespace eng
