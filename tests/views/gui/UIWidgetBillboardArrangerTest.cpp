/*
 * Runs the billboard arranger and the swap button on widget objects and reads positions and
 * enabled flags once frames have passed. The fixture sets up one arranger on the overlay camera
 * before each test. A test of the arranger adds sprites of one size under the shared root, hands
 * them over, and waits on the arranger's event or its arranging flag. The swap button tests give
 * the arranger no billboards: they press buttons through IfPressed and compare the widget and the
 * collider of both faces.
 */
#include "views/gui/helpers/UIWidgetBillboardArranger.h"

#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/graphics/UISprite.h"
#include "support/WidgetTest.h"
#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Components {

namespace {

using Kelvo::GameObject;

/// Billboards of widgets on the overlay, watched by its camera.
class UIWidgetBillboardArrangerTest : public Testing::WidgetTest {
protected:
    UIWidgetBillboardArrangerTest()
        : Arranger(GameObject::Create("Arranger").AddComponent<UIWidgetBillboardArranger>()) {
        Arranger->MainCamera = OverlayCamera;
    }

    // The sprite size here and the limits in Overlap must change together: both say 100 wide and
    // 40 high. The center is local to the root, so the positions of two billboards compare
    // directly.
    GameObject& AddBillboard(Kelvo::Vector2 center) {
        GameObject& billboard = GameObject::Create("Billboard", Root->GetTransform());
        Add<Kelvo::UISprite>(billboard, Kelvo::Vector2::Zero, 100, 40);
        billboard.GetTransform().SetLocalPosition(Kelvo::Vector3::FromXY(center));
        return billboard;
    }

    // Two boxes of one size overlap when their centers are closer than a full width and a full
    // height at once. Centers (200, 0) and (230, 10) differ by 30 and 10, so they overlap; boxes
    // exactly 100 or 40 apart only touch and count as apart.
    static bool Overlap(const GameObject& first, const GameObject& second) {
        const Kelvo::Vector3 a = first.GetTransform().GetLocalPosition();
        const Kelvo::Vector3 b = second.GetTransform().GetLocalPosition();
        return std::abs(a.x - b.x) < 100 && std::abs(a.y - b.y) < 40;
    }

