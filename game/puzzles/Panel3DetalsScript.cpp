/*
 * Turns dial parts after a finger and completes the puzzle when their sectors match
 * targetPosition. A press reaches onDetalDown, which records the part and the finger and may place
 * a part from the hand. update then looks up that finger every frame, rotates the held parts and
 * gets their sectors from getPosition. Parts are numbered 1 to 3, while their arrays start at 0.
 * In isDetal 2 means placed, and 1 makes myStart hide the part until place shows it.
 */
#include "game/puzzles/Panel3DetalsScript.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameStates.h"
#include "game/inventory/InventoryManager.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/puzzles/PanelUi.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 127;
constexpr int kSectorClick = 138;
constexpr int kSuccessSound = 139;
constexpr float kRad2Deg = 57.29578f;

// The middle of each sector, for the console's solver.
float sectorAngle(int sector) {
    // Indexed without a check by the numbers getPosition returns, 0 to 8, so the two must change
    // together: sector 2 covers 33 to 53 there and is 43 here.
    constexpr float angles[] = {0, 90, 43, 0, -45, -90, -135, 180, 135};
    return angles[sector];
}

eng::Vec2 screenCentre(const eng::GameObject* go) {
    const auto* rt = go ? go->getComponent<eng::RectTransform>() : nullptr;
    return rt ? rt->localToScreen(rt->rect().center()) : eng::Vec2(0.0f);
}
}  // namespace

void Panel3DetalsPart::onPointerDown(eng::PointerEventData& e) {
    if (Panel3DetalsScript* g = gameScript.get()) g->onDetalDown(part, e.pointerId);
}

eng::GameObject* Panel3DetalsScript::part(int k) const {
    // Any k other than 1 or 2 gives the third part.
    return k == 1 ? detal1.get() : k == 2 ? detal2.get() : detal3.get();
}

int Panel3DetalsScript::getPosition(float rot) {
    // Expects degrees from -180 to 180, as atan2 yields. The bands leave gaps that count as no
    // sector: 45 gives 2, but 60 gives 0.
    if (rot >= 80 && rot <= 100) return 1;
    if (rot >= 33 && rot <= 53) return 2;
    if (rot >= -5 && rot <= 5) return 3;
    if (rot >= -55 && rot <= -35) return 4;
    if (rot >= -100 && rot <= -80) return 5;
    if (rot >= -145 && rot <= -125) return 6;
    // This sector straddles the point where the angle wraps, so 175 and -175 both belong to it and
    // the test needs "or".
    if (rot >= 170 || rot <= -170) return 7;
    if (rot >= 125 && rot <= 145) return 8;
    return 0;
}

void Panel3DetalsScript::myStart() {
    SoundManager::PlaySound(kOpenSound);
    if (auto* c =
            chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr)
        c->setCloze();
    for (int k = 1; k <= 3; ++k) {
        const GameStates* s = GameStates::Instance.get();
        // With no GameStates the parts count as not placed.
        isDetal[static_cast<std::size_t>(k - 1)] =
            s ? s->getSettledGameStateValue(Panel3DetalsDet1 + k - 1) : 1;
        if (isDetal[static_cast<std::size_t>(k - 1)] == 1) panelui::setShown(part(k), false);
        if (eng::GameObject* p = part(k))
            if (!p->getComponent<Panel3DetalsPart>()) {
                auto* fwd = p->addComponent<Panel3DetalsPart>();
                fwd->part = k;
                fwd->gameScript = this;
            }
    }
    // Comes after the loop, which may just have hidden part 1. A visible first part also gives the
    // player something to touch when placing the others.
    addDetal1();
}

void Panel3DetalsScript::place(int k) {
    isDetal[static_cast<std::size_t>(k - 1)] = 2;
    if (GameStates* s = GameStates::Instance.get())
        s->setGameStateValue(Panel3DetalsDet1 + k - 1, 2, true, true);
    panelui::setShown(part(k), true);
    if (k == 2) SoundManager::PlaySound(134);
    if (k == 3) SoundManager::PlaySound(135);
}

void Panel3DetalsScript::addDetal() {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) return;
    // The touched part does not matter: item 22 in the hand always places part 2, and item 29 part
    // 3. The hand is read again for the second test, after a possible removal.
    if (inv->InHandItemInd() == detalGolovolomki) {
        inv->removeItemFromInventory(detalGolovolomki);
        addDetal2();
    }
    if (inv->InHandItemInd() == detalGolovolomki2) {
        inv->removeItemFromInventory(detalGolovolomki2);
        addDetal3();
    }
}

