/*
 * Checks how a replayed click reaches its target when a collider or another button stands in the
 * way. The fixture starts a lab in replay mode with collider checks, places a board before the
 * flask, and notes the click and its callback in order. Tests then run time forward to see the
 * click wait, go through once the way is free, or fail after too many tries. A second fixture does
 * the same with GUI buttons and a whole click action.
 */
#include "engine/managers/ClickCounter.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "model/actions/InteractionActionModels.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "playhistory/replay/Clickers.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/scene/LabRigFixture.h"

// The lab with a player camera is the scene views' fixture; this program builds it too.
#include "views/scene/SceneViewFixture.cpp"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using Kelvo::GameObject;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;

/// A flask on the bench, and a board that the test stands between it and the player's eye.
class ColliderClickerTest : public Testing::LabRigFixture {
protected:
    // The settings must be in place before StartLab, since the lab is built with them. The first
    // test shows their effect: the recorder then hands out a ColliderClicker.
    void StartBench() {
        SettingsAttributes = R"(IsPlayHistoryReplayMode="true" IsReplayCheckingCollider="true")";
        StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)", Hands,
                 R"(,{"name":"Flask","translation":[0,1.6,-2],
                     "extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}})",
                 ",3");
        Step();
    }

    GameObject& PutBoardInFront() {
        const Kelvo::Vector3 eye = GetPlayerView().GetCamera()->GetTransform().GetPosition();
        const Kelvo::Vector3 flask = ObjectOf("Flask").GetTransform().GetPosition();
        GameObject& board = GameObject::Create("Board");
        // Halfway between eye and flask, a box two units wide blocks the line to each point of the
        // small flask, not just to its centre.
        board.GetTransform().SetPosition((eye + flask) / 2);
        board.AddComponent<Kelvo::BoxCollider>().SetSize({2, 2, 2});
        return board;
    }

    /// Clicks the flask through `clicker`, and notes the callback and the click in the order they come.
    void ClickFlask(Interfaces::IPlayHistoryClicker& clicker) {
        // The handler is added before the click, so a click that goes through at once is noted
        // too.
        auto& flask = Find<ViewModels::Element>("Flask");
        flask.AddHandler(ViewModels::Element::ClickCountProperty,
                         {Testing::Owner(), [this] { Happened.emplace_back("click"); }});
        clicker.Click(flask, Model::HandType::Primary, {Testing::Owner(), [this] { Happened.emplace_back("done"); }},
                      true);
    }

    std::vector<std::string> Happened;
};

TEST_F(ColliderClickerTest, ARunThatChecksCollidersClicksWhenNothingIsInTheWayAnyMore) {
    StartBench();
    const auto clicker = GetEngine().GetPlayHistoryRecorder()->GetPlayHistoryClicker();
    ASSERT_TRUE(Is<ColliderClicker>(clicker));
    GameObject& board = PutBoardInFront();
    ClickFlask(*clicker);
    // Two seconds hold many tries a tenth of a second apart; the click must neither go through nor
    // fail in that time.
    RunFor(2);
    EXPECT_THAT(Happened, testing::IsEmpty()) << "the board is in the way";

    board.Destroy();
    // The callback comes before the click itself, so the order of the two entries is part of the
    // check.
    RunFor(0.12);
    EXPECT_THAT(Happened, ElementsAre("done", "click")) << "within the tenth of a second of the next try";
    // Running on shows that the click is not repeated after it succeeded.
    RunFor(1);
    EXPECT_EQ(Happened.size(), 2u);
}

TEST_F(ColliderClickerTest, AColliderBlockedForTooLongFailsTheClickWithWhatWasInTheWay) {
    StartBench();
    PutBoardInFront();
    // A clicker made here with a limit of 3 gives up within the second that follows, where the
    // recorder's own kept trying for two.
    const auto clicker = Make<ColliderClicker>(GetEngine(), 3);
    ClickFlask(*clicker);
    EXPECT_THAT(FailureOf([&] { RunFor(1); }),
                HasSubstr("Can't click Flask (BoxCollider), collider was blocked by Board (BoxCollider)"));
    EXPECT_THAT(Happened, testing::IsEmpty());
}

TEST_F(ColliderClickerTest, ClickPointsLieAtTheCentreAndTowardsEachFace) {
    StartBench();
    const auto& collider = *ObjectOf("Flask").GetComponent<Kelvo::Collider>();
    const std::vector<Kelvo::Vector3> points = ColliderClicker::GenerateClickPoints(collider);
    // The flask's box is 0.1 by 0.2 by 0.1. Points 2 and 3 lie half and all of the way to the +z
    // face, at 0.025 and 0.05 from the centre, and the last lies on the bottom face, 0.1 down.
    ASSERT_EQ(points.size(), 14u);
    const Kelvo::Vector3 centre = collider.GetBounds().Center;
    EXPECT_THAT(points[0], Testing::IsNear(centre));
    EXPECT_THAT(points[1], Testing::IsNear(centre));
    EXPECT_THAT(points[2], Testing::IsNear(centre + Kelvo::Vector3{0, 0, 0.025f}));
    EXPECT_THAT(points[3], Testing::IsNear(centre + Kelvo::Vector3{0, 0, 0.05f}));
    EXPECT_THAT(points[13], Testing::IsNear(centre + Kelvo::Vector3{0, -0.1f, 0}));
}

/// A lab with the GUI's views, for buttons that the GUI camera must reach.
class ColliderClickerButtonTest : public ColliderClickerTest {
protected:
    // The choice of views has to be made before StartLab, which this class's test calls itself.
    ColliderClickerButtonTest() { UseGUIViews(); }
};

/// A recorded click on a button is one press, however long something covers the button.
TEST_F(ColliderClickerButtonTest, AReplayedClickOnACoveredButtonPressesItOnceWhenItIsFree) {
    Testing::ExpectLogged("is not in Assets.manifest");
    SettingsAttributes = R"(IsPlayHistoryReplayMode="true" IsReplayCheckingCollider="true")";
    StartLab("", std::string(Hands) + R"(<GUI><GUIPanel Size="400,300"><GUIButton Id="Ring" Size="200,80"/>
                 <GUIButton Id="Cover" Size="400,300" Depth="5"/></GUIPanel></GUI>)");
    Step();
    const auto model = Make<Model::Actions::ClickModel>();
    model->Target = "{Binding ElementId=Ring}";
    model->IsTransientInstance = true;
    const Ref<ViewModels::Action> click = Helpers::ActionHelper::CreateAction(model, GetEngine(), GetEngine());
    // The count so far is captured when the lambda is made, before the action starts, so each call
    // gives the presses since then.
    const auto presses = [this, before = GetEngine().GetClickCounter()->GetElementClicks()] {
        return GetEngine().GetClickCounter()->GetElementClicks() - before;
    };
    click->Activate();
    click->Invoke();
    RunFor(1);
    EXPECT_EQ(presses(), 0) << "the cover is in the way";
    EXPECT_TRUE(click->IsRunning());

    // Hiding the cover is enough to free the button. The action ends with that one press, and the
    // second that follows would show another.
    Find<ViewModels::Viewable>("Cover").SetIsVisible(false);
    RunFor(1);
    EXPECT_EQ(presses(), 1);
    EXPECT_FALSE(click->IsRunning());
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
