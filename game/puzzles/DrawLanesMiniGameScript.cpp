/*
 * Runs a join-the-dots puzzle in which touched points grow a single path from point 0. myStart
 * creates the points when pointsGO is empty. A touch then goes to pointPressed, which adds a line
 * or cuts the path back and afterwards compares the path with the target lists. pointsState and
 * lines have to stay in step: apart from point 0, a point holds 1 exactly while a line ends on it.
 * The solver reads the same lines and targets to pick the next touch.
 */
#include "game/puzzles/DrawLanesMiniGameScript.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/core/GameStates.h"
#include "game/puzzles/PanelUi.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 191;
constexpr int kTouchSound = 190;
constexpr float kLineThickness = 12;
const eng::Color kLineColor{0.75f, 0.62f, 0.45f, 1.0f};

// A line picture of the unscaled length, centred between two points and scaled to reach them.
eng::GameObject* makeLine(eng::GameObject* parent, eng::Vec2 a, eng::Vec2 b, float unscaled,
                          const eng::Color& c, float thickness) {
    // Only x is scaled, so the thickness stays the same at any distance: with unscaled 314, points
    // 157 apart give a scale of 0.5. unscaled divides the length and must not be zero.
    const eng::Vec2 d = b - a;
    eng::GameObject* go = panelui::element(parent, "line", (a + b) * 0.5f, {unscaled, thickness});
    panelui::image(go, c, false, thickness * 0.5f);
    go->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
    go->transform().setLocalScale({glm::length(d) / unscaled, 1, 1});
    return go;
}
}  // namespace

void DrawLineMiniGamePoint::setActive(int val) {
    // The names mislead: myStart stores the glow in notActiveGO and the dot in activeGO, so the
    // dot stays visible and only the glow follows val.
    panelui::setShown(notActiveGO.get(), val != 0);
    panelui::setShown(activeGO.get(), true);
}

void DrawLineMiniGamePoint::onPointerDown(eng::PointerEventData&) {
    if (DrawLanesMiniGameScript* g = gameScript.get()) g->pointPressed(ind);
}

void DrawLineMiniGameLineScript::setOnCompleteState(const eng::Color& newColor) {
    // Without a lineInGo the script colours its own object; an object with no Image is left as it
    // is.
    eng::GameObject* go = lineInGo ? lineInGo.get() : &gameObject();
    if (auto* img = go->getComponent<eng::Image>()) img->color = newColor;
}

void DrawLanesMiniGameScript::myStart() {
    using namespace panelui;
    eng::GameObject* cont = pointContainerGO ? pointContainerGO.get() : &gameObject();
    // Points supplied beforehand are kept, and pointPositions then serves only the hint.
    if (pointsGO.empty())
        for (std::size_t i = 0; i < pointPositions.size(); ++i) {
            eng::GameObject* pt =
                element(cont, "point" + std::to_string(i), pointPositions[i], {84, 84});
            image(pt, eng::Color(0, 0, 0, 0), true);  // a finger-sized target round the dot
            eng::GameObject* dot =
                element(pt, "dot", {0, 0}, {i == 0 ? 46.0f : 38.0f, i == 0 ? 46.0f : 38.0f});
            image(dot, i == 0 ? kGold : eng::Color(0.62f, 0.55f, 0.45f, 1.0f), false, 23);
            eng::GameObject* glow = element(pt, "on", {0, 0}, {66, 66});
            image(glow, eng::Color(1.0f, 0.8f, 0.35f, 0.45f), false, 33);
            auto* p = pt->addComponent<DrawLineMiniGamePoint>();
            p->ind = static_cast<int>(i);
            p->activeGO = dot;
            p->notActiveGO = glow;
            p->gameScript = this;
            pointsGO.emplace_back(pt);
        }
    currPoint = 0;
    // Point 0 counts as on the path although no line ends there. The first touch on another point
    // therefore draws from 0, and a touch on 0 takes the cutting branch.
    pointsState.assign(pointsGO.size(), 0);
    if (!pointsState.empty()) pointsState[0] = 1;
    for (int p = 0; p < static_cast<int>(pointsGO.size()); ++p) showPoint(p);
    SoundManager::PlaySound(kOpenSound);
    const GameStates* s = GameStates::Instance.get();
    // A negative showHintActionID means there is no hint, and the state is then not read.
    const bool hint =
        s && showHintActionID >= 0 && s->getSettledGameStateValue(showHintActionID) == 2;
    if (hint) buildHint();
    setShown(hintIamgeGO.get(), hint);
}

