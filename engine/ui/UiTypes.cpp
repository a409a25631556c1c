/*
 * Makes the interface's types known by name to the rest of the engine. registerUiTypes is the one
 * entry point: it adds file loaders for fonts and sprites, then the enum names, the component
 * fields and operations, and last the properties that animations may drive. The font codec stands
 * apart and turns a name in JSON into a shared font. The strings are the names content uses, so
 * renaming one here breaks content that holds the old name, while a C++ member can be renamed
 * freely as long as its string stays.
 */
#include "engine/ui/UiTypes.h"

#include <stdexcept>

#include "engine/anim/AnimProperties.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FontCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

// Null clears the font, which makes a Text fall back to its default. A value that is not a string,
// or a name that is not found, reports an error and leaves v as it was.
void Codec<std::shared_ptr<const Font>>::read(const Json& j, std::shared_ptr<const Font>& v,
                                              LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) {
        ctx.error("expected a font name or resource path");
        return;
    }
    const auto name = j.get<std::string>();
    // Held in a local first, so v is replaced only once a font has been found.
    auto f = Font::find(name);
    if (!f) {
        ctx.error("no font \"" + name +
                  "\" (a .ttf under content/resources, or an installed "
                  "DejaVu face such as \"DejaVuSans-Bold\")");
        return;
    }
    v = std::move(f);
}

