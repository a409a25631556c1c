/*
 * Turns JSON values into meshes, materials, shaders, textures and render textures. A string names
 * something built in or a resource to load, an object describes a new mesh, material or render
 * texture in place, and null clears the field where the codec takes it. Problems found here go to
 * the LoadContext, and a reader that gives up early leaves its target as it was. Materials draw on
 * the rest: readMaterial may copy a base first, then uses the shader codec and the texture slot
 * reader for its own fields.
 */
#include "engine/render/RenderCodecs.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Asset.h"
#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// A texture slot names a picture, or a render texture resource.
void readTextureSlot(const Json& j, const std::string& slot, Material& m, LoadContext& ctx) {
    if (j.is_null()) {
        m.setTexture(slot, std::shared_ptr<const Texture>());
        return;
    }
    std::string p;
    if (!detail::readResourcePath(j, p, ctx)) return;
    // Pictures are tried first, so a path that fits both kinds gives the picture. An error is
    // noted only when neither loads.
    if (auto t = Resources::tryLoad<Texture>(p)) {
        m.setTexture(slot, std::move(t));
        return;
    }
    if (auto rt = Resources::tryLoad<RenderTexture>(p)) {
        m.setTexture(slot, std::move(rt));
        return;
    }
    ctx.error("no texture \"" + p + "\" (or it could not be read)");
}

template <class F>
void forMap(const Json& j, LoadContext& ctx, F&& f) {
    if (!j.is_object()) {
        ctx.error("expected an object of name: value");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Held in a variable so that the field name stays in force while f runs and errors can
        // tell which entry they belong to.
        auto k = ctx.field(it.key());
        f(it.key(), it.value());
    }
}

}  // namespace

// Takes null, a built-in name or a list of parts. An unknown name or a wrong shape notes an error
// and leaves v alone; a list with some bad parts still gives a mesh of the good ones.
void Codec<std::shared_ptr<const Mesh>>::read(const Json& j, std::shared_ptr<const Mesh>& v,
                                              LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        const auto name = j.get<std::string>();
        if (auto m = Mesh::builtin(name))
            v = std::move(m);
        else
            ctx.error("unknown mesh \"" + name + "\" (one of: " + joined(Mesh::builtinNames()) +
                      ")");
        return;
    }
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array()) {
        ctx.error("expected a mesh name or {\"parts\": [...]}");
        return;
    }
    // A combined mesh is built once and shared by every object (and every copy of a template)
    // that describes it the same way.
    static std::unordered_map<std::string, std::weak_ptr<const Mesh>> combined;
    // The whole description is the key, its name and comments included: two equal part lists named
    // "a" and "b" are built separately.
    const std::string key = j.dump();
    // The map holds weak pointers, so it keeps no mesh alive. An entry whose mesh is gone fails
    // the lock, and the mesh is built again below.
    if (auto it = combined.find(key); it != combined.end())
        if (auto m = it->second.lock()) {
            v = std::move(m);
            return;
        }
    // Errors noted earlier for other fields must not count against this mesh, so only growth from
    // here on matters.
    const std::size_t errorsBefore = ctx.errors().size();
    std::vector<Mesh::Part> parts;
    const Json& list = j["parts"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto fs = ctx.field("parts[" + std::to_string(i) + "]");
        const Json& pj = list[i];
        if (!pj.is_object() || !pj.contains("mesh")) {
            ctx.error("a part needs a \"mesh\"");
            // The other parts are still read, so one load reports the faults of them all.
            continue;
        }
        Mesh::Part part;
        Vec3 pos(0.0f), scale(1.0f);
        // glm takes w first: this is no rotation.
        Quat rot(1, 0, 0, 0);
        int sub = 0;
        for (auto it = pj.begin(); it != pj.end(); ++it) {
            auto k = ctx.field(it.key());
            // Calls this same function, so a part may itself be a combined mesh, and that one is
            // shared through the map too.
            if (it.key() == "mesh")
                read(it.value(), part.mesh, ctx);
            else if (it.key() == "position")
                Codec<Vec3>::read(it.value(), pos, ctx);
            else if (it.key() == "rotation")
                Codec<Quat>::read(it.value(), rot, ctx);
            else if (it.key() == "scale")
                Codec<Vec3>::read(it.value(), scale, ctx);
            else if (it.key() == "submesh") {
                Codec<int>::read(it.value(), sub, ctx);
                if (sub < 0 || sub > 63) {
                    ctx.error("a submesh is 0..63");
                    // Carries on with a usable index: 64 is reported and then read as 0.
                    sub = 0;
                }
            } else if (it.key() != "comment")
                ctx.error("unknown part key");
        }
        // Applied from right to left: scale, then rotation, then position. With scale 2, a quarter
        // turn about y and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2)
        // and at last (5, 0, -2).
        part.transform =
            glm::translate(Mat4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(Mat4(1.0f), scale);
        part.submesh = sub;
        // A part whose mesh is null or could not be read is left out.
        if (part.mesh) parts.push_back(std::move(part));
    }
    if (parts.empty()) {
        ctx.error("a combined mesh needs at least one part");
        return;
    }
    std::shared_ptr<Mesh> m = Mesh::combine(parts, j.value("name", std::string("combined")));
    // The recipe owns a copy of the parts, whose pointers keep the source meshes alive as long as
    // it exists. Running it combines them again and replaces just the vertices, indices and light
    // UVs of `out`.
    m->setRemake([parts](Mesh& out) {
        auto again = Mesh::combine(parts);
        out.vertices = std::move(again->vertices);
        out.indices = std::move(again->indices);
        out.lightUv = std::move(again->lightUv);
    });
    // A mesh with errors is used but not shared. Were it kept in the map, the next object with the
    // same description would get it without any error being noted.
    if (ctx.errors().size() == errorsBefore) combined[key] = m;
    v = std::move(m);
}

