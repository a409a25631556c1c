/*
 * Makes the puzzle components known to the engine's type registry by string name, together with
 * their fields, ops and one property. registerPuzzleTypes is the entry point: it fetches the
 * shared registry and hands it by reference to the helpers in the unnamed namespace. Two of the
 * helpers are templates, because a family of panels registers the same members of one class and
 * differs just in type and name. The member strings repeat the C++ spelling, odd spellings
 * included; the compiler does not compare the two, so renaming a member leaves its registered name
 * as it was, and editing a string changes that name without a build error.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/menus/MenuGetEnergyScript.h"
#include "game/puzzles/CanvasPanelBasic.h"
#include "game/puzzles/DirectionPyatnashkiScript.h"
#include "game/puzzles/DrawLanesMiniGameScript.h"
#include "game/puzzles/Panel3DetalsScript.h"
#include "game/puzzles/PanelKniga1.h"
#include "game/puzzles/PanelPyatnashkiScript.h"
#include "game/puzzles/PanelZamokScript.h"
#include "game/puzzles/RotateMonetScript_Item.h"
#include "game/puzzles/RotateMonetsScript_Panel.h"
#include "game/puzzles/UnblockItemScript.h"
#include "game/puzzles/UnblockMiniGameScript.h"

namespace gh {

namespace {
// Registers what the panels have in common. The helpers for the panels name CanvasPanelBasic
// through base<>() and list just their own members, so a member shared by the panels belongs here
// rather than in each helper.
void registerBase(eng::TypeRegistry& r) {
    r.component<CanvasPanelBasic>("CanvasPanelBasic")
        .field("isCompleteMiniGame", &CanvasPanelBasic::isCompleteMiniGame)
        .op("clozePanel", &CanvasPanelBasic::clozePanel)
        .op("setAsGetEnergyPanel", &CanvasPanelBasic::setAsGetEnergyPanel);
}

// One registration for the whole wheel lock family. The member pointers come from PanelZamokScript
// while the component is T, so T has to inherit from PanelZamokScript. A member that exists in
// just one of the locks cannot be listed here, as the template would stop compiling for the
// others.
template <class T>
void registerWheelLock(eng::TypeRegistry& r, const char* name) {
    // The type of this expression depends on T, so the word `template` is required before
    // base<...>; without it the compiler reads `<` as less-than. The non-template helpers below do
    // without it.
    r.component<T>(name)
        .template base<CanvasPanelBasic>()
        .field("chekIsCopmleteGO", &PanelZamokScript::chekIsCopmleteGO)
        .field("wheelsContainerGO", &PanelZamokScript::wheelsContainerGO)
        .field("faceSymbols", &PanelZamokScript::faceSymbols)
        .field("faceFontSize", &PanelZamokScript::faceFontSize)
        .field("wheelSpacing", &PanelZamokScript::wheelSpacing)
        .op("cifraPressed_0", &PanelZamokScript::cifraPressed_0)
        .op("cifraPressed_1", &PanelZamokScript::cifraPressed_1)
        .op("cifraPressed_2", &PanelZamokScript::cifraPressed_2)
        .op("cifraPressed_3", &PanelZamokScript::cifraPressed_3)
        .op("cifraPressed_4", &PanelZamokScript::cifraPressed_4)
        .op("chekIsCompleteMiniGame", &PanelZamokScript::chekIsCompleteMiniGame);
}

// Same scheme as registerWheelLock, for panels built on PanelPyatnashkiScript: the caller supplies
// the concrete type and its name, and the board's members come from the shared class. The name is
// passed by hand, so it must be kept in step with T at the call.
template <class T>
void registerTileBoard(eng::TypeRegistry& r, const char* name) {
    using P = PanelPyatnashkiScript;
    r.component<T>(name)
        .template base<CanvasPanelBasic>()
        .field("chekIsCopmleteGO", &P::chekIsCopmleteGO)
        .field("boardContainerGO", &P::boardContainerGO)
        .field("cellPositions", &P::cellPositions)
        .field("cellSize", &P::cellSize)
        .op("buttonPressed", &P::buttonPressed)
        .op("chekIsCompleteMiniGame", &P::chekIsCompleteMiniGame);
}

// Registers the coin panel and its coins. The runtime lists `items` and `buttons` stay out because
// the panel fills them itself in build(), and scrambleTurns stays out too, so it has no name in
// the registry.
void registerCoins(eng::TypeRegistry& r) {
    using C = RotateMonetsScript_Panel;
    r.component<C>("RotateMonetsScript_Panel")
        .base<CanvasPanelBasic>()
        .field("chekIsCopmleteGO", &C::chekIsCopmleteGO)
        .field("coinsContainerGO", &C::coinsContainerGO)
        .field("coinSpacing", &C::coinSpacing)
        .field("coinSize", &C::coinSize)
        .op("rotateItems", &C::rotateItems);
    using I = RotateMonetScript_Item;
    // A coin is a plain component, not a panel, hence no base<>(). The two ...OnStart turns are
    // not ops: the panel calls them directly while it scrambles.
    r.component<I>("RotateMonetScript_Item")
        .field("speed", &I::speed)
        .field("frontGO", &I::frontGO)
        .field("backGO", &I::backGO)
        .op("rotateVertikal", &I::rotateVertikal)
        .op("rotateHorizontal", &I::rotateHorizontal);
}

// Three panel types plus the part component of the first one. The onDetalDown and addDetal ops
// come in numbered variants beside the unnumbered addDetal, and each is its own name in the
// registry.
void registerSimplePanels(eng::TypeRegistry& r) {
    using D = Panel3DetalsScript;
    r.component<D>("Panel3DetalsScript")
        .base<CanvasPanelBasic>()
        .field("chekIsCopmleteGO", &D::chekIsCopmleteGO)
        .field("text1", &D::text1)
        .field("detal1", &D::detal1)
        .field("detal2", &D::detal2)
        .field("detal3", &D::detal3)
        .op("onDetalDown1", &D::onDetalDown1)
        .op("onDetalDown2", &D::onDetalDown2)
        .op("onDetalDown3", &D::onDetalDown3)
        .op("addDetal1", &D::addDetal1)
        .op("addDetal2", &D::addDetal2)
        .op("addDetal3", &D::addDetal3)
        .op("addDetal", &D::addDetal)
        .op("chekIsCompleteMiniGame", &D::chekIsCompleteMiniGame);
    r.component<Panel3DetalsPart>("Panel3DetalsPart").field("part", &Panel3DetalsPart::part);
    // This panel and the next add no names of their own; what can be reached by name on them is
    // what CanvasPanelBasic registers.
    r.component<PanelKniga1>("PanelKniga1").base<CanvasPanelBasic>();
    r.component<PanelPodsMagic>("PanelPodsMagic").base<CanvasPanelBasic>();
}

// Registers the direction puzzle with the two component types that go with it. The panel names
// CanvasPanelBasic as its base, the other two name none.
void registerDirection(eng::TypeRegistry& r) {
    using D = DirectionPyatnashkiScript;
    r.component<D>("DirectionPyatnashkiScript")
        .base<CanvasPanelBasic>()
        .field("currGameInd", &D::currGameInd)
        .field("fieldStep", &D::fieldStep)
        .field("itemContainerGO", &D::itemContainerGO)
        .field("startKeyContGO", &D::startKeyContGO)
        .field("lockContGO", &D::lockContGO)
        .field("lockClozeGO", &D::lockClozeGO)
        .field("lockOpenGO", &D::lockOpenGO)
        .field("delayOnActiveItem", &D::delayOnActiveItem);
    // Registered by name alone: the type can be looked up, but it offers no field or op.
    r.component<DirectionPyatnashkiPressedField>("DirectionPyatnashkiPressedField");
    r.component<DirectionPyatnashkiItemScript>("DirectionPyatnashkiItemScript")
        .field("notActiveGO", &DirectionPyatnashkiItemScript::notActiveGO)
        .field("activeGO", &DirectionPyatnashkiItemScript::activeGO)
        .op("setActive", &DirectionPyatnashkiItemScript::setActive);
}

// Registers the line drawing puzzle with its point and line components. pointPressed is the one op
// of the three; the rest is data such as positions, line targets, width and colour.
void registerLines(eng::TypeRegistry& r) {
    using L = DrawLanesMiniGameScript;
    r.component<L>("DrawLanesMiniGameScript")
        .base<CanvasPanelBasic>()
        .field("pointsGO", &L::pointsGO)
        .field("pointPositions", &L::pointPositions)
        .field("startLineTargets", &L::startLineTargets)
        .field("endLineTargets", &L::endLineTargets)
        .field("lineContainerGO", &L::lineContainerGO)
        .field("pointContainerGO", &L::pointContainerGO)
        .field("basicLineWidth", &L::basicLineWidth)
        .field("completeLineColor", &L::completeLineColor)
        .field("showHintActionID", &L::showHintActionID)
        .field("hintIamgeGO", &L::hintIamgeGO)
        .op("pointPressed", &L::pointPressed);
    r.component<DrawLineMiniGamePoint>("DrawLineMiniGamePoint")
        .field("ind", &DrawLineMiniGamePoint::ind)
        .field("notActiveGO", &DrawLineMiniGamePoint::notActiveGO)
        .field("activeGO", &DrawLineMiniGamePoint::activeGO);
    r.component<DrawLineMiniGameLineScript>("DrawLineMiniGameLineScript")
        .field("lineInGo", &DrawLineMiniGameLineScript::lineInGo);
}

// Unlike the puzzle panels, this menu is registered without CanvasPanelBasic as base, so
// clozePanel and the other shared names are not available on it through this registration.
void registerEnergyMenu(eng::TypeRegistry& r) {
    using M = MenuGetEnergyScript;
    r.component<M>("MenuGetEnergyScript")
        .field("animator", &M::animator)
        .field("coinsCountText", &M::coinsCountText)
        .field("ImageUnlimitedGO", &M::ImageUnlimitedGO)
        .field("TextEnergyCountMiniGame", &M::TextEnergyCountMiniGame)
        .field("TextEnergyCountRewardAd", &M::TextEnergyCountRewardAd)
        .field("rewardAdButton", &M::rewardAdButton)
        .field("miniGameContainerGO", &M::miniGameContainerGO)
        .field("unblockMiniGamePrefab", &M::unblockMiniGamePrefab)
        .op("show", &M::show)
        .op("hide", &M::hide)
        .op("pressedOnMiniGame", &M::pressedOnMiniGame)
        .op("pressedOnRewaedAd", &M::pressedOnRewaedAd)
        .op("pressedBackBtn", &M::pressedBackBtn)
        .op("IncMiniGameInd", &M::IncMiniGameInd)
        .op("initTexts", &M::initTexts);
}

// Registers the sliding block game and the component on its blocks. `data` is the content path
// that myStart hands to UnblockMiniGameData::load, and currGameInd picks the level in that list.
void registerUnblock(eng::TypeRegistry& r) {
    using U = UnblockMiniGameScript;
    // currGameInd is a property, so a value set by name goes through the CurrGameInd setter
    // instead of straight into the member. The cast selects the overload that takes an int and
    // returns void; the bare name would be ambiguous among overloads.
    r.component<U>("UnblockMiniGameScript")
        .base<CanvasPanelBasic>()
        .field("fieldStep", &U::fieldStep)
        .field("itemContainerGO", &U::itemContainerGO)
        .field("cellsContainerGO", &U::cellsContainerGO)
        .field("lockContAnimator", &U::lockContAnimator)
        .field("data", &U::data)
        .property("currGameInd", static_cast<void (U::*)(int)>(&U::CurrGameInd))
        .op("setAsGetEnergyPanel1", &U::setAsGetEnergyPanel1);
    // The link back to the game, gameScript, is not registered: init() sets it together with
    // itemInd when a block is made.
    r.component<UnblockItemScript>("UnblockItemScript")
        .field("itemInd", &UnblockItemScript::itemInd);
}
}  // namespace

// Fills the registry with the types of this folder and the energy menu. A new puzzle type needs a
// helper above and a call here, or its name stays unknown to the registry.
void registerPuzzleTypes() {
    auto& r = eng::TypeRegistry::instance();
    // CanvasPanelBasic goes in ahead of the types that name it as their base.
    registerBase(r);
    registerWheelLock<PanelZamokCherepaScript>(r, "PanelZamokCherepaScript");
    registerWheelLock<PanelZamokCifriScript>(r, "PanelZamokCifriScript");
    registerWheelLock<PanelZamokKartiniScript>(r, "PanelZamokKartiniScript");
    registerUnblock(r);
    registerCoins(r);
    registerSimplePanels(r);
    registerDirection(r);
    registerLines(r);
    registerEnergyMenu(r);
    // Nine numbered panels and PanelPtatnashki3x3Script share one set of members, but each keeps
    // its own type and its own name.
    registerTileBoard<PanelGetHealthScript_1>(r, "PanelGetHealthScript_1");
    registerTileBoard<PanelGetHealthScript_2>(r, "PanelGetHealthScript_2");
    registerTileBoard<PanelGetHealthScript_3>(r, "PanelGetHealthScript_3");
    registerTileBoard<PanelGetHealthScript_4>(r, "PanelGetHealthScript_4");
    registerTileBoard<PanelGetHealthScript_5>(r, "PanelGetHealthScript_5");
    registerTileBoard<PanelGetHealthScript_6>(r, "PanelGetHealthScript_6");
    registerTileBoard<PanelGetHealthScript_7>(r, "PanelGetHealthScript_7");
    registerTileBoard<PanelGetHealthScript_8>(r, "PanelGetHealthScript_8");
    registerTileBoard<PanelGetHealthScript_9>(r, "PanelGetHealthScript_9");
    registerTileBoard<PanelPtatnashki3x3Script>(r, "PanelPtatnashki3x3Script");
}

}  // namespace gh
