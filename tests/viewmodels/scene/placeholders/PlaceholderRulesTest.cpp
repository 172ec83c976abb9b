/*
 * Checks the rules of placeholders one at a time, with moves that finish at once: how an element
 * is made from an ItemId, what may be given up or taken, and which events a drop raises. Click
 * goes through the checks that decide whether a placeholder can be clicked, while RaiseClickEvent
 * goes straight to the placeholder and shows what it decides by itself. Two tests call StartLab
 * again and so replace the scene from SetUp.
 */
#include "core/scopes/HierarchicalDictionary.h"
#include "model/scene/PlaceholderModels.h"
#include "viewmodels/scene/elements/LabTest.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;

/// The rules of the placeholders that do not need a bench full of them.
class PlaceholderRulesTest : public Testing::LabTest {
protected:
    void SetUp() override {
        StartLab(R"(
            <Placeholder Id="Shelf"><CurrentElement Id="Bottle" Tags="Glass"/></Placeholder>
            <Placeholder Id="Rack" AcceptsTags="Glass"/>
            <Placeholder Id="Box" ItemId="Tip"/>
            <Placeholder Id="Display" PlaceholderBehaviour="Drop"><CurrentElement Id="Trophy"/></Placeholder>
            <Placeholder Id="Sign" PlaceholderBehaviour="ShowMessage" MessageToShow="Not here"/>)",
                 R"(<Items><Element Id="Tip" GameObjectId="TipMesh"/></Items>)");
    }
};

TEST_F(PlaceholderRulesTest, AnItemIsMadeOnceAndOnlyWhereThereIsRoom) {
    auto& box = Find<Placeholder>("Box");
    const std::string made = box.GetCurrentElement()->GetId();
    // Box has no NewId, so its element gets an id different from the item's. The item itself stays
    // under the items root, outside any placeholder.
    EXPECT_NE(made, "Tip");
    EXPECT_TRUE(box.GetCurrentElement()->IsCreatedByPlaceholder());
    const Ptr<Element> item = Cast<Element>(GetEngine().GetItemsRoot()->GetLookup()->Find("Tip"));
    EXPECT_FALSE(item->GetParent<Placeholder>());

    const struct {
        std::string Placeholder;
        std::string Refusal;
    } cases[] = {
        {"Box", "Can't instantiate CurrentElement of Placeholder 'Box'. CurrentElement already exists"},
        {"Shelf", "Can't instantiate CurrentElement of Placeholder 'Shelf'. CurrentElement already exists"},
        {"Rack", "Can't instantiate CurrentElement of Placeholder 'Rack'. ItemId isn't set"},
    };
    // The order of the checks shows in the messages. Shelf has no ItemId either, but it is full,
    // and that is reported first; Rack is empty and so gets as far as the missing ItemId.
    for (const auto& row : cases) {
        EXPECT_THAT(FailureOf([&] { Find<Placeholder>(row.Placeholder).InstantiateCurrentElementUsingItemId(); }),
                    HasSubstr(row.Refusal));
    }
    box.DetachCurrentElement();
    // Box is now empty in the view model and in the model, yet it still refuses, because it
    // remembers that its ItemId was used.
    box.GetModel<Model::PlaceholderModel>().CurrentElement = nullptr;
    EXPECT_THAT(FailureOf([&] { box.InstantiateCurrentElementUsingItemId(); }),
                HasSubstr("Can't instantiate CurrentElement of Placeholder 'Box'. The element for this placeholder has "
                          "been already created."));
    EXPECT_THAT(FailureOf([&] { box.InstantiateViewModel("Cap", "", false); }),
                HasSubstr("ItemId 'Cap' Defined in Placeholder 'Box' has not been defined yet in engine.xml\n They "
                          "need to be defined in <Items>"));
}

TEST_F(PlaceholderRulesTest, AResetMakesTheItemAgainAtTheNextActivation) {
    auto& box = Find<Placeholder>("Box");
    // Holds on to the element past the reset, since IsDestroyed and the comparison with its
    // successor still need it.
    const Ref<Element> first = box.GetCurrentElement();
    box.ResetCurrentElement(false);
    EXPECT_TRUE(first->IsDestroyed());
    // The reset also clears the mark that the ItemId was used. Without that, the next activation
    // would have to refuse to make a new element.
    EXPECT_FALSE(box.HasElement() || box.GetItemIdWasUsed());
    EXPECT_THAT(FailureOf([&] { box.ResetCurrentElement(false); }),
                HasSubstr("Can't destroy CurrentElement of Placeholder 'Box'. CurrentElement doesn't exist"));

    // The reset alone leaves the box empty. The box is active, so it has to be turned off before
    // it can be activated again and make its element.
    box.Deactivate();
    box.Activate();
    EXPECT_TRUE(box.HasElement());
    EXPECT_NE(box.GetCurrentElement(), first);
    EXPECT_TRUE(box.GetCurrentElement()->IsActive());
}

TEST_F(PlaceholderRulesTest, OnlyANormalPlaceholderGivesItsElementUp) {
    // Display has the behaviour Drop, so the click leaves the trophy where it is, although the
    // placeholder itself can be clicked.
    Click("Trophy");
    EXPECT_EQ(HeldBy("Display"), "Trophy");
    EXPECT_EQ(HeldBy("RightHand"), "");
    EXPECT_TRUE(Find<Placeholder>("Display").IsClickEnabled());
}