// Null is an error here, unlike in the other codecs of this file, so content can replace a shader
// but not clear it.
void Codec<std::shared_ptr<const Shader>>::read(const Json& j, std::shared_ptr<const Shader>& v,
                                                LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.error("expected a shader name");
        return;
    }
    const auto name = j.get<std::string>();
    if (auto s = Shader::find(name))
        v = std::move(s);
    else
        ctx.error("unknown shader \"" + name + "\" (one of: " + joined(Shader::names()) + ")");
}

void Codec<std::shared_ptr<const Texture>>::read(const Json& j, std::shared_ptr<const Texture>& v,
                                                 LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    // When nothing is loaded, v keeps its former texture.
    if (auto t = readResource<Texture>(j, "texture", ctx)) v = std::move(t);
}

void Codec<std::shared_ptr<RenderTexture>>::read(const Json& j, std::shared_ptr<RenderTexture>& v,
                                                 LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        auto rt = readResource<RenderTexture>(j, "render texture", ctx);
        if (!rt) return;
        // Shared by the camera that draws it and the materials that show it; its GPU state
        // is the renderer's to change.
        v = std::const_pointer_cast<RenderTexture>(rt);
        return;
    }
    if (!j.is_object()) {
        ctx.error("expected a render texture path or {\"width\", \"height\"}");
        return;
    }
    // Sizes left out keep these values: {"width": 512} gives 512 x 256 with 16 bits of depth.
    int w = 256, h = 256, depth = 16;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto k = ctx.field(it.key());
        if (it.key() == "width")
            Codec<int>::read(it.value(), w, ctx);
        else if (it.key() == "height")
            Codec<int>::read(it.value(), h, ctx);
        else if (it.key() == "depth")
            Codec<int>::read(it.value(), depth, ctx);
        else if (it.key() != "comment")
            ctx.error("unknown render texture key");
    }
    // Checked once all keys are read. Out of range, no texture is made and v stays as it was.
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        ctx.error("a render texture is 1..8192 pixels on each side");
        return;
    }
    if (depth != 0 && depth != 16 && depth != 24) {
        ctx.error("depth is 0, 16 or 24 bits");
        return;
    }
    v = std::make_shared<RenderTexture>(w, h, depth);
}