void Panel3DetalsScript::onDetalDown(int k, int fingerId) {
    if (k < 1 || k > 3) return;
    // The flag stays set until update finds the finger lifted or gone.
    isTakeDetal[static_cast<std::size_t>(k - 1)] = true;
    finger_ = fingerId;
    addDetal();
    SoundManager::PlaySound(kOpenSound);
    if (k == 3) eng::log::info("onDetalDown3");
}

void Panel3DetalsScript::update() {
    if (isCompleteMiniGame) return;
    // The finger that took a part: while it stays down the parts it holds follow it.
    const eng::Touch* held = nullptr;
    // Declared outside the loop because held points to it afterwards; the break keeps later
    // touches from overwriting it.
    eng::Touch t;
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        t = eng::Input::getTouch(i);
        if (t.fingerId == finger_) {
            held = &t;
            break;
        }
    }
    // A finger missing from the touch list counts as lifted. The parts keep their angle and
    // sector.
    if (!held || held->phase == eng::TouchPhase::Ended ||
        held->phase == eng::TouchPhase::Canceled) {
        isTakeDetal = {false, false, false};
    } else {
        for (int k = 1; k <= 3; ++k) {
            const std::size_t i = static_cast<std::size_t>(k - 1);
            eng::GameObject* p = part(k);
            if (!isTakeDetal[i] || !p) continue;
            const eng::Vec2 c = screenCentre(p);
            const float angle =
                std::atan2(held->position.y - c.y, held->position.x - c.x) * kRad2Deg;
            rotationDetal[i] = angle;
            // The picture is turned half a turn further than the finger's angle, but the sector
            // uses the plain angle: at 90 the picture stands at 270 and the sector is 1.
            p->transform().setLocalEulerAngles({0, 0, angle + 180});
            currPositionDetal[i] = getPosition(angle);
            // The click sounds once per change, including a move into a gap between sectors, and
            // not on every frame of the turn.
            if (currPositionDetal[i] != prevPositionDetal[i]) {
                prevPositionDetal[i] = currPositionDetal[i];
                SoundManager::PlaySound(kSectorClick);
            }
        }
    }
    // Entry 0 of targetPosition is not used. Sectors start at 0, which is no target, so each part
    // must be turned at least once. The test also runs while a finger is down, so the puzzle can
    // complete in mid-turn.
    isOpenZamok = currPositionDetal[0] == targetPosition[1] &&
                  currPositionDetal[1] == targetPosition[2] &&
                  currPositionDetal[2] == targetPosition[3];
    chekIsCompleteMiniGame();
    if (eng::Text* tx = text1.get())
        tx->setText(fmt::format("{} {} {}\n{}", currPositionDetal[0], currPositionDetal[1],
                                currPositionDetal[2], isOpenZamok ? "True" : "False"));
}

void Panel3DetalsScript::chekIsCompleteMiniGame() {
    if (isCompleteMiniGame || !isOpenZamok) return;
    auto* c = chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr;
    completeMiniGame(1, kSuccessSound, c);
}

std::string Panel3DetalsScript::panelState() const {
    // Sectors are reported instead of angles, so a turn within one sector leaves this text
    // unchanged.
    return fmt::format("parts {} {} {} sectors {} {} {}", isDetal[0], isDetal[1], isDetal[2],
                       currPositionDetal[0], currPositionDetal[1], currPositionDetal[2]);
}

std::optional<eng::Vec2> Panel3DetalsScript::elementPoint(int i) const {
    eng::GameObject* p = part(i + 1);
    if (!p || !p->activeInHierarchy()) return std::nullopt;
    return pointOf(p);
}

std::vector<PanelMove> Panel3DetalsScript::solveMoves() const {
    std::vector<PanelMove> moves;
    for (int k = 1; k <= 3; ++k) {
        const int want = targetPosition[static_cast<std::size_t>(k)];
        if (currPositionDetal[static_cast<std::size_t>(k - 1)] == want) continue;
        // Moves already collected are dropped too, so there is no partial answer.
        if (!elementPoint(k - 1)) return {};  // a part not placed: it cannot be turned
        const float a = sectorAngle(want) / kRad2Deg;
        // The drag runs 90 units out from the part along the wanted angle: sector 5 lies at -90,
        // which gives an offset of about (0, -90).
        moves.push_back({k - 1, {std::cos(a) * 90.0f, std::sin(a) * 90.0f}});
    }
    return moves;
}

}  // namespace gh
