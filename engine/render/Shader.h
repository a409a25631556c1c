#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

// A built-in way of drawing a surface, chosen by name in materials. Every shader honours the
// traveller cut ("sliceCentre", "sliceNormal", "sliceOffsetDst") and the scene's fog.
//   "Lit"          ambient + point/spot lights + one directional light, "_Color", "_MainTex",
//                  "_EMISSION" with "_EmissionColor"
//   "Unlit"        "_Color" x "_MainTex" (+ emission), no lighting
//   "PortalScreen" "_MainTex" at the fragment's screen position while "displayMask" is 1,
//                  else the plain unlit "_Color"
//   "Outline"      "Lit" whose emission glows strongest at the silhouette
class Shader {
  public:
    enum class Kind { Lit, Unlit, PortalScreen, Outline };

    // The shader of that name ("Standard" is another name for "Lit"), or null.
    static std::shared_ptr<const Shader> find(const std::string& name);
    static const std::vector<std::string>& names();
    static std::shared_ptr<const Shader> defaultShader() { return find("Lit"); }

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    bool lit() const { return kind_ == Kind::Lit || kind_ == Kind::Outline; }

    Shader(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

  private:
    std::string name_;
    Kind kind_;
};

}  // namespace eng
