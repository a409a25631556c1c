/*
 * Runs a lock of ten-faced wheels whose whole state is one number from 0 to 9 per wheel. Opening
 * the panel builds the wheels and shows their starting faces; after that a press advances one
 * number, redraws that wheel and compares all the numbers with the solution. The wheel index ties
 * everything together: state, solution, sounds, faces, neighbours and buttons are parallel lists.
 * The same state also yields the text report and the presses that would solve the lock.
 */
#include "game/puzzles/PanelZamokScript.h"

#include "engine/ui/Text.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/puzzles/PanelUi.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kFaces = 10;
constexpr int kOpenSound = 127;
constexpr int kSuccessSound = 139;
const eng::Vec2 kWheelSize{112, 214};
}  // namespace

// The sounds list needs one entry per wheel, because a press indexes it by wheel without a check.
// currState reads the solution's size before targetState moves the list away; this holds only
// while currState is declared first in the class.
PanelZamokScript::PanelZamokScript(std::vector<int> solution, std::vector<int> sounds)
    : currState(solution.size(), 0),
      targetState(std::move(solution)),
      wheelSounds_(std::move(sounds)) {}

void PanelZamokScript::myStart() {
    SoundManager::PlaySound(kOpenSound);
    if (auto* c =
            chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr)
        c->setCloze();
    // The wheels must exist before showFace runs, since it indexes textGO and neighbours_
    // directly.
    buildWheels();
    for (auto& wheel : textGO)
        for (auto& face : wheel) panelui::setShown(face.get(), false);
    for (int w = 0; w < static_cast<int>(currState.size()); ++w) showFace(w);
}

void PanelZamokScript::buildWheels() {
    using namespace panelui;
    // Without a container the wheels are built straight under the panel's own object.
    eng::GameObject* cont = wheelsContainerGO ? wheelsContainerGO.get() : &gameObject();
    const int n = static_cast<int>(targetState.size());
    textGO.assign(n, {});
    for (int w = 0; w < n; ++w) {
        // Centres the row on the container: four wheels at spacing 132 lie at -198, -66, 66 and
        // 198, three at -132, 0 and 132.
        const float x = (static_cast<float>(w) - static_cast<float>(n - 1) * 0.5f) * wheelSpacing;
        eng::GameObject* wheel = element(cont, "wheel" + std::to_string(w), {x, 0}, kWheelSize);
        picture(wheel, "wheel", eng::Color(1.0f), true);
        button(wheel, [this, w] { cifraPressed(w); });
        // This list and neighbours_ are only appended to, so their indices match the wheels as
        // long as the build runs once.
        wheelButtons_.emplace_back(wheel);
        // The faces before and after, dim at the drum's edges, so it reads as a wheel.
        eng::GameObject* up = element(wheel, "prev", {0, 70}, {100, 50});
        label(up, "", faceFontSize / 2, eng::Color(0.55f, 0.48f, 0.38f, 0.8f));
        eng::GameObject* down = element(wheel, "next", {0, -70}, {100, 50});
        label(down, "", faceFontSize / 2, eng::Color(0.55f, 0.48f, 0.38f, 0.8f));
        neighbours_.emplace_back(up, down);
        for (int f = 0; f < kFaces; ++f) {
            eng::GameObject* face = element(wheel, "face" + std::to_string(f), {0, 0}, {104, 96});
            // A faceSymbols list shorter than ten is filled up with plain digits.
            const std::string sym = f < static_cast<int>(faceSymbols.size())
                                        ? faceSymbols[static_cast<std::size_t>(f)]
                                        : std::to_string(f);
            label(face, sym, faceFontSize, kInk);
            textGO[static_cast<std::size_t>(w)].emplace_back(face);
        }
    }
}

void PanelZamokScript::showFace(int w) {
    auto& faces = textGO[static_cast<std::size_t>(w)];
    const int v = currState[static_cast<std::size_t>(w)];
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        panelui::setShown(faces[static_cast<std::size_t>(f)].get(), f == v);
    auto& [up, down] = neighbours_[static_cast<std::size_t>(w)];
    auto symbol = [&](int f) {
        return f < static_cast<int>(faceSymbols.size()) ? faceSymbols[static_cast<std::size_t>(f)]
                                                        : std::to_string(f);
    };
    // Adding kFaces before the modulo keeps the index from going negative: at 0 the previous face
    // is 9, and at 9 the next is 0.
    if (auto* t = up ? up->getComponent<eng::Text>() : nullptr)
        t->setText(symbol((v + kFaces - 1) % kFaces));
    if (auto* t = down ? down->getComponent<eng::Text>() : nullptr)
        t->setText(symbol((v + 1) % kFaces));
}

void PanelZamokScript::cifraPressed(int w) {
    if (isCompleteMiniGame) return;
    // An index past the last wheel is ignored, so cifraPressed_4 does nothing on a lock of three
    // or four wheels.
    if (w < 0 || w >= static_cast<int>(currState.size())) return;
    SoundManager::PlaySound(wheelSounds_[static_cast<std::size_t>(w)]);
    int& v = currState[static_cast<std::size_t>(w)];
    v = v + 1 > 9 ? 0 : v + 1;
    showFace(w);
    chekIsCompleteMiniGame();
}

void PanelZamokScript::chekIsCompleteMiniGame() {
    if (isCompleteMiniGame) return;
    if (currState != targetState) return;
    // The indicator is optional; a null is passed on when the object or its component is absent.
    auto* c = chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr;
    completeMiniGame(1, kSuccessSound, c);
}

std::string PanelZamokScript::panelState() const {
    std::string s = "wheels";
    for (int v : currState) s += " " + std::to_string(v);
    return s;
}

std::optional<eng::Vec2> PanelZamokScript::elementPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(wheelButtons_.size())) return std::nullopt;
    return pointOf(wheelButtons_[static_cast<std::size_t>(i)].get());
}

// Wheels turn one way only, so a wheel standing past its target goes round: from 5 to 3 takes (3 -
// 5 + 10) % 10 = 8 presses. A lock already at its solution gives an empty list.
std::vector<PanelMove> PanelZamokScript::solveMoves() const {
    std::vector<PanelMove> moves;
    for (int w = 0; w < static_cast<int>(currState.size()); ++w) {
        const int turns = (targetState[static_cast<std::size_t>(w)] -
                           currState[static_cast<std::size_t>(w)] + kFaces) %
                          kFaces;
        for (int k = 0; k < turns; ++k) moves.push_back({w, {0, 0}});
    }
    return moves;
}

}  // namespace gh
