/*
 * Moves elements between shelves, hands, a bin and a dispenser, and checks who holds them, both in
 * the view models and in the saved models. SetUp builds the bench, and many cases start with a
 * click that fills the right hand. Moves finish inside the click by default. After StepHands they
 * queue in Moves, and the test itself plays Contact, when the element changes holder, and then
 * Done, when the hand is ready for the next click. The pouring fixture at the end fills the same
 * queue from its own handlers.
 */
#include "LabTest.h"
#include "model/scene/PlaceholderModels.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::StartsWith;

class PlaceholderTest : public Testing::LabTest {
protected:
    void SetUp() override {
        // Bottle is the only element tagged Glass, so Rack takes it while Hook, which wants Cloth,
        // refuses it. Box has no element in the markup; it makes one from the item Tip and names
        // it FirstTip.
        StartLab(R"(
            <Placeholder Id="Shelf"><CurrentElement Id="Bottle" Tags="Glass"/></Placeholder>
            <Placeholder Id="Rack" AcceptsTags="Glass"/>
            <Placeholder Id="Hook" AcceptsTags="Cloth"/>
            <Placeholder Id="Box" ItemId="Tip" NewId="FirstTip"/>
            <Placeholder Id="Bin" PlaceholderBehaviour="Trash"/>
            <Placeholder Id="Dispenser" PlaceholderBehaviour="Replace" ReplacementItemId="Tip"/>)",
                 R"(<Items><Element Id="Tip" GameObjectId="TipMesh"/></Items>)");
    }

    // Reads the model, whereas HeldBy reads the view model, so a test can tell that both were
    // updated. Hands are placeholders too, so their ids work here. The result is null when nothing
    // is saved there.
    Ptr<Model::ElementModel> SavedIn(const std::string& id) const {
        return Find<Placeholder>(id).GetModel<Model::PlaceholderModel>().CurrentElement;
    }

    /// Takes the bottle from the shelf and sends the hand with it to the placeholder, which it has not reached yet.
    void BringTheBottleTo(const std::string& id) {
        Click("Bottle");
        // The pick-up has to finish before the handlers are attached. It then leaves no entry in
        // Moves, and the drop requested by the next click is entry 0.
        StepHands();
        Click(id);
        ASSERT_EQ(Moves.size(), 1u);
    }
};

TEST_F(PlaceholderTest, TheBottleChangesHandsAtContactAndClicksWaitForTheEnd) {
    StepHands();
    auto& shelf = Find<Placeholder>("Shelf");
    Listen(shelf.PreviewItemPickup, "Preview");
    Listen(shelf.BeginItemPickup, "Begin");
    Listen(shelf.ItemPickup, "Pickup");
    // With an empty hand there is nothing to put on the rack, so it takes no clicks yet.
    EXPECT_FALSE(Find<Placeholder>("Rack").IsClickEnabled());

    Click("Bottle");
    // The click raises only the preview. The bottle stays on the shelf until Contact, which moves
    // it in the view models and the models and raises the other two events.
    EXPECT_THAT(Heard, ElementsAre("Preview"));
    EXPECT_EQ(HeldBy("Shelf"), "Bottle");
    Moves.at(0).Contact();
    EXPECT_THAT(Heard, ElementsAre("Preview", "Begin", "Pickup"));
    EXPECT_EQ(SavedIn("RightHand")->GetId(), "Bottle");
    EXPECT_FALSE(SavedIn("Shelf"));
    EXPECT_TRUE(Find<Element>("Bottle").IsHolding());
    EXPECT_TRUE(Find<Placeholder>("Rack").IsHologramVisible());
    EXPECT_FALSE(Find<Placeholder>("Hook").IsClickEnabled());
    EXPECT_FALSE(Find<Placeholder>("Bin").IsHologramVisible());

    // The pick-up has had its Contact but not its Done, so this click is ignored and Moves keeps
    // its one entry. After Done the same click goes through and adds entry 1.
    Click("Rack");
    EXPECT_EQ(Moves.size(), 1u);
    Moves.at(0).Done();
    Listen(Find<Placeholder>("Rack").ItemDropped, "Dropped");
    Click("Rack");
    Moves.at(1).Contact();
    EXPECT_EQ(HeldBy("Rack"), "Bottle");
    EXPECT_EQ(Heard.back(), "Dropped");
    EXPECT_FALSE(Find<Element>("Bottle").IsHolding());
    EXPECT_TRUE(shelf.IsActive() && !shelf.IsHologramVisible());
}