    Weak<UIWidgetBillboardArranger> Arranger;
};

TEST_F(UIWidgetBillboardArrangerTest, OnlyTheOverlappingPairMovesUntilItIsApart) {
    GameObject& alone = AddBillboard({-400, 0});
    GameObject& first = AddBillboard({200, 0});
    GameObject& second = AddBillboard({230, 10});
    int arranged = 0;
    Arranger->WidgetBillboardArranged += {Testing::Owner(), [&] { ++arranged; }};
    // The first billboard is handed over twice, so a repeated registration is covered too: it must
    // not disturb the outcome for the pair.
    for (GameObject* billboard : {&alone, &first, &second, &first}) {
        Arranger->AddGameObject(*billboard);
    }
    // Taken before a frame runs, so that even a move in the first pass would show.
    const Kelvo::Vector3 aloneAt = alone.GetTransform().GetLocalPosition();
    ASSERT_TRUE(RunUntil([&] { return arranged > 0; }, 60));
    EXPECT_FALSE(Overlap(first, second));
    EXPECT_EQ(alone.GetTransform().GetLocalPosition(), aloneAt);
    // The wait ends with the first event, so 1 means one event for the pass, not one for each
    // billboard.
    EXPECT_EQ(arranged, 1);
    // Later passes, about one a second, find nothing to move.
    const Kelvo::Vector3 firstAt = first.GetTransform().GetLocalPosition();
    RunSeconds(3);
    // Passes that move nothing raise the event too. One came before and about three come in these
    // seconds, so a bound of 3 leaves room for one pass that falls outside.
    EXPECT_GE(arranged, 3);
    EXPECT_EQ(first.GetTransform().GetLocalPosition(), firstAt);
}

// An arranger put away in the middle of a pass, as with the room it serves, must arrange again once it is back.
TEST_F(UIWidgetBillboardArrangerTest, ArrangesAgainAfterAPassWasCutOff) {
    GameObject& first = AddBillboard({200, 0});
    GameObject& second = AddBillboard({230, 10});
    int arranged = 0;
    Arranger->WidgetBillboardArranged += {Testing::Owner(), [&] { ++arranged; }};
    Arranger->AddGameObject(first);
    Arranger->AddGameObject(second);
    // Waits for a pass under way; an arranger switched off while idle would leave nothing to cut.
    ASSERT_TRUE(RunUntil([&] { return Arranger->IsArranging(); }, 60));
    Arranger->GetGameObject().SetActive(false);
    RunFrames();
    Arranger->GetGameObject().SetActive(true);
    // Read before another frame runs, so the flag must have been lowered by the switching off and
    // on, not by a new pass.
    EXPECT_FALSE(Arranger->IsArranging());
    ASSERT_TRUE(RunUntil([&] { return arranged > 0; }, 60));
    EXPECT_FALSE(Overlap(first, second));
}

TEST_F(UIWidgetBillboardArrangerTest, ASwapButtonShowsItsPartnerInItsPlace) {
    GameObject& play = AddHitArea(*Root, {0, 0}, 40, 40);
    GameObject& pause = AddHitArea(*Root, {0, 0}, 40, 40);
    auto& swap = play.AddComponent<UISwapButton>();
    RunFrames();
    // Pressed while it has no partner: the button must stay on, or nothing would be left to press.
    swap.IfPressed();
    EXPECT_TRUE(play.GetComponent<Kelvo::Collider>()->IsEnabled());

    swap.TargetUISprite = pause.GetComponent<Kelvo::UIWidget>();
    swap.TargetCollider = pause.GetComponent<Kelvo::Collider>();
    pause.GetComponent<Kelvo::UIWidget>()->SetEnabled(false);
    pause.GetComponent<Kelvo::Collider>()->SetEnabled(false);
    swap.IfPressed();
    // The negated "or" asks for both to be off; a button that dropped only its picture or only its
    // collider fails here.
    EXPECT_FALSE(play.GetComponent<Kelvo::Collider>()->IsEnabled() ||
                 play.GetComponent<Kelvo::UIWidget>()->IsEnabled());
    EXPECT_TRUE(pause.GetComponent<Kelvo::Collider>()->IsEnabled() &&
                pause.GetComponent<Kelvo::UIWidget>()->IsEnabled());
}

TEST_F(UIWidgetBillboardArrangerTest, APairOfSwapButtonsShowsOnlyItsCurrentFaceWhenItsPageIsShownAgain) {
    GameObject& page = GameObject::Create("Page", Root->GetTransform());
    GameObject& play = AddHitArea(page, {0, 0}, 40, 40);
    GameObject& pause = AddHitArea(page, {0, 0}, 40, 40);
    // The pause face waits hidden until play is pressed; each face swaps to the other.
    pause.GetComponent<Kelvo::UIWidget>()->SetEnabled(false);
    pause.GetComponent<Kelvo::Collider>()->SetEnabled(false);
    auto& toPause = play.AddComponent<UISwapButton>();
    toPause.TargetUISprite = pause.GetComponent<Kelvo::UIWidget>();
    toPause.TargetCollider = pause.GetComponent<Kelvo::Collider>();
    auto& toPlay = pause.AddComponent<UISwapButton>();
    toPlay.TargetUISprite = play.GetComponent<Kelvo::UIWidget>();
    toPlay.TargetCollider = play.GetComponent<Kelvo::Collider>();
    RunFrames();
    // Lists the play widget, the play collider, the pause widget and the pause collider, in that
    // order. The rows below use the same order, so true, true, false, false means that play is
    // shown.
    const auto faces = [&] {
        std::vector<bool> shown;
        for (const GameObject* face : {&play, &pause}) {
            shown.push_back(face->GetComponent<Kelvo::UIWidget>()->IsEnabled());
            shown.push_back(face->GetComponent<Kelvo::Collider>()->IsEnabled());
        }
        return shown;
    };
    struct Case {
        UISwapButton* Pressed;
        std::vector<bool> Faces;
    };
    // The rows run in order on the same two buttons, each starting from the face that the row
    // before left: play, pause, play, pause. The first row presses nothing and checks the state at
    // the start.
    for (const Case& c : {Case{nullptr, {true, true, false, false}}, Case{&toPause, {false, false, true, true}},
                          Case{&toPlay, {true, true, false, false}}, Case{&toPause, {false, false, true, true}}}) {
        if (c.Pressed) {
            c.Pressed->IfPressed();
        }
        SCOPED_TRACE(c.Pressed == &toPause ? "play pressed" : c.Pressed ? "pause pressed" : "none pressed");
        ASSERT_EQ(faces(), c.Faces);
        // What the views do when the learner leaves the page and comes back to it.
        Helpers::Ploma::WexaUtils::SetVisible(page, false);
        RunFrames();
        EXPECT_EQ(faces(), std::vector<bool>(4, false));
        Helpers::Ploma::WexaUtils::SetVisible(page, true);
        RunFrames();
        // Showing the page must bring back just the flags that were on before. Enabling everything
        // under it would show both faces at once.
        EXPECT_EQ(faces(), c.Faces);
    }
}

} // namespace

} // namespace Zemra::Zarar::Components
