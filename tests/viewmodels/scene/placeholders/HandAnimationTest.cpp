/*
 * Calls the player's hand requests directly instead of clicking. Requests that cannot be carried
 * out must throw and leave the hands idle, and a drop into the bin is followed step by step
 * through Contact and Done. Both hands are empty when a test starts.
 */
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/LabTest.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using Testing::FailureOf;
using testing::HasSubstr;

class HandAnimationTest : public Testing::LabTest {
protected:
    void SetUp() override {
        StartLab(R"(<Container Id="Jug"/><Container Id="Cup"/>
            <Placeholder Id="Shelf"><CurrentElement Id="Bottle"/></Placeholder>
            <Placeholder Id="Bin" PlaceholderBehaviour="Trash"/>)");
    }
};

TEST_F(HandAnimationTest, RefusesWhatNoHandCanDoAndLeavesTheHandsIdle) {
    auto& jug = Find<Container>("Jug");
    auto& cup = Find<Container>("Cup");
    const struct {
        std::function<void()> Request;
        const char* Failure;
    } cases[] = {
        {[&] { GetPlayer().PickupElement(HandType::Primary, nullptr); },
         "Cannot pickup null element to target Primary. You must specify an element to pickup."},
        {[&] { GetPlayer().PourContent(jug, cup, nullptr); },
         "Cannot transfer content from 'Jug' to 'Cup' because no hands are holding the object."},
        {[&] { GetPlayer().PrepareToPourContent(jug, cup, nullptr, nullptr); },
         "Cannot enter pouring mode because no hand is holding the source container 'Jug'"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Failure);
        EXPECT_THAT(FailureOf(row.Request), HasSubstr(row.Failure));
        // Clicks wait while the hands are busy, so a failed request that left them marked busy
        // would block the later ones.
        EXPECT_FALSE(GetPlayer().IsHandsAnimating());
    }
}

TEST_F(HandAnimationTest, ADropIntoTheBinTakesTheElementOutOfEveryPlaceholderAtContact) {
    Click("Bottle");
    auto& bottle = Find<Element>("Bottle");
    std::optional<bool> isTrashing;
    Move move;
    GetPlayer().OnDropObject +=
        {Testing::Owner(), [&](HandType, Ptr<Placeholder>, bool trashing, Callback contact, Callback done) {
             isTrashing = trashing;
             move = {contact, done};
         }};
    int dropped = 0;
    GetPlayer().DropHoldingElement(bottle, Find<Placeholder>("Bin"), false, {Testing::Owner(), [&] { ++dropped; }});
    // The handler is told that this is trashing because the target has the Trash behaviour.
    // Nothing has moved yet, so the bottle is still in the hand.
    EXPECT_EQ(isTrashing, true);
    EXPECT_EQ(HeldBy("RightHand"), "Bottle");

    move.Contact();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(HeldBy("RightHand"), "");
    EXPECT_EQ(HeldBy("Bin"), "");
    // Contact ends the holding, not the move: the hands stay busy until Done.
    EXPECT_TRUE(GetPlayer().IsHandsAnimating());
    move.Done();
    EXPECT_FALSE(GetPlayer().IsHandsAnimating());
    // The bottle has left the hand without entering the bin and still exists, so the test discards
    // it itself.
    bottle.Discard();
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
