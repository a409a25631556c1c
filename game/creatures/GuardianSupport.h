#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace gh::creature {

// The hero a guardian faces: its own field when the scene sets one, else the house's hero.
eng::Transform* heroOf(eng::Transform* own);
void setActive(eng::GameObject* go, bool on);

}  // namespace gh::creature
