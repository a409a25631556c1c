/*
 * Fills the static ambient and fog values that RenderSystem copies into each camera's pass, so a
 * change shows from the next pass set up.
 */
#include "engine/render/RenderSettings.h"

#include "engine/content/Codecs.h"
#include "engine/content/LoadContext.h"

namespace eng {

void RenderSettings::reset() {
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0;
    fogEndDistance = 300;
}

void RenderSettings::apply(const nlohmann::json& s, LoadContext& ctx) {
    // Comes before the object check, so a scene without a settings block gets the defaults, not
    // the previous scene's values.
    reset();
    if (!s.is_object()) return;
    auto settings = ctx.field("settings");
    if (s.contains("ambient")) {
        auto f = ctx.field("ambient");
        Codec<Vec4>::read(s["ambient"], ambientLight, ctx);
    }
    if (!s.contains("fog")) return;
    auto f = ctx.field("fog");
    const auto& j = s["fog"];
    if (j.is_boolean()) {
        // A plain true keeps the colour and the 0 to 300 range from reset().
        fog = j.get<bool>();
        return;
    }
    if (!j.is_object()) {
        ctx.error("expected false or {\"color\", \"start\", \"end\"}");
        return;
    }
    // Even an empty object turns fog on; an "enabled" key inside can still turn it off.
    fog = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto k = ctx.field(it.key());
        if (it.key() == "color")
            Codec<Vec4>::read(it.value(), fogColor, ctx);
        else if (it.key() == "start")
            Codec<float>::read(it.value(), fogStartDistance, ctx);
        else if (it.key() == "end")
            Codec<float>::read(it.value(), fogEndDistance, ctx);
        else if (it.key() == "enabled")
            Codec<bool>::read(it.value(), fog, ctx);
        else
            ctx.error("unknown fog setting");
    }
    // Checked after the loop, as either key may be absent: "start": 400 alone meets the default
    // end of 300, is reported, and the end becomes 401.
    if (fogEndDistance <= fogStartDistance) {
        ctx.error("the fog must end beyond where it starts");
        fogEndDistance = fogStartDistance + 1;
    }
}

}  // namespace eng