// A preview handler that sets Handled stops the move before it starts. Box keeps its tip, so the
// hand stays empty; the shelf has no such handler, so the bottle is picked up but then stays in
// the hand when the rack refuses it.
TEST_F(PlaceholderTest, APreviewHandlerRefusesTheMove) {
    const auto refuse = [](Placeholder&, Triggers::ElementClickEventArgs& args) { args.Handled = true; };
    Find<Placeholder>("Box").PreviewItemPickup += refuse;
    Find<Placeholder>("Rack").PreviewItemDrop += refuse;
    Click("FirstTip");
    EXPECT_EQ(HeldBy("RightHand"), "");
    Click("Bottle");
    Click("Rack");
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");
}

TEST_F(PlaceholderTest, ARefusedElementStaysWhereItWas) {
    auto& hook = Find<Placeholder>("Hook");
    auto& bottle = Find<Element>("Bottle");
    const auto refusal =
        HasSubstr("Trying to set Element with Tags 'Glass' which is not accepted on Placeholder with Id 'Hook'");
    // Both roads into a placeholder check the tags before they change anything. That is why the
    // hook is still empty afterwards and the shelf still has the bottle in its model.
    EXPECT_THAT(FailureOf([&] { Placeholder::TransferElement(Find<Placeholder>("Shelf"), hook, bottle); }), refusal);
    EXPECT_THAT(FailureOf([&] { hook.SetCurrentElement(bottle); }), refusal);
    EXPECT_FALSE(hook.HasElement() || hook.GetCurrentElement());
    EXPECT_EQ(SavedIn("Shelf")->GetId(), "Bottle");

    // An element has one holder at a time: setting it on the rack also takes it off the shelf,
    // with no separate detach.
    Find<Placeholder>("Rack").SetCurrentElement(bottle);
    EXPECT_EQ(HeldBy("Shelf"), "");
}

/// A tray that is there only while its drawer is open.
class DrawerTest : public PlaceholderTest {
protected:
    // Takes the place of the inherited bench. Shelf and Bottle keep their ids because
    // BringTheBottleTo relies on them. The tray belongs to the state Open, so going to Shut takes
    // it away.
    void SetUp() override {
        StartLab(R"(<Placeholder Id="Shelf"><CurrentElement Id="Bottle"/></Placeholder>
            <Element Id="Drawer"><StateGroups><StateGroup Id="Lid"><States>
                <State Id="Open" IsDefault="true"><Elements><Placeholder Id="Tray"/></Elements></State>
                <State Id="Shut"/></States></StateGroup></StateGroups></Element>)");
    }
};

TEST_F(DrawerTest, ABottleThatArrivesAfterTheDrawerShutIsPutAwayInItsTrayUntilItOpens) {
    BringTheBottleTo("Tray");
    auto& drawer = Find<Element>("Drawer");
    drawer.GotoState("Shut");
    // The tray was there when the drop was requested and is gone at contact. The bottle still
    // leaves the hand for the tray, and shares the tray's inactive state until the drawer opens.
    Moves.at(0).Contact();
    Moves.at(0).Done();
    auto& bottle = Find<Element>("Bottle");
    EXPECT_EQ(HeldBy("Tray"), "Bottle");
    EXPECT_EQ(HeldBy("RightHand"), "");
    EXPECT_FALSE(bottle.IsActive() || bottle.IsShown()) << "shut away with its tray";

    drawer.GotoState("Open");
    EXPECT_EQ(HeldBy("Tray"), "Bottle");
    EXPECT_TRUE(bottle.IsActive() && bottle.IsShown());
    Click("Bottle");
    Moves.at(1).Contact();
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");
}