namespace {

void registerLoaders() {
    Resources::registerLoader<Font>({".ttf", ".otf"},
                                    [](const std::filesystem::path& f, const std::string& path) {
                                        std::string error;
                                        // Failure comes back as an empty pointer plus a message;
                                        // the loader turns that into an exception carrying the
                                        // message.
                                        auto font = Font::fromFile(f, path, error);
                                        if (!font) throw std::runtime_error(error);
                                        return font;
                                    });
    Resources::registerLoader<Sprite>(
        {".png", ".jpg"}, [](const std::filesystem::path& f, const std::string& path) {
            // Share the picture with Texture users when the renderer loads them.
            std::shared_ptr<const Texture> tex = Resources::tryLoad<Texture>(path);
            // Reached when no Texture could be had for this path; the picture is then read from
            // the file directly.
            if (!tex) {
                std::string error;
                auto t = Texture::fromFile(f, path, error);
                if (!t) throw std::runtime_error(error);
                // Set before the move into tex, which points to a const Texture and would not
                // allow it. Without repeat, sampling at one edge does not pick up colour from the
                // opposite edge.
                t->repeat = false;
                tex = std::move(t);
            }
            return Sprite::fromTexture(std::move(tex), path);
        });
}

// Each name is tied to the enumerator's number by hand. Reordering or inserting an enumerator
// means changing the numbers here too, or names in content would select the wrong case.
void registerEnums(TypeRegistry& r) {
    r.enumeration<Canvas::ScaleMode>("Canvas.ScaleMode",
                                     {{"constantPixelSize", 0}, {"scaleWithScreenSize", 1}});
    r.enumeration<Image::Type>("Image.Type", {{"simple", 0}, {"sliced", 1}});
    r.enumeration<Image::FillMethod>(
        "Image.FillMethod", {{"none", 0}, {"horizontal", 1}, {"vertical", 2}, {"radial360", 3}});
    // Text::build splits these numbers into a column (% 3) and a row (/ 3), so lowerLeft, 6, is
    // column 0 and row 2.
    r.enumeration<Text::Alignment>("Text.Alignment", {{"upperLeft", 0},
                                                      {"upperCenter", 1},
                                                      {"upperRight", 2},
                                                      {"middleLeft", 3},
                                                      {"middleCenter", 4},
                                                      {"middleRight", 5},
                                                      {"lowerLeft", 6},
                                                      {"lowerCenter", 7},
                                                      {"lowerRight", 8}});
    r.enumeration<Selectable::Transition>("Selectable.Transition", {{"none", 0}, {"colorTint", 1}});
    r.enumeration<Slider::Direction>(
        "Slider.Direction",
        {{"leftToRight", 0}, {"rightToLeft", 1}, {"bottomToTop", 2}, {"topToBottom", 3}});
    r.enumeration<PointerEventType>("PointerEventType", {{"pointerEnter", 0},
                                                         {"pointerExit", 1},
                                                         {"pointerDown", 2},
                                                         {"pointerUp", 3},
                                                         {"pointerClick", 4},
                                                         {"beginDrag", 5},
                                                         {"drag", 6},
                                                         {"endDrag", 7}});
}

// A field is registered as a pointer to the member, so a write through it skips the setters: no
// clamping, no redraw and no callback. Operations are registered as methods and run their full
// code.
void registerComponents(TypeRegistry& r) {
    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    r.component<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
    // alpha and blocksRaycasts take effect in UiSystem's walk, while interactable is looked up by
    // each Selectable below the group.
    r.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // The fields common to all graphics are listed once here; Image and Text take them over
    // through base<Graphic>().
    r.component<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("raycastEllipse", &Graphic::raycastEllipse);
    // No fields of its own to set: the walk asks it only whether it is enabled and for its screen
    // rect.
    r.component<RectMask>("RectMask");
    r.component<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("type", &Image::type)
        .field("border", &Image::border)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .op("setFillAmount", &Image::setFillAmount);
    // Plain field writes are enough for these, because the next layout compares them with its key
    // and rebuilds when they differ.
    r.component<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("wrap", &Text::wrap)
        .field("tabSize", &Text::tabSize)
        .op("setText", &Text::setText);
    // A direct write to interactable is noticed by update. A colour or transition written the same
    // way shows only at the next refreshLook, since update compares just the interactable and
    // pressed states.
    r.component<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("transition", &Selectable::transition)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .op("setInteractable", &Selectable::setInteractable);
    r.component<Button>("Button")
        .base<Selectable>()
        .field("onClick", &Button::onClick)
        .op("press", &Button::press);
    // isOn written as a field before start is shown by start without a callback; setIsOn updates
    // the mark and notifies.
    r.component<Toggle>("Toggle")
        .base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("setIsOn", &Toggle::setIsOn);
    // start clamps a value set through the field. Later changes should use setValue, because a
    // bare write neither moves the fill and handle nor notifies.
    r.component<Slider>("Slider")
        .base<Selectable>()
        .field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("setValue", &Slider::setValue);
    // Entry is registered as a plain structure because it is data held by a trigger, not a
    // component on an object.
    r.structure<EventTrigger::Entry>("EventTrigger.Entry")
        .field("eventID", &EventTrigger::Entry::eventID)
        .field("callback", &EventTrigger::Entry::callback);
    r.component<EventTrigger>("EventTrigger").field("triggers", &EventTrigger::triggers);
}

// Each property pairs a component type and a name with a small function that applies the animated
// value. Most write the member directly, which works where the value is read again for every
// frame's drawing.
void registerAnimatable() {
    // Copies the whole colour, w included, so a clip that drives both "color" and "alpha" on one
    // object writes w twice and the later write wins.
    AnimProperties::registerColor<Image>("Image", "color",
                                         [](Image& i, const Color& c) { i.color = c; });
    AnimProperties::registerFloat<Image>("Image", "alpha",
                                         [](Image& i, float a) { i.color.w = a; });
    AnimProperties::registerFloat<Image>("Image", "fillAmount",
                                         [](Image& i, float f) { i.fillAmount = f; });
    AnimProperties::registerColor<Text>("Text", "color",
                                        [](Text& t, const Color& c) { t.color = c; });
    AnimProperties::registerFloat<Text>("Text", "alpha", [](Text& t, float a) { t.color.w = a; });
    // The walk multiplies this into everything below the group, so one track can fade a whole
    // panel while each graphic keeps its own colour.
    AnimProperties::registerFloat<CanvasGroup>("CanvasGroup", "alpha",
                                               [](CanvasGroup& g, float a) { g.alpha = a; });
    // Flags as numbers: above one half is on.
    AnimProperties::registerFloat<CanvasGroup>(
        "CanvasGroup", "interactable", [](CanvasGroup& g, float v) { g.interactable = v > 0.5f; });
    // A track running from 0 to 1 switches just past its middle: 0.5 is still off, 0.6 is on.
    AnimProperties::registerFloat<CanvasGroup>(
        "CanvasGroup", "blocksRaycasts",
        [](CanvasGroup& g, float v) { g.blocksRaycasts = v > 0.5f; });
    // The track carries three numbers and z is dropped. This one goes through the setter rather
    // than writing the field.
    AnimProperties::registerVec3<RectTransform>(
        "RectTransform", "anchoredPosition",
        [](RectTransform& r, const Vec3& p) { r.setAnchoredPosition(Vec2(p)); });
    AnimProperties::registerVec3<RectTransform>(
        "RectTransform", "sizeDelta",
        [](RectTransform& r, const Vec3& s) { r.setSizeDelta(Vec2(s)); });
}

}  // namespace

void registerUiTypes() {
    // Enums and components go into this one shared registry; loaders and animated properties are
    // kept by Resources and AnimProperties.
    auto& r = TypeRegistry::instance();
    registerLoaders();
    registerEnums(r);
    registerComponents(r);
    registerAnimatable();
}

}  // namespace eng
