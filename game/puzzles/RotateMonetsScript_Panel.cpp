/*
 * Runs the coin puzzle: builds nine coins and twelve buttons, scrambles them, takes turns from the
 * player and reports completion. The `links` table drives it all, since a button's index is its
 * row there: two coin indexes and an axis, 1 for vertical. The coins hold the state, and
 * allRight() reads it from them. myStart must build before it scrambles, because the scramble
 * indexes `items`.
 */
#include "game/puzzles/RotateMonetsScript_Panel.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/puzzles/PanelUi.h"
#include "game/puzzles/RotateMonetScript_Item.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 127;
constexpr int kTurnSound = 133;
// Longer than one half turn at the coin's default speed: 180 degrees at 600 a second take 0.3 s. A
// new turn reads the coin's current angles, so it should begin from a coin at rest.
constexpr float kMoveLock = 0.35f;
constexpr int kMaxExtraTurns = 1000;
}  // namespace

ChekIsCompleteScript* RotateMonetsScript_Panel::indicator() const {
    return chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr;
}

void RotateMonetsScript_Panel::build() {
    using namespace panelui;
    eng::GameObject* cont = coinsContainerGO ? coinsContainerGO.get() : &gameObject();
    // Centre of coin c, row by row from the top left. With a spacing of 170, coin 0 lies at (-170,
    // 170) and coin 5 at (170, 0).
    auto at = [&](int c) {
        return eng::Vec2((static_cast<float>(c % 3) - 1) * coinSpacing,
                         (1 - static_cast<float>(c / 3)) * coinSpacing);
    };
    for (int c = 0; c < 9; ++c) {
        eng::GameObject* coin =
            element(cont, "coin" + std::to_string(c), at(c), {coinSize, coinSize});
        eng::GameObject* front = element(coin, "front", {0, 0}, {coinSize, coinSize});
        picture(front, "coinFront", eng::Color(1.0f));
        eng::GameObject* back = element(coin, "back", {0, 0}, {coinSize, coinSize});
        picture(back, "coinBack", eng::Color(1.0f));
        auto* item = coin->addComponent<RotateMonetScript_Item>();
        item->frontGO = front;
        item->backGO = back;
        back->setActive(false);
        items.emplace_back(item);
    }
    // A button sits midway between its two coins: row 0 links coins 0 and 1, which gives (-85,
    // 170).
    for (int b = 0; b < static_cast<int>(links.size()); ++b) {
        const auto& l = links[static_cast<std::size_t>(b)];
        const eng::Vec2 mid = (at(l[0]) + at(l[1])) * 0.5f;
        eng::GameObject* btn = element(cont, "button" + std::to_string(b), mid, {52, 52});
        image(btn, eng::Color(0.55f, 0.38f, 0.16f, 1.0f), true, 26);
        eng::GameObject* glyph = element(btn, "arrows", {0, 0}, {52, 52});
        label(glyph, l[2] == 1 ? "⇆" : "⇅", 30, kInk);
        button(btn, [this, b] { rotateItems(b); });
        buttons.emplace_back(btn);
    }
}

// Rounding keeps the result within 0..11, a valid row of `links`. The two ends are drawn about
// half as often as the others, since just half an interval rounds to them.
int RotateMonetsScript_Panel::drawScrambleButton() {
    return static_cast<int>(std::nearbyint(eng::Random::range(0.0f, 11.0f)));
}

// Turns the pair without sound, lock or completion check, so scrambling cannot finish the game.
void RotateMonetsScript_Panel::applyOnStart(int btnInd) {
    const auto& l = links[static_cast<std::size_t>(btnInd)];
    for (int k = 0; k < 2; ++k) {
        RotateMonetScript_Item* it =
            items[static_cast<std::size_t>(l[static_cast<std::size_t>(k)])].get();
        if (!it) continue;
        if (l[2] == 1)
            it->rotateVertikalOnStart();
        else
            it->rotateHorizontalOnStart();
    }
}