TEST_F(PlaceholderRulesTest, TheHologramFollowsThePrimaryHandOnly) {
    auto& rack = Find<Placeholder>("Rack");
    // The bottle goes into the left hand and the primary hand stays empty. The hologram and the
    // reasons look only at the primary hand, so they report that nothing is held.
    Click("Bottle", HandType::Secondary);
    EXPECT_EQ(HeldBy("LeftHand"), "Bottle");
    EXPECT_FALSE(rack.IsHologramVisible());
    EXPECT_THAT(rack.ClickEnabledReasons(), HasSubstr("Player is not holding anything"));

    // The click road refuses a Normal placeholder without a hologram; the placeholder itself takes that hand's.
    rack.RaiseClickEvent(*Make<Triggers::ElementClickEventArgs>(HandType::Secondary, rack));
    EXPECT_EQ(HeldBy("Rack"), "Bottle");
    EXPECT_EQ(GetPlayer().GetFreeHand()->GetId(), "RightHand");
}

TEST_F(PlaceholderRulesTest, AMessageKeepsTheElementInTheHand) {
    Click("Bottle");
    // Sign has the behaviour ShowMessage, so the click must not start a drop.
    Click("Sign");
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");
    EXPECT_EQ(HeldBy("Sign"), "");
}

TEST_F(PlaceholderRulesTest, ADropThatTheElementHandlesIsNotAnnouncedButStillHeard) {
    auto& rack = Find<Placeholder>("Rack");
    // Handled in the element's PreviewDrop does not stop the drop, unlike Handled in a
    // placeholder's preview. The bottle lands in the rack, and only ItemDropped is left out.
    Find<Element>("Bottle").PreviewDrop +=
        {Testing::Owner(), [](Element&, Triggers::DropEventArgs& drop) { drop.Handled = true; }};
    rack.ItemDropped += {Testing::Owner(), [this](Placeholder& target, Triggers::ElementEventArgs&) {
                             // Notes what the rack holds while the event is raised. The text
                             // "dropped into Bottle" thus proves that the element is in place
                             // before ItemDropped.
                             Heard.push_back(Format("dropped into {0}", HeldBy(target.GetId())));
                         }};
    Click("Bottle");
    // Forgets the playback of the pick-up, so the Drop found below comes from the click on the
    // rack.
    Playback.clear();
    Click("Rack");
    EXPECT_EQ(HeldBy("Rack"), "Bottle");
    EXPECT_THAT(Heard, IsEmpty());
    EXPECT_THAT(Playback, Contains(HasSubstr("Drop")));

    Find<Element>("Bottle").PreviewDrop.Clear();
    Click("Bottle");
    Click("Rack");
    EXPECT_THAT(Heard, ElementsAre("dropped into Bottle"));
}

TEST_F(PlaceholderRulesTest, TheAcceptConditionJudgesEachElementOnItsOwn) {
    StartLab(R"(<Placeholder Id="Shelf"><CurrentElement Id="Bottle" Mass="1"/></Placeholder>
        <Placeholder Id="Stand"><CurrentElement Id="Flask" Mass="5"/></Placeholder>
        <Placeholder Id="Scale"><AcceptCondition><DataCondition Target="{Binding Mass}" Value="5"/>
            </AcceptCondition></Placeholder>)");
    auto& scale = Find<Placeholder>("Scale");
    for (const auto& [id, isAccepted] : {std::pair{"Bottle", false}, {"Flask", true}}) {
        SCOPED_TRACE(id);
        Click(id);
        ASSERT_EQ(HeldBy("RightHand"), id);
        EXPECT_EQ(scale.IsHologramVisible(), isAccepted);
        EXPECT_EQ(scale.IsClickEnabled(), isAccepted);
        // Skips the click checks, so the placeholder has to apply the condition itself and not
        // rely on being unclickable.
        scale.RaiseClickEvent(*Make<Triggers::ElementClickEventArgs>(HandType::Primary, scale));
        EXPECT_EQ(HeldBy("Scale"), isAccepted ? id : "");
        if (!isAccepted) {
            // The refused bottle is still in the hand and has to go back, or the hand would not be
            // free for the flask.
            Click(id == std::string("Bottle") ? "Shelf" : "Stand");
        }
    }
}

TEST_F(PlaceholderRulesTest, ARackTakesTheHeldElementOnlyWhileItMayBeDropped) {
    Click("Bottle");
    auto& rack = Find<Placeholder>("Rack");
    auto& bottle = Find<Element>("Bottle");
    ASSERT_TRUE(rack.IsHologramVisible());
    // The bottle is already in the hand when the permission changes, so the rack has to follow the
    // change at once, without a new pick-up.
    bottle.SetIsDropAllowed(false);
    EXPECT_FALSE(rack.IsHologramVisible() || rack.IsClickEnabled());
    Click("Rack");
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");

    bottle.SetIsDropAllowed(true);
    EXPECT_TRUE(rack.IsHologramVisible() && rack.IsClickEnabled());
    Click("Rack");
    EXPECT_EQ(HeldBy("Rack"), "Bottle");
}

TEST_F(PlaceholderRulesTest, AReplacerNeedsAnItemThatExists) {
    // Both messages are announced before the loop, because StartLab logs them while it starts each
    // scene.
    Testing::ExpectLogged("Invalid ReplacementItemId for: Swap");
    Testing::ExpectLogged("No ReplacementItemId for: Swap");
    // With no attribute the message begins with No. Cap is not an item of this scene, so it gives
    // Invalid. In both cases the placeholder ends up inactive.
    for (const std::string attributes : {"", R"(ReplacementItemId="Cap")"}) {
        StartLab(Format(R"(<Placeholder Id="Swap" PlaceholderBehaviour="Replace" {0}/>)", attributes));
        EXPECT_TRUE(Log.Contains(Format("{0} ReplacementItemId for: Swap, We need to provide a valid ReplacementItemId",
                                        attributes.empty() ? "No" : "Invalid")));
        EXPECT_FALSE(Find<Placeholder>("Swap").IsActive());
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
