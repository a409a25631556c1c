#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace eng {

class Texture;
class RenderTexture;

// A shader and its named parameters. Names follow the shaders' conventions: "_Color",
// "_MainTex" (with "_MainTex_ST" = tiling xy, offset zw), "_EmissionColor", "_Glossiness",
// "_WorldUV" (texture repeats per world unit, 0 = mesh uv), "displayMask", "sliceCentre",
// "sliceNormal", "sliceOffsetDst". Keywords ("_EMISSION") switch features on.
class Material {
  public:
    explicit Material(std::shared_ptr<const Shader> shader = nullptr);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::shared_ptr<const Shader> shader;  // swappable at run time; null draws as "Lit"
    std::string name;
    // Drawn after the opaque objects, back to front, blended by alpha.
    bool transparent = false;

    void setColor(const std::string& name, const Color& c);
    void setFloat(const std::string& name, float v);
    void setInt(const std::string& name, int v);
    void setVector(const std::string& name, const Vec4& v);
    void setVector(const std::string& name, const Vec3& v) { setVector(name, Vec4(v, 0.0f)); }
    void setTexture(const std::string& name, std::shared_ptr<const Texture> t);
    void setTexture(const std::string& name, std::shared_ptr<const RenderTexture> t);

    // Unset values read as the shaders' defaults ("_Color" white, "_MainTex_ST" (1,1,0,0),
    // everything else zero).
    Color getColor(const std::string& name) const;
    float getFloat(const std::string& name) const;
    int getInt(const std::string& name) const;
    Vec4 getVector(const std::string& name) const;
    std::shared_ptr<const Texture> getTexture(const std::string& name) const;
    std::shared_ptr<const RenderTexture> getRenderTexture(const std::string& name) const;
    bool hasProperty(const std::string& name) const { return props_.count(name) != 0; }

    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    void setMainTexture(std::shared_ptr<const Texture> t) { setTexture("_MainTex", std::move(t)); }

    void enableKeyword(const std::string& k) { keywords_.insert(k); }
    void disableKeyword(const std::string& k) { keywords_.erase(k); }
    bool isKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    // What the renderer reads.
    struct Property {
        enum class Type { Float, Int, Vector, Texture, RenderTexture } type = Type::Float;
        Vec4 value{0.0f};  // float in x, int in x, vector/colour in xyzw
        std::shared_ptr<const Texture> texture;
        std::shared_ptr<const RenderTexture> renderTexture;
    };
    const Property* property(const std::string& name) const;
    const std::map<std::string, Property, std::less<>>& properties() const { return props_; }
    // Whether any texture slot shows this render texture.
    bool samples(const RenderTexture* rt) const;
    static Vec4 defaultValue(const std::string& name);

  private:
    std::map<std::string, Property, std::less<>> props_;
    std::set<std::string> keywords_;
};

}  // namespace eng
