/*
 * Checks an element that counts as a tablet through its tag while it is taken, raised, lowered,
 * put back and passed from hand to hand. A click on a tablet lying in a placeholder or in the left
 * hand moves it to the right hand, and a click on it there raises it. While it is raised the other
 * elements cannot be clicked, so the tests follow the state of the hand, the full-screen popup and
 * the element Cup together.
 */
#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/PopupManager.h"
#include "kit/text/Text.h"
#include "viewmodels/scene/elements/LabTest.h"

namespace Zemra::Zarar::ViewModels {
namespace {

class TabletTest : public Testing::LabTest {
protected:
    // The third argument describes what the left hand holds from the start.
    void StartWithTablet() { StartLab("", "", R"(<CurrentElement Id="Pad" Tags="Tablet" AllowTrashing="true"/>)"); }
};

TEST_F(TabletTest, IsClickedInTheLabOnlyWhileItIsDownAndNotOnAHeadset) {
    for (const bool isHeadset : {false, true}) {
        // The camera mode is part of the settings, so it is chosen before the lab is started anew
        // for each round.
        SettingsAttributes = isHeadset ? R"(CameraMode="OculusRift")" : "";
        StartWithTablet();
        auto& hand = Find<Hand>("LeftHand");
        auto& pad = Find<Element>("Pad");
        // The markup allows trashing, but the tablet in the hand refuses it all the same.
        EXPECT_FALSE(pad.GetAllowTrashing());
        EXPECT_EQ(pad.IsClickable(), !isHeadset);
        hand.SetIsKivtabEnlarged(true);
        EXPECT_FALSE(pad.IsClickable());
        // Lowering brings back the earlier answer, which is clickable without a headset and not
        // clickable with one.
        hand.ShrinkKivtab();
        EXPECT_EQ(pad.IsClickable(), !isHeadset);
    }
}

TEST_F(TabletTest, IsATabletForAsLongAsItIsInTheHand) {
    StartLab(R"(<Placeholder Id="Stand"><CurrentElement Id="Pad" Tags="Tablet"/></Placeholder><Element Id="Cup"/>)");
    auto& hand = Find<Hand>("RightHand");
    auto& pad = Find<Element>("Pad");
    // The second round shows that a tablet put back while raised can be taken and raised again in
    // the same way.
    for (int round = 0; round < 2; ++round) {
        // The first click only takes the tablet from the stand; it needs the second one to be
        // raised.
        Click("Pad");
        EXPECT_EQ(HeldBy("RightHand"), "Pad");
        EXPECT_FALSE(hand.IsKivtabEnlarged());
        Click("Pad");
        EXPECT_TRUE(hand.IsKivtabEnlarged());
        EXPECT_FALSE(Find<Element>("Cup").IsClickEnabled());

        // A script puts it back while it is up.
        Placeholder::TransferElement(hand, Find<Placeholder>("Stand"), pad);
        // The transfer lowers the tablet by itself, without a call to ShrinkKivtab, and gives the
        // Cup back its clicks.
        EXPECT_FALSE(hand.IsKivtabEnlarged());
        EXPECT_EQ(GetEngine().GetPopupManager()->GetFullScreenPopupIdString(), "");
        EXPECT_TRUE(pad.IsClickable());
        EXPECT_TRUE(Find<Element>("Cup").IsClickEnabled());
    }
}

TEST_F(TabletTest, IsKnownByItsWholeTagAmongOthersForAsLongAsItCarriesIt) {
    StartLab("", "", R"(<CurrentElement Id="Pad" Tags="Glass;Tablet;Lab"/>)");
    auto& pad = Find<Element>("Pad");
    const Ptr<Hand> left = Find<Hand>("LeftHand");
    EXPECT_EQ(GetPlayer().GetHandHoldingKivtab(), left);
    EXPECT_TRUE(GetPlayer().IsKivtab(pad));

    // Tags are compared whole and with their case: "Tablets", "tablet" and "Tab" do not make a
    // tablet. The last case gives the tag back, after which the pad is a tablet again.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"Glass", "Lab"}, false}, {{"Tablets", "tablet", "Tab"}, false}, {{}, false}, {{"Tablet"}, true}};
    for (const auto& [tags, isTablet] : cases) {
        // The pad stays in the left hand throughout, so the answers must follow its present tags
        // and not what was found when it was taken.
        pad.SetTags(tags);
        EXPECT_EQ(GetPlayer().IsKivtab(pad), isTablet) << Kit::Text::Join(";", tags);
        EXPECT_EQ(GetPlayer().GetHandHoldingKivtab(), isTablet ? left : nullptr) << Kit::Text::Join(";", tags);
    }
}

TEST_F(TabletTest, ATabletThatAHandMakesFromAnItemLeavesThatHandForGood) {
    SettingsAttributes = R"(SendEvents="Normal")";
    StartScene(R"(<Placeholder Id="Stand"/><Element Id="Cup"/>)",
               R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems><Items><Element Id="PadItem" Tags="Tablet">
            <Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></Element></Items>
            <Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" HandType="Primary"/>
            <Hand Id="LeftHand" HandType="Secondary" ItemId="PadItem"/></Hands></Player>)");
    auto& left = Find<Hand>("LeftHand");
    // The left hand makes this element from the item PadItem, and the test asks the element for
    // its id instead of assuming one.
    auto& pad = *left.GetCurrentElement();
    int raisings = 0;
    CastOrThrow<Core::AnalyticsEventManager>(GetEngine().GetAnalyticsManager()).Sent +=
        {Testing::Owner(), [&](const Core::AnalyticsEventManager::Record& record) {
             // The quotation marks in the searched text keep longer words that merely contain
             // Tablet from counting.
             raisings += ToText(record.GetOr("data")).find("\"Tablet\"") != std::string::npos ? 1 : 0;
         }};
    left.SetIsKivtabEnlarged(true);
    EXPECT_EQ(raisings, 1) << "the tablet was prepared more than once";
    left.ShrinkKivtabByUserInput();

    // Once dropped, the pad goes to the right hand on a click and not back to the left one that
    // made it.
    GetPlayer().DropHoldingElement(pad, Find<Placeholder>("Stand"), false);
    ASSERT_EQ(HeldBy("Stand"), pad.GetId());
    Click(pad.GetId());
    ASSERT_EQ(HeldBy("RightHand"), pad.GetId());
    EXPECT_FALSE(Find<Hand>("LeftHand").IsKivtabEnlarged());
    EXPECT_EQ(GetEngine().GetPopupManager()->GetFullScreenPopupIdString(), "");
    EXPECT_TRUE(Find<Element>("Cup").IsClickEnabled());

    Click(pad.GetId());
    // The popup carries the id of the hand that now holds the tablet, not of the one that made it.
    EXPECT_EQ(GetEngine().GetPopupManager()->GetFullScreenPopupIdString(), "RightHand");
    Find<Hand>("RightHand").ShrinkKivtabByUserInput();
    EXPECT_TRUE(Find<Element>("Cup").IsClickEnabled());
}

TEST_F(TabletTest, AClickThatTakesTheTabletIntoTheOtherHandRaisesItInNeither) {
    StartWithTablet();
    // The click is spent on changing hands, so neither hand raises the tablet.
    Click("Pad");
    ASSERT_EQ(HeldBy("RightHand"), "Pad");
    EXPECT_FALSE(Find<Hand>("LeftHand").IsKivtabEnlarged() || Find<Hand>("RightHand").IsKivtabEnlarged());
    Find<Hand>("RightHand").SetCurrentElement(nullptr);
    Find<Hand>("LeftHand").SetCurrentElement(Find<Element>("Pad"));
    EXPECT_EQ(GetEngine().GetPopupManager()->GetFullScreenPopupIdString(), "");
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