// Works on m in place: fields the JSON leaves out keep what m or its base had, and a bad field is
// noted while the rest are still read. The caller decides whether a material with errors may be
// used.
void readMaterial(const Json& j, Material& m, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected a material path or object");
        return;
    }
    // The base comes first so that the other fields override it.
    if (j.contains("base")) {
        auto fs = ctx.field("base");
        // Assigned by value, so the fields set below change m and not the shared base.
        if (auto b = readResource<Material>(j["base"], "material", ctx)) m = *b;
    }
    Vec2 tiling(1.0f), offset(0.0f);
    bool st = false;
    // Tiling is held in xy and offset in zw of one vector, so both start from the present value.
    // With a base of (2, 2, 0, 0.5), an "offset" of [0.1, 0] alone gives (2, 2, 0.1, 0).
    if (m.hasProperty("_MainTex_ST")) {
        const Vec4 v = m.getVector("_MainTex_ST");
        tiling = {v.x, v.y};
        offset = {v.z, v.w};
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& val = it.value();
        if (key == "base" || key == "comment") continue;
        auto fs = ctx.field(key);
        if (key == "shader") {
            Codec<std::shared_ptr<const Shader>>::read(val, m.shader, ctx);
        } else if (key == "name") {
            Codec<std::string>::read(val, m.name, ctx);
        } else if (key == "color") {
            // Starts from the present colour, so whatever the codec does not write stays.
            Color c = m.color();
            Codec<Vec4>::read(val, c, ctx);
            m.setColor(c);
        } else if (key == "texture") {
            readTextureSlot(val, "_MainTex", m, ctx);
        } else if (key == "tiling") {
            Codec<Vec2>::read(val, tiling, ctx);
            st = true;
        } else if (key == "offset") {
            Codec<Vec2>::read(val, offset, ctx);
            st = true;
        } else if (key == "worldUV") {
            float f = 0;
            Codec<float>::read(val, f, ctx);
            m.setFloat("_WorldUV", f);
        } else if (key == "emission") {
            // Null or false switches off a glow taken over from the base; the emission colour
            // itself is not touched.
            if (val.is_null() || (val.is_boolean() && !val.get<bool>())) {
                m.disableKeyword("_EMISSION");
                continue;
            }
            Color c(0, 0, 0, 1);
            Codec<Vec4>::read(val, c, ctx);
            m.setColor("_EmissionColor", c);
            m.enableKeyword("_EMISSION");
        } else if (key == "glossiness") {
            float f = 0;
            Codec<float>::read(val, f, ctx);
            m.setFloat("_Glossiness", f);
        } else if (key == "transparent") {
            Codec<bool>::read(val, m.transparent, ctx);
        } else if (key == "colors" || key == "vectors") {
            // Both maps end up as plain four-part vectors, set under the names given.
            forMap(val, ctx, [&](const std::string& n, const Json& v) {
                Vec4 c(0.0f);
                Codec<Vec4>::read(v, c, ctx);
                m.setVector(n, c);
            });
        } else if (key == "floats") {
            forMap(val, ctx, [&](const std::string& n, const Json& v) {
                float f = 0;
                Codec<float>::read(v, f, ctx);
                m.setFloat(n, f);
            });
        } else if (key == "ints") {
            forMap(val, ctx, [&](const std::string& n, const Json& v) {
                int i = 0;
                Codec<int>::read(v, i, ctx);
                m.setInt(n, i);
            });
        } else if (key == "textures") {
            forMap(val, ctx,
                   [&](const std::string& n, const Json& v) { readTextureSlot(v, n, m, ctx); });
        } else if (key == "keywords") {
            std::vector<std::string> k;
            Codec<std::vector<std::string>>::read(val, k, ctx);
            // Adds to the keywords of the base; this list cannot take one away.
            for (const auto& w : k) m.enableKeyword(w);
        } else {
            ctx.error("unknown material field");
        }
    }
    // Written once, after the loop, because the two halves may come in any order. Without either
    // field the property is left as it was, or unset.
    if (st) m.setVector("_MainTex_ST", Vec4(tiling, offset));
}

void Codec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v,
                                            LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        auto m = readResource<Material>(j, "material", ctx);
        if (!m) return;
        // A shared material: editing it through sharedMaterial changes every user, as meant.
        v = std::const_pointer_cast<Material>(m);
        return;
    }
    // An object makes a new material at each read, shared with no other field. It is set even when
    // some of its fields had errors.
    auto m = std::make_shared<Material>();
    readMaterial(j, *m, ctx);
    v = std::move(m);
}

}  // namespace eng
