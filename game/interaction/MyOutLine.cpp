/*
 * Swaps an object's material look for the outline look and back. startOutlene saves the current
 * emission, then applies the colour and shader from LocationManager; endOutLine puts the saved
 * values back. The renderer and the object's own shader are looked up once, by start or by the
 * first outline, whichever comes first.
 */
#include "game/interaction/MyOutLine.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
constexpr const char* kEmission = "_EMISSION";
constexpr const char* kEmissionColor = "_EmissionColor";
}  // namespace

void MyOutLine::start() {
    remember();
}

// The aim can reach the object before its first frame, so this also runs lazily.
bool MyOutLine::remember() {
    // A failed search counts as remembered too, so an object without a renderer is searched and
    // logged once.
    if (remembered_) return renderer_.get() != nullptr;
    remembered_ = true;
    eng::MeshRenderer* r = getComponent<eng::MeshRenderer>();
    if (!r) {
        eng::log::debug("outline on \"{}\": no renderer to light up", gameObject().name);
        return false;
    }
    renderer_ = r;
    eng::Material& m = r->material();
    shader_ = m.shader;
    return true;
}

void MyOutLine::startOutlene() {
    // A second start while lit must do nothing, or it would save the outline colour as the
    // object's own emission.
    if (on_ || !remember()) return;
    eng::MeshRenderer* r = renderer_.get();
    if (!r) return;
    eng::Material& m = r->material();
    // An emissive object (a lamp) keeps its own glow once the outline ends.
    hadEmission_ = m.isKeywordEnabled(kEmission);
    emission_ = m.getColor(kEmissionColor);
    eng::Color color{1.0f};
    if (const LocationManager* lm = LocationManager::Instance.get()) {
        color = lm->outLineColor;
        if (!lm->outlineShader.empty()) {
            // An unknown shader name leaves the current shader in place, and the emission colour
            // still applies.
            if (auto s = eng::Shader::find(lm->outlineShader))
                m.shader = std::move(s);
            else
                eng::log::warn("outline shader \"{}\" does not exist", lm->outlineShader);
        }
    }
    m.enableKeyword(kEmission);
    m.setColor(kEmissionColor, color);
    eng::RenderSettings::updateEnvironment();
    on_ = true;
}

void MyOutLine::endOutLine() {
    if (!on_) return;
    // Cleared before the renderer check, so the outline counts as ended even if the renderer is
    // gone.
    on_ = false;
    eng::MeshRenderer* r = renderer_.get();
    if (!r) return;
    eng::Material& m = r->material();
    if (!hadEmission_) m.disableKeyword(kEmission);
    m.setColor(kEmissionColor, emission_);
    eng::RenderSettings::updateEnvironment();
    m.shader = shader_;
}

}  // namespace gh
