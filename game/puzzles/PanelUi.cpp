/*
 * Builds the UI objects of puzzle panels in two steps: one function creates a positioned rect in
 * the current world, and the other builders add a look or a behaviour to the object they are
 * given. Several can be applied to one object, as a lock wheel takes a picture and then a button.
 * The builders return a raw pointer to what they made, so the caller can go on setting it up.
 */
#include "game/puzzles/PanelUi.h"

#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/UiShape.h"

namespace gh::panelui {

// A null parent is allowed and creates the object without a parent transform.
eng::GameObject* element(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         eng::Vec2 size) {
    eng::GameObject* go =
        eng::World::current().createGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->addComponent<eng::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

eng::Image* image(eng::GameObject* go, const eng::Color& color, bool raycast, float cornerRadius) {
    auto* img = go->addComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = raycast;
    // A radius of zero or less keeps the plain rectangle and adds no shape component.
    if (cornerRadius > 0) {
        auto* s = go->addComponent<UiShape>();
        s->shape = UiShape::Shape::roundedRect;
        s->cornerRadius = cornerRadius;
        s->awake();  // made with the defaults when added; again with this shape
    }
    return img;
}

eng::Image* picture(eng::GameObject* go, const std::string& name, const eng::Color& tint,
                    bool raycast) {
    auto* img = go->addComponent<eng::Image>();
    img->color = tint;
    img->raycastTarget = raycast;
    img->preserveAspect = true;
    if (auto s = eng::Resources::tryLoad<eng::Sprite>("Puzzles/pictures/" + name))
        img->setSprite(std::move(s));
    return img;
}

eng::Text* label(eng::GameObject* go, const std::string& text, int fontSize,
                 const eng::Color& color, bool bold) {
    auto* t = go->addComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = eng::Text::Alignment::MiddleCenter;
    // Labels lie over the object that takes the touch, such as a face over its wheel, so they must
    // let touches through.
    t->raycastTarget = false;
    t->wrap = false;
    if (bold) t->font = eng::Resources::tryLoad<eng::Font>("DejaVuSans-Bold");
    return t;
}

eng::Button* button(eng::GameObject* go, std::function<void()> onClick) {
    auto* b = go->addComponent<eng::Button>();
    b->onClick.addListener(eng::Delegate<>::fromFunction(std::move(onClick)));
    // A puzzle piece answers with its own sound (a wheel's click, a tile's slide), so the
    // general button click stays out of it.
    b->observed = false;
    return b;
}

// Accepts null, and calls setActive only when the state really changes, so callers may repeat it
// freely.
void setShown(eng::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->setActive(shown);
}

}  // namespace gh::panelui