void DrawLanesMiniGameScript::buildHint() {
    // The hint: the figure faintly, with the order of its strokes.
    eng::GameObject* h = hintIamgeGO.get();
    // Existing children mean the hint is already built, so another start does not double it.
    if (!h || h->transform().childCount() > 0) return;
    for (std::size_t i = 0; i < startLineTargets.size() && i < endLineTargets.size(); ++i) {
        const int a = startLineTargets[i], b = endLineTargets[i];
        // A pair naming a point outside the list is skipped, but the numbers of later strokes
        // still follow their place in the target lists.
        if (a < 0 || b < 0 || a >= static_cast<int>(pointPositions.size()) ||
            b >= static_cast<int>(pointPositions.size()))
            continue;
        const eng::Vec2 pa = pointPositions[static_cast<std::size_t>(a)],
                        pb = pointPositions[static_cast<std::size_t>(b)];
        makeLine(h, pa, pb, basicLineWidth, eng::Color(0.5f, 0.42f, 0.3f, 0.35f), 6);
        // Beside the stroke, a third of the way along, so the drawn line does not hide it.
        const eng::Vec2 d = glm::normalize(pb - pa), side(-d.y, d.x);
        // side is the stroke's direction turned by a quarter: for a stroke from (0, 0) to (100, 0)
        // the number lands at (30, 22).
        eng::GameObject* n =
            panelui::element(h, "order", pa + (pb - pa) * 0.3f + side * 22.0f, {40, 40});
        panelui::label(n, std::to_string(i + 1), 24, eng::Color(0.8f, 0.7f, 0.5f, 0.8f));
    }
}

void DrawLanesMiniGameScript::showPoint(int p) {
    eng::GameObject* go = pointsGO[static_cast<std::size_t>(p)].get();
    if (auto* pt = go ? go->getComponent<DrawLineMiniGamePoint>() : nullptr)
        pt->setActive(pointsState[static_cast<std::size_t>(p)]);
}

void DrawLanesMiniGameScript::cutAfter(std::size_t keep) {
    while (lines.size() > keep) {
        Line& l = lines.back();
        // Only the end point is cleared. The line's start is either point 0 or the end of the line
        // before it, so it stays on the path unless that line is removed too.
        pointsState[static_cast<std::size_t>(l.endPoint)] = 0;
        showPoint(l.endPoint);
        // The picture goes first, because l refers to the last element and is invalid after
        // pop_back.
        if (eng::GameObject* s = l.skin.get()) eng::destroy(s);
        lines.pop_back();
    }
}

void DrawLanesMiniGameScript::pointPressed(int p) {
    if (isCompleteMiniGame) return;
    if (p < 0 || p >= static_cast<int>(pointsGO.size())) return;
    SoundManager::PlaySound(kTouchSound);
    if (pointsState[static_cast<std::size_t>(p)] == 1) {
        if (p == 0) {
            cutAfter(0);
        } else {
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].endPoint == p) {
                    cutAfter(i + 1);
                    break;
                }
        }
        currPoint = p;
    } else {
        // A new line starts where the path now ends, so the lines form an unbroken chain. As a
        // touch on a lit point cuts instead of drawing, the targets must describe a path that
        // visits no point twice.
        Line l;
        l.startPoint = currPoint;
        l.endPoint = p;
        l.ind = static_cast<int>(lines.size());
        eng::GameObject* cont = lineContainerGO ? lineContainerGO.get() : &gameObject();
        // The ends are read from the point objects rather than pointPositions, so points that were
        // supplied beforehand work too.
        eng::GameObject* skin = makeLine(
            cont, pointsGO[static_cast<std::size_t>(currPoint)]->transform().localPosition(),
            pointsGO[static_cast<std::size_t>(p)]->transform().localPosition(), basicLineWidth,
            kLineColor, kLineThickness);
        skin->addComponent<DrawLineMiniGameLineScript>()->lineInGo = skin;
        l.skin = skin;
        lines.push_back(l);
        pointsState[static_cast<std::size_t>(p)] = 1;
        showPoint(p);
        currPoint = p;
    }
    // Equal length is tested first, which keeps the index below within startLineTargets. Both ends
    // of each line must match, so the right figure drawn in another order or direction does not
    // count.
    if (lines.size() != startLineTargets.size()) return;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i >= endLineTargets.size() || lines[i].startPoint != startLineTargets[i] ||
            lines[i].endPoint != endLineTargets[i])
            return;
    completeMiniGame(2);
    for (auto& l : lines)
        if (eng::GameObject* s = l.skin.get())
            if (auto* ls = s->getComponent<DrawLineMiniGameLineScript>())
                ls->setOnCompleteState(completeLineColor);
}

std::string DrawLanesMiniGameScript::panelState() const {
    // After touching 3 and then 5 this gives "path 0-3-5"; an empty path gives "path 0".
    std::string s = "path 0";
    for (const auto& l : lines) s += "-" + std::to_string(l.endPoint);
    return s;
}

std::optional<eng::Vec2> DrawLanesMiniGameScript::elementPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(pointsGO.size())) return std::nullopt;
    return pointOf(pointsGO[static_cast<std::size_t>(i)].get());
}

std::vector<PanelMove> DrawLanesMiniGameScript::solveMoves() const {
    // Keep the path as far as it is right, cut it back there, then draw the rest.
    std::size_t good = 0;
    // good counts the leading lines that match their targets.
    while (good < lines.size() && good < startLineTargets.size() &&
           lines[good].startPoint == startLineTargets[good] &&
           lines[good].endPoint == endLineTargets[good])
        ++good;
    if (good == lines.size() && good == startLineTargets.size()) return {};
    // Touching the end of the last right line makes pointPressed drop what follows. With targets
    // 0-1-2 and a drawn path 0-2, good is 0 and the answer is point 0; the next call then answers
    // 1.
    if (good < lines.size()) return {{good == 0 ? 0 : lines[good - 1].endPoint, {0, 0}}};
    return {{endLineTargets[good], {0, 0}}};
}

}  // namespace gh
