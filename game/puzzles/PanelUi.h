#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace eng

namespace gh::panelui {

// Small builders for the elements a panel lays out from its own layout fields (wheels, cells,
// coins, blocks): an element is a rect at a local position of its parent, centred pivot.
eng::GameObject* element(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         eng::Vec2 size);
// A plain or rounded-box image; `raycast` makes it take touches.
eng::Image* image(eng::GameObject* go, const eng::Color& color, bool raycast = false,
                  float cornerRadius = 0);
// A generated picture ("Puzzles/pictures/<name>"); without one the image keeps its colour.
eng::Image* picture(eng::GameObject* go, const std::string& name, const eng::Color& tint,
                    bool raycast = false);
eng::Text* label(eng::GameObject* go, const std::string& text, int fontSize,
                 const eng::Color& color, bool bold = true);
eng::Button* button(eng::GameObject* go, std::function<void()> onClick);
void setShown(eng::GameObject* go, bool shown);

// The panel's look, shared so every panel reads as one game.
inline const eng::Color kBoard{0.09f, 0.075f, 0.06f, 0.96f};
inline const eng::Color kFrame{0.36f, 0.27f, 0.16f, 1.0f};
inline const eng::Color kInk{0.93f, 0.86f, 0.7f, 1.0f};
inline const eng::Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
inline const eng::Color kGold{0.98f, 0.78f, 0.35f, 1.0f};
inline const eng::Color kLit{1.0f, 0.85f, 0.4f, 1.0f};

}  // namespace gh::panelui
