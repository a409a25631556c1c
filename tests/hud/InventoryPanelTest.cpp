/*
 * Follows items from the inventory's data to their pictures, and the controls as panels open and
 * close over the play screen. Items enter through InventoryManager or through stored preferences,
 * and the tests read the cells, the two hand slots and the pictures in flight that result. The
 * panel tests check that the HUD animator, isInGameControl and the location's control mode agree
 * about who has the controls. The fixture starts recording the panel and hand events once play has
 * begun, so the log holds what the test itself causes. A frame is run where pictures have to be
 * created or destroyed before they are read.
 */
#include "HudFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/inventory/ItenAnimOnTakeScript.h"
#include "game/ui/AmountLabel.h"
#include "game/ui/ItemPicture.h"

using gh::MyEventsNames;
using Control = gh::LocationManager::ControlTypeLoc;

namespace {

class Panel : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        startPlay();
        giveControl();
        // Listening begins after giveControl(), so events raised during start-up are not in the
        // log.
        events.listen(MyEventsNames::CELL_PANEL_OPENED);
        events.listen(MyEventsNames::CELL_PANEL_CLOZED);
        events.listen(MyEventsNames::ITEM_TAKEN_TO_HAND);
    }
    gh::cellScript& cell(int i) const { return *panel->cell(i); }
    // The item picture shown in a cell, or null.
    eng::GameObject* pictureIn(int i) const {
        eng::Transform& cont = cell(i).itemContGo->transform();
        // A destroyed picture can still hang on the container for a while, so children that are on
        // their way out are passed over.
        for (eng::Transform* c : cont.children())
            if (!c->gameObject().isDestroying()) return &c->gameObject();
        return nullptr;
    }
    // The item in the hand is drawn twice, in the HUD and in the frame around puzzle panels; tests
    // that change the hand compare both.
    gh::InvInHandScript& hudHand() const { return *ui->hudHandSlot(); }
    gh::InvInHandScript& frameHand() const { return *ui->panelFrame()->inHandGO; }
    std::vector<gh::ItenAnimOnTakeScript*> flights() const {
        return ui->itemAnimContainerGO->getComponentsInChildren<gh::ItenAnimOnTakeScript>();
    }
    hud::EventLog events;
};