void RotateMonetsScript_Panel::myStart() {
    SoundManager::PlaySound(kOpenSound);
    if (auto* c = indicator()) c->setCloze();
    build();
    // Any scramble can be solved, because pressing the same buttons again undoes it.
    for (int t = 0; t < scrambleTurns; ++t) applyOnStart(drawScrambleButton());
    // A scramble is a walk from the solution; one that ends solved walks on.
    for (int t = 0; t < kMaxExtraTurns && allRight(); ++t) applyOnStart(drawScrambleButton());
}

// Empty references are skipped, so a coin that no longer exists does not block completion.
bool RotateMonetsScript_Panel::allRight() const {
    for (const auto& it : items)
        if (it && !it->isComplete()) return false;
    return true;
}

eng::Sequence RotateMonetsScript_Panel::allowMoveLater() {
    co_await eng::seconds(kMoveLock);
    canMove = true;
}

// The player's turn. The guards come before the sound, so a refused press is silent and changes
// nothing.
void RotateMonetsScript_Panel::rotateItems(int btnInd) {
    if (!canMove || isCompleteMiniGame) return;
    if (btnInd < 0 || btnInd >= static_cast<int>(links.size())) return;
    SoundManager::PlaySound(kTurnSound);
    canMove = false;
    const auto& l = links[static_cast<std::size_t>(btnInd)];
    for (int k = 0; k < 2; ++k) {
        RotateMonetScript_Item* it =
            items[static_cast<std::size_t>(l[static_cast<std::size_t>(k)])].get();
        if (!it) continue;
        if (l[2] == 1)
            it->rotateVertikal();
        else
            it->rotateHorizontal();
    }
    startSequence(allowMoveLater());
    // The states have already flipped, so the win is found on the press itself, while the coins
    // are still turning.
    if (allRight()) completeMiniGame(1, 0, indicator());
}

// Gives two signs per coin, vertical then horizontal: "-+" is a coin turned about the vertical
// axis alone.
std::string RotateMonetsScript_Panel::panelState() const {
    std::string s = "coins";
    for (const auto& it : items) {
        if (!it) continue;
        s += " ";
        s += it->stateVertical > 0 ? '+' : '-';
        s += it->stateHorisontal > 0 ? '+' : '-';
    }
    return s;
}

std::optional<eng::Vec2> RotateMonetsScript_Panel::elementPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(buttons.size())) return std::nullopt;
    return pointOf(buttons[static_cast<std::size_t>(i)].get());
}

std::vector<PanelMove> RotateMonetsScript_Panel::solveMoves() const {
    // Each axis on its own: the six buttons of one axis flip that axis's state of two coins;
    // try every set of them.
    std::vector<PanelMove> moves;
    for (int axis = 1; axis <= 2; ++axis) {
        std::vector<int> btns;
        for (int b = 0; b < static_cast<int>(links.size()); ++b)
            if (links[static_cast<std::size_t>(b)][2] == axis) btns.push_back(b);
        // A second press of a button cancels the first and order does not matter, so the 64
        // subsets cover every outcome. If coins 0 and 2 are flipped, mask 3 presses buttons 0 and
        // 1: coin 1 flips twice and all are right.
        for (int mask = 0; mask < (1 << btns.size()); ++mask) {
            std::array<int, 9> s{};
            for (int c = 0; c < 9; ++c) {
                const auto* it = items[static_cast<std::size_t>(c)].get();
                s[static_cast<std::size_t>(c)] =
                    it ? (axis == 1 ? it->stateVertical : it->stateHorisontal) : 1;
            }
            for (std::size_t k = 0; k < btns.size(); ++k)
                if (mask & (1 << k)) {
                    const auto& l = links[static_cast<std::size_t>(btns[k])];
                    s[static_cast<std::size_t>(l[0])] *= -1;
                    s[static_cast<std::size_t>(l[1])] *= -1;
                }
            // The first subset that works is taken; mask 0 means this axis needs no press. The
            // break ends the search for this axis alone.
            if (std::all_of(s.begin(), s.end(), [](int v) { return v == 1; })) {
                for (std::size_t k = 0; k < btns.size(); ++k)
                    if (mask & (1 << k)) moves.push_back({btns[k], {0, 0}});
                break;
            }
        }
    }
    return moves;
}

}  // namespace gh
