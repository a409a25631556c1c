#pragma once

// Reading render resources from content, for any component with such a field:
//   mesh:           "box" | "plane" | "quad" | "cylinder" | "sphere" | "capsule"
//                   | {"parts": [{"mesh": .., "position": .., "rotation": .., "scale": ..,
//                                 "submesh": 0}, ..]}
//   material:       "path/of/shared" (a .mat.json resource) | {material fields}
//   shader:         "Lit" | "Unlit" | "PortalScreen" | "Outline"
//   texture:        "textures/wood" (a .png resource)
//   render texture: "path" (a .rendertexture.json resource) | {"width": w, "height": h}
// Material fields: "shader", "base" (a shared material to start from), "color", "texture",
// "tiling", "offset", "worldUV", "emission" (turns "_EMISSION" on), "glossiness",
// "transparent", "colors", "floats", "ints", "vectors", "textures" (name -> value maps) and
// "keywords".

#include <memory>

#include "engine/content/Codecs.h"

namespace eng {

class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;

template <>
struct Codec<std::shared_ptr<const Mesh>> {
    static void read(const Json& j, std::shared_ptr<const Mesh>& v, LoadContext& ctx);
};
template <>
struct Codec<std::shared_ptr<Material>> {
    static void read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
};
template <>
struct Codec<std::shared_ptr<const Shader>> {
    static void read(const Json& j, std::shared_ptr<const Shader>& v, LoadContext& ctx);
};
template <>
struct Codec<std::shared_ptr<const Texture>> {
    static void read(const Json& j, std::shared_ptr<const Texture>& v, LoadContext& ctx);
};
template <>
struct Codec<std::shared_ptr<RenderTexture>> {
    static void read(const Json& j, std::shared_ptr<RenderTexture>& v, LoadContext& ctx);
};

// Fills a material from its JSON form (the object form above).
void readMaterial(const Json& j, Material& m, LoadContext& ctx);

}  // namespace eng