TEST_F(PlaceholderTest, WhatAScriptPutsIntoAPlaceWhileTheHandBringsSomethingThereGoesIntoTheHand) {
    BringTheBottleTo("Shelf");
    auto& tip = Find<Element>("FirstTip");
    // The hand is on its way back to the shelf, which is empty, when the script fills it with the
    // tip. At contact the two elements change places instead of one of them being lost, and the
    // models follow.
    Find<Placeholder>("Shelf").SetCurrentElement(tip);
    Moves.at(0).Contact();
    Moves.at(0).Done();
    EXPECT_EQ(HeldBy("Shelf"), "Bottle");
    EXPECT_EQ(HeldBy("RightHand"), "FirstTip");
    EXPECT_TRUE(tip.IsActive() && tip.IsHolding());
    EXPECT_EQ(SavedIn("RightHand")->GetId(), "FirstTip");
    EXPECT_EQ(SavedIn("Shelf")->GetId(), "Bottle");
    EXPECT_THAT(GetPlayer().GetHoldingElements()->ToVector(), ElementsAre(&tip));

    Click("Rack");
    EXPECT_EQ(HeldBy("RightHand"), "FirstTip") << "the rack takes only glass";
    // Setting the tip on the shelf emptied Box, and Box has no tag rule, so it can take the tip
    // back. The refused click on the rack queued nothing, which makes this drop entry 1.
    Click("Box");
    Moves.at(1).Contact();
    EXPECT_EQ(HeldBy("Box"), "FirstTip");
    EXPECT_EQ(HeldBy("RightHand"), "");
}

TEST_F(PlaceholderTest, AResumedGameHasItsItemInTheHandAndMakesNoSecondOne) {
    EXPECT_EQ(Find<Element>("FirstTip").GetSourceId(), "TipMesh");
    Click("FirstTip");
    Resume();
    // Box could make another element from its ItemId, but its tip is already in the right hand, so
    // it has to stay empty after the resume.
    EXPECT_EQ(HeldBy("Box"), "");
    EXPECT_EQ(HeldBy("RightHand"), "FirstTip");
    EXPECT_TRUE(Find<Element>("FirstTip").IsHolding());
    EXPECT_EQ(GetPlayer().GetFreeHand()->GetId(), "LeftHand");
    EXPECT_TRUE(Find<Placeholder>("Box").IsHologramVisible());
}

TEST_F(PlaceholderTest, TheBinTakesOnlyWhatMayBeThrownAway) {
    Listen(Find<Placeholder>("Bin").ItemTrashed, "Trashed");
    // While trashing is not allowed, the bin answers the click with a Cancel playback and the
    // bottle stays in the hand. Once it is allowed, the same click destroys the bottle.
    Find<Element>("Bottle").SetAllowTrashing(false);
    Click("Bottle");
    Click("Bin");
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");
    EXPECT_THAT(Playback, Contains(HasSubstr("Cancel")));

    Find<Element>("Bottle").SetAllowTrashing(true);
    Click("Bin");
    EXPECT_THAT(Heard, ElementsAre("Trashed"));
    EXPECT_FALSE(FindOrNull("Bottle"));
    EXPECT_FALSE(GetPlayer().IsHandsAnimating());
}

TEST_F(PlaceholderTest, ReplacingHandsOutAFreshItemWhicheverMoveArrivesFirst) {
    Click("Bottle");
    Click("Dispenser");
    // The fresh element has a generated id that starts with Tip, so it is kept here to check later
    // that this very element is gone.
    const std::string first = HeldBy("RightHand");
    EXPECT_THAT(first, StartsWith("Tip"));
    EXPECT_FALSE(FindOrNull("Bottle"));

    StepHands();
    Click("Dispenser");
    Step();
    // Two moves are queued by now, and the contact of the later one is played first. The outcome
    // must not depend on that order: the old tip is gone, a new one is in the hand and the
    // dispenser holds nothing.
    Moves.at(1).Contact();
    Moves.at(0).Contact();
    EXPECT_THAT(HeldBy("RightHand"), StartsWith("Tip"));
    EXPECT_FALSE(FindOrNull(first));
    EXPECT_EQ(HeldBy("Dispenser"), "");
}

TEST_F(PlaceholderTest, TakesADraggedElementThatItAccepts) {
    Find<Element>("Bottle").SetIsOnDragging(true);
    EXPECT_TRUE(Find<Placeholder>("Rack").IsHologramVisible());
    // The refusals are checked before the rack, because the rack takes the bottle and ends the
    // drag. Hook wants another tag and Box is already full; Bin and Dispenser have behaviours
    // other than plain holding.
    for (const char* id : {"Hook", "Box", "Bin", "Dispenser"}) {
        EXPECT_FALSE(Find<Placeholder>(id).OnDropDraggingElement()) << id;
    }
    EXPECT_TRUE(Find<Placeholder>("Rack").OnDropDraggingElement());
    EXPECT_EQ(HeldBy("Rack"), "Bottle");
}