TEST_F(Panel, CountLabelsHideBelowTwoAndCapAt99Plus) {
    // The pairs sit on both sides of each limit: 1 is hidden and 2 is shown, 99 is written out and
    // 100 becomes "99+".
    const std::pair<int, const char*> cases[] = {{0, "-"},   {1, "-"},     {2, "2"},
                                                 {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& [amount, shown] : cases) {
        panel->setCellAmount(3, amount);
        EXPECT_EQ(label(cell(3).amountTextGO), shown) << amount;
        // The slot needs an item before its amount, since an empty slot hides its label.
        hudHand().setItemImage(5);
        hudHand().setAmount(amount);
        EXPECT_EQ(label(hudHand().amountTextGO), shown) << amount;
    }
    EXPECT_EQ(gh::AmountLabel::text(100), "99+");
}

TEST_F(Panel, TheInventoryButtonOpensThePanelAndItsCloseButtonClosesIt) {
    button("GameControl/InventoryButton")->press();
    frames(1);
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(intPar(panel->animator), 1);
    EXPECT_FALSE(ui->isInGameControl);
    EXPECT_EQ(intPar(control->animator), 2);
    EXPECT_EQ(location->currControlMode, Control::disable);
    EXPECT_EQ(events.heard, std::vector<std::string>{MyEventsNames::CELL_PANEL_OPENED});
    // With the HUD down its own inventory button cannot be pressed a second time.
    EXPECT_FALSE(button("GameControl/InventoryButton")->isInteractable()) << "the HUD is down";

    // No frame follows this press: the panel, the HUD and the control mode change within the call.
    button("CellPanel/Frame/ClozeBtn")->press();
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(intPar(panel->animator), 2);
    EXPECT_TRUE(ui->isInGameControl);
    EXPECT_EQ(intPar(control->animator), 1);
    EXPECT_EQ(location->currControlMode, Control::hero);
    EXPECT_EQ(events.count(MyEventsNames::CELL_PANEL_CLOZED), 1u);
}

TEST_F(Panel, OpeningAndClosingTheInventoryOverAPuzzlePanelLeavesTheHudDownUntilThePuzzleCloses) {
    // Any canvas panel template would serve as the puzzle; what matters is that it takes the
    // controls before the inventory opens.
    eng::GameObject* puzzle = ui->createCanvasPanel(eng::TemplateRef{"UI/PanelHeroWakeUpOnStart"});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(intPar(ui->panelFrame()->animator), 1);
    EXPECT_FALSE(ui->isInGameControl);
    frames(1);
    // The HUD is down during a puzzle, so the inventory is opened by the button on the puzzle's
    // frame.
    button("CanvasPanelFrame/FrameInventoryButton")->press();
    EXPECT_TRUE(panel->isShown());
    // Closing the inventory raises its event as usual, but the puzzle below still holds the
    // controls, so they stay disabled.
    ui->hideCellPanelPressed();
    EXPECT_FALSE(ui->isInGameControl);
    EXPECT_EQ(location->currControlMode, Control::disable);
    EXPECT_EQ(events.heard, (std::vector<std::string>{MyEventsNames::CELL_PANEL_OPENED,
                                                      MyEventsNames::CELL_PANEL_CLOZED}));

    // The last open panel is gone now, and this is the step that gives the controls back.
    ui->onHideCanvasPanel();
    EXPECT_TRUE(ui->isInGameControl);
    EXPECT_EQ(location->currControlMode, Control::hero);
    EXPECT_EQ(intPar(ui->panelFrame()->animator), 2);
    // The reference turns null when the object is destroyed, whereas the plain pointer would
    // dangle.
    eng::Ref<eng::GameObject> kept(puzzle);
    // 24 frames leave the panel alive; the 12 after them bring the total to 0.6 seconds, past its
    // half second.
    seconds(0.4);
    EXPECT_TRUE(kept.get()) << "the closing panel lives half a second";
    seconds(0.2);
    EXPECT_FALSE(kept.get());
}

TEST_F(Panel, AHeroDeathDestroysAnOpenPuzzleAtOnceAndHidesEverything) {
    eng::Ref<eng::GameObject> puzzle =
        ui->createCanvasPanel(eng::TemplateRef{"UI/PanelHeroWakeUpOnStart"});
    // The inventory is opened over the puzzle and the control form is changed, so that the death
    // has three things to undo.
    ui->showCellPanel();
    location->setGameControlType(gh::LocationManager::GameControlType::maska);
    ui->onKillHero();
    frames(1);
    // One frame is enough here, without the half second of an ordinary close.
    EXPECT_FALSE(puzzle.get());
    EXPECT_FALSE(ui->isInCanvasPanel);
    EXPECT_EQ(intPar(ui->panelFrame()->animator), 2);
    // The inventory and the HUD go to 3, not to the 2 of a normal close; the puzzle's frame does
    // use 2.
    EXPECT_EQ(intPar(panel->animator), 3);
    EXPECT_EQ(intPar(control->animator), 3);
    EXPECT_EQ(location->currGameControlType, gh::LocationManager::GameControlType::basic);
}

TEST_F(Panel, APuzzleThatCannotBeMadeGivesTheControlsBack) {
    eng::log::Capture log;
    EXPECT_EQ(ui->createCanvasPanel(eng::TemplateRef{"UI/NoSuchPanel"}), nullptr);
    // Opening a puzzle takes the controls away, so a failed one has to leave neither the puzzle
    // flag nor disabled controls behind.
    EXPECT_FALSE(ui->isInCanvasPanel);
    EXPECT_TRUE(ui->isInGameControl);
    EXPECT_EQ(location->currControlMode, Control::hero);
}

TEST_F(Panel, ATakenItemFillsTheFirstFreeCellAndStacksThere) {
    inventory().addItemToInventory(7, 0.1f);
    frames(1);
    ASSERT_NE(pictureIn(0), nullptr);
    EXPECT_EQ(pictureIn(0)->name, "itemIncell7");
    // The tests read three cell states: 1 for the item in the hand, 2 for a filled cell and 3 for
    // an empty one.
    EXPECT_EQ(cell(0).shownState(), 2);
    EXPECT_TRUE(active(cell(0).notActiveState));
    EXPECT_FALSE(active(cell(0).emptyActiveState));
    EXPECT_EQ(label(cell(0).amountTextGO), "-");
    // The cell is stored as soon as the item is taken. The key is made of the space, the scene and
    // the cell number.
    EXPECT_EQ(eng::Prefs::instance().getInt("space0scene2cellState0", 0), 7);

    inventory().addItemToInventory(7, 0.1f);
    frames(1);
    EXPECT_EQ(label(cell(0).amountTextGO), "2");
    // The second 7 raises the count of cell 0 to 2 and does not use up the next free cell.
    EXPECT_EQ(pictureIn(1), nullptr);
    EXPECT_EQ(cell(0).itemContGo->transform().childCount(), 1u) << "one picture per item";
}

TEST_F(Panel, PressingACellPutsItsItemInBothHandSlotsAndPressingAgainEmptiesThem) {
    // Gives cell 0 two of item 7 and cell 1 a single item 9, hence the label "2" for the first and
    // none for the second.
    inventory().addItemToInventory(7, 0);
    inventory().addItemToInventory(7, 0);
    inventory().addItemToInventory(9, 0);
    frames(1);
    // The cells are tapped at their place on the screen, so the panel has to be open first.
    button("GameControl/InventoryButton")->press();
    frames(2);
    tap(centreOf(&cell(0).gameObject()));
    EXPECT_EQ(inventory().InHandItemInd(), 7);
    EXPECT_EQ(events.count(MyEventsNames::ITEM_TAKEN_TO_HAND), 1u);
    EXPECT_EQ(cell(0).shownState(), 1);
    EXPECT_TRUE(active(cell(0).handIndicatorGo));
    // Both slots must follow the same press, though only one of them belongs to the HUD.
    for (gh::InvInHandScript* slot : {&hudHand(), &frameHand()}) {
        EXPECT_EQ(slot->shownItem(), 7);
        EXPECT_TRUE(slot->inHandContainer->activeSelf());
        ASSERT_TRUE(slot->currItemInHandGO.get());
        EXPECT_EQ(slot->currItemInHandGO->name, "item7");
        EXPECT_EQ(label(slot->amountTextGO), "2");
    }

    // Another cell moves the hand over.
    tap(centreOf(&cell(1).gameObject()));
    EXPECT_EQ(inventory().InHandItemInd(), 9);
    EXPECT_EQ(cell(0).shownState(), 2);
    EXPECT_EQ(label(hudHand().amountTextGO), "-");
    EXPECT_EQ(hudHand().currItemInHandGO->name, "item9");

    // The selected cell again: back in the inventory, no event, the slot hidden at once.
    tap(centreOf(&cell(1).gameObject()));
    // An index of 0 means that the hand is empty.
    EXPECT_EQ(inventory().InHandItemInd(), 0);
    // Still the two events of the earlier selections, 7 and then 9.
    EXPECT_EQ(events.count(MyEventsNames::ITEM_TAKEN_TO_HAND), 2u);
    EXPECT_EQ(cell(1).shownState(), 2);
    for (gh::InvInHandScript* slot : {&hudHand(), &frameHand()}) {
        EXPECT_EQ(slot->shownItem(), 0);
        EXPECT_FALSE(slot->inHandContainer->activeSelf());
        EXPECT_FALSE(slot->amountTextGO->activeSelf());
    }
}

TEST_F(Panel, UsingUpTheItemInTheHandEmptiesItsCellAndTheHand) {
    inventory().addItemToInventory(7, 0);
    inventory().addItemToInventory(7, 0);
    inventory().addItemToInventory(9, 0);
    // Selects cell 0 directly, which takes item 7 into the hand without opening the panel.
    inventory().itemPrecced(0);
    frames(1);
    // Goes from two to one: the item stays in the hand and just the count disappears. The next
    // removal reaches zero and clears the cell and the hand.
    inventory().removeItemFromInventory(7);
    EXPECT_EQ(label(hudHand().amountTextGO), "-") << "one left";
    inventory().removeItemFromInventory(7);
    frames(1);
    EXPECT_EQ(pictureIn(0), nullptr);
    EXPECT_EQ(cell(0).shownState(), 3);
    EXPECT_TRUE(active(cell(0).emptyActiveState));
    EXPECT_EQ(hudHand().shownItem(), 0);

    // Using up an item that is not in the hand leaves the hand alone.
    inventory().itemPrecced(1);
    // Item 5 goes into cell 0, which was freed above, and leaves it again while item 9 from cell 1
    // is held.
    inventory().addItemToInventory(5, 0);
    inventory().removeItemFromInventory(5);
    frames(1);
    EXPECT_EQ(hudHand().shownItem(), 9);
    EXPECT_EQ(cell(1).shownState(), 1);
}

TEST_F(Panel, TwoItemsTakenInQuickSuccessionFlyIndependentlyAndAreGoneAfterTheirFlight) {
    // The counter is static and keeps growing from test to test, so the flight numbers are taken
    // relative to its present value.
    const int before = gh::ItenAnimOnTakeScript::animInd;
    inventory().addItemToInventory(7, 0.1f);
    frames(3);
    inventory().addItemToInventory(8, 0.1f);
    frames(8);
    auto f = flights();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(gh::ItenAnimOnTakeScript::animInd, before + 2);
    // The number ends each tween's name. If before is 0, the flights run "itemgo11" and
    // "itemgo12", and neither can replace the other's tween.
    const std::string a = std::to_string(before + 1), b = std::to_string(before + 2);
    for (const std::string& n : {a, b}) {
        EXPECT_TRUE(eng::Tweens::isRunning("itemgo1" + n)) << n;
        EXPECT_TRUE(eng::Tweens::isRunning("itemgoScale1" + n)) << n;
    }
    // Held as a reference because the flight destroys its object at the end, and the test has to
    // see that happen.
    eng::Ref<eng::GameObject> first(&f[0]->gameObject());
    const eng::Vec3 panelCentre = panel->transform().position();
    const eng::Vec3 end = panel->targetForTakeItenAnimGO->transform().position();
    // The first flight is now 3 + 8 + 63 = 74 frames old, about 1.2 seconds, and has started its
    // second leg.
    seconds(1.05);
    EXPECT_TRUE(eng::Tweens::isRunning("itemgo2" + a));
    EXPECT_GT(first->transform().localScale().x, 1.0f) << "grown on the first leg";
    // At 131 frames, about 2.2 seconds, it has arrived at the target and shrunk back to its normal
    // size, but still exists.
    seconds(0.95);
    ASSERT_TRUE(first.get());
    EXPECT_NEAR(first->transform().position().x, end.x, 0.5);
    EXPECT_NEAR(first->transform().position().y, end.y, 0.5);
    EXPECT_NEAR(first->transform().localScale().x, 1.0f, 1e-3);
    // Makes sure that the target is a place of its own, so arriving there is not the same as
    // reaching the panel's centre.
    EXPECT_NE(panelCentre, end);
    seconds(0.6);
    EXPECT_FALSE(first.get());
    // The second flight started three frames later and needs this little extra time to go as well.
    seconds(0.1);
    EXPECT_TRUE(flights().empty());
}

TEST_F(Panel, ASavedInventoryIsDrawnWhenThePlaySceneStarts) {
    // A second play scene over the same store.
    eng::Prefs::instance().setInt("space0scene2cellState4", 12);
    // Cell 4 gets three of item 12. The values are written before initStates() reads them, and
    // initCellPanelOnStart() then draws what was read.
    eng::Prefs::instance().setInt("space0scene2itemAmount4", 3);
    inventory().initStates();
    inventory().initCellPanelOnStart();
    frames(1);
    ASSERT_NE(pictureIn(4), nullptr);
    EXPECT_EQ(pictureIn(4)->name, "itemIncell12");
    EXPECT_EQ(label(cell(4).amountTextGO), "3");
    EXPECT_EQ(cell(4).shownState(), 2);
    // A cell with no stored value is drawn as empty.
    EXPECT_EQ(cell(0).shownState(), 3);
}

// Every item of both spaces has a template that loads; a picture not generated (yet) leaves
// the item invisible rather than breaking it.
TEST_F(Panel, EveryItemOfBothSpacesHasATemplateShowingItsPicture) {
    eng::log::Capture log;
    for (int space : {0, 1}) {
        // The space is static and decides which set of items an id belongs to, so it is put back
        // to 0 after the loop.
        gh::GameSettings::currGameSpace = space;
        const int count = space == 0 ? 36 : 4;
        for (int id = 1; id <= count; ++id) {
            eng::GameObject* go = gh::ItemPicture::instantiateFor(id, &uiRoot->transform());
            ASSERT_NE(go, nullptr) << gh::ItemPicture::templatePath(id);
            auto* image = go->getComponent<eng::Image>();
            // Whether the picture exists decides what is expected, so the test holds before and
            // after pictures are added.
            const bool generated =
                eng::Resources::exists<eng::Sprite>(go->getComponent<gh::ItemPicture>()->picture);
            EXPECT_EQ(image->enabled(), generated) << go->name;
            if (generated) {
                EXPECT_NE(image->texture(), nullptr) << go->name;
            }
            eng::destroy(go);
        }
    }
    gh::GameSettings::currGameSpace = 0;
    // A picture that is not there must not be logged as an error either.
    EXPECT_EQ(log.count("error"), 0u);

    // Uses a picture path that does not exist, so the hidden case is tested even when every item
    // has its picture.
    auto objs = build(R"([{"name": "missing", "components": [{"type": "RectTransform"},
        {"type": "Image"},
        {"type": "ItemPicture", "picture": "InventoryItems/pictures/none/item99"}]}])");
    EXPECT_FALSE(objs.at(0)->getComponent<eng::Image>()->enabled());
}

}  // namespace