TEST_F(PlaceholderTest, AnUnknownHandIsTheFirstFreeOne) {
    // The first call fills the right hand and the second the left, so the third finds no free hand
    // and throws. Bin merely serves as a third element.
    GetPlayer().PickupElement(HandType::Unknown, Find<Element>("Bottle"));
    GetPlayer().PickupElement(HandType::Unknown, Find<Element>("FirstTip"));
    EXPECT_EQ(HeldBy("LeftHand"), "FirstTip");
    EXPECT_THAT(FailureOf([&] { GetPlayer().PickupElement(HandType::Unknown, Find<Element>("Bin")); }),
                HasSubstr("Cannot set holding element on target Unknown as it is already holding another element."));
}

TEST_F(PlaceholderTest, HiddenHandsMoveNothing) {
    GetPlayer().ResetPlayerHandAnimation(false);
    Click("Bottle");
    EXPECT_EQ(HeldBy("Shelf"), "Bottle");
    GetPlayer().ResetPlayerHandAnimation(true);
    Listen(GetPlayer().IsHandAnimatingChanged, "Changed");
    Click("Bottle");
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");
    // One click raises the event twice, when the hands become busy and when they are idle again,
    // since the move finishes at once.
    EXPECT_EQ(Heard.size(), 2u);
}

TEST_F(PlaceholderTest, HandlingItemsLeavesNothingBehind) {
    const auto work = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            Click("Dispenser");
            Click("Shelf");
            // Each round brings a tip with a new id, so the click asks the shelf what it holds.
            // Picking that tip up again gives the dispenser something to replace in the next
            // round.
            Click(HeldBy("Shelf"));
            Step();
        }
        Step(2);
        return GetLiveObjectCount();
    };
    Click("Bottle");
    // The first ten rounds set the baseline, so objects that are made once and kept are already
    // counted. Forty more rounds must not change the count, and 10 + 40 gives the 50 clicks below.
    const auto settled = work(10);
    EXPECT_EQ(work(40), settled);
    EXPECT_EQ(Find<Placeholder>("Dispenser").GetClickCount(), 50);
}

class PouringHandTest : public Testing::LabTest {
protected:
    void SetUp() override {
        StartLab(R"(<Container Id="Jug"/><Container Id="Cup"/>)");
        // The jug is put into the hand directly, so the queue holds only what a test requests.
        Find<Hand>("RightHand").SetCurrentElement(Find<Element>("Jug"));
        GetPlayer().OnPrepareToPourContent +=
            {Testing::Owner(),
             [this](HandType, Ptr<Container>, Callback ready, Callback done) { Moves.push_back({ready, done}); }};
        // Turning the hand back has no contact, so only Done may be called on its entry.
        GetPlayer().OnReverseHand +=
            {Testing::Owner(), [this](HandType, Callback done) { Moves.push_back({nullptr, done}); }};
    }
};

TEST_F(PouringHandTest, IsBusyAfterPouringOnlyUntilItIsBack) {
    for (const bool isBackAtOnce : {false, true}) {
        Moves.clear();
        GetPlayer().PrepareToPourContent(Find<Container>("Jug"), Find<Container>("Cup"), nullptr, nullptr);
        EXPECT_TRUE(GetPlayer().IsHandsAnimating());
        Moves.at(0).Contact();
        EXPECT_FALSE(GetPlayer().IsHandsAnimating());

        GetPlayer().ReverseHand(HandType::Primary);
        // Entry 0 is the pouring move and entry 1 the way back. If entry 0 ends first, the hands
        // stay busy until entry 1 ends. If entry 1 ends first, they are idle at once, and the late
        // Done of entry 0 must not change that.
        Moves.at(isBackAtOnce ? 1 : 0).Done();
        EXPECT_EQ(GetPlayer().IsHandsAnimating(), !isBackAtOnce);
        Moves.at(isBackAtOnce ? 0 : 1).Done();
        EXPECT_FALSE(GetPlayer().IsHandsAnimating());
    }
}

TEST_F(PouringHandTest, ReachesForASourceOnTheBench) {
    GetPlayer().OnPourContent +=
        {Testing::Owner(), [this](HandType hand, Ptr<Container> other, HandType otherHand, Callback, Callback) {
             Heard.push_back(Format("{0} {1} {2}", hand, other->GetId(), otherHand));
         }};
    // The cup is the source but stands on the bench, so the hand with the target jug does the
    // move. The handler therefore gets Primary, the cup as the other container, and Unknown for
    // the hand holding it.
    GetPlayer().PourContent(Find<Container>("Cup"), Find<Container>("Jug"), nullptr);
    EXPECT_THAT(Heard, ElementsAre("Primary Cup Unknown"));
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
