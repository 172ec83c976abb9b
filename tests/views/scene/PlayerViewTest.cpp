/*
 * Runs a small lab scene and checks where the player, the hands and the held tablet end up, and
 * which requests reach the hand controllers. A test describes elements, player and glTF nodes as
 * text, hands them to StartLab, then acts through the view models or the engine's managers and
 * reads the result from the views. Movements take time, so Step, RunFor and RunUntil advance the
 * lab between an action and its check. Fixture members such as ExtraScenes, SettingsAttributes and
 * PrepareHands are inputs to StartLab and are set before it. HandViewTest is the same fixture
 * under a second name, used for the hands and the tablet.
 */
#include "LabRigFixture.h"

#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/shared/MaterialSets.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Model::HandType;
using Testing::IsNear;
using Testing::RecordingHandController;
using ViewModels::Player;
using Views::HandView;
using Views::PlayerView;

using PlayerViewTest = Testing::LabRigFixture;

TEST_F(PlayerViewTest, WithoutASpawnPointThePlayerStandsAtTheDefaultPlace) {
    StartLab("");
    const GameObject& player = *GetPlayerView().GetGameObject();
    EXPECT_TRUE(GetPlayerView().IsPlayerShown());
    EXPECT_THAT(player.GetTransform().GetPosition(), IsNear({-3, 0, 3}));
    EXPECT_THAT(player.GetTransform().GetLocalEulerAngles(), IsNear({0, 0, 0}));
    EXPECT_EQ(GetPlayerView().GetHandsRoot()->GetName(), "HandsRoot");
}

TEST_F(PlayerViewTest, StandsOnTheSpawnPointOfTheScene) {
    // The node asks for 90 degrees about the vertical axis, as sin 45 = cos 45 = 0.7071068.
    // Changing handedness flips the z axis, so z -2 becomes 2 and the turn becomes -90, which is
    // read back as 270. The nodes added here are numbered from 3, and the last argument lists
    // those that stand at the root of the scene.
    StartLab("", Hands, R"(,{"name":"PlayerSpawn","translation":[1,0,-2],"rotation":[0,0.7071068,0,0.7071068]})", ",3");
    const GameObject& player = *GetPlayerView().GetGameObject();
    EXPECT_THAT(player.GetTransform().GetPosition(), IsNear({1, 0, 2})) << "glTF is right-handed";
    EXPECT_NEAR(player.GetTransform().GetLocalEulerAngles().y, 270, 1e-2);
}

TEST_F(PlayerViewTest, HiddenItWaitsFarAwayAndShownAgainItKeepsItsHands) {
    StartLab("");
    // The pointer is kept from before the player is hidden, so the later comparison shows that the
    // very same object is in use and not an equal one made anew.
    const Ptr<GameObject> hands = GetPlayerView().GetHandsRoot();
    GetPlayer().Hide();
    EXPECT_FALSE(GetPlayerView().IsPlayerShown());
    // Hiding moves the player's object far out of the room, so its position tells nothing about
    // the room until it is shown again.
    EXPECT_THAT(GetPlayerView().GetGameObject()->GetTransform().GetPosition(), IsNear({10000, 10000, 10000}));
    GetPlayer().Show();
    EXPECT_EQ(GetPlayerView().GetHandsRoot(), hands);
    std::vector<GameObject*> handRoots;
    // The same pointer alone would not rule out a second set of hands made by Show. Counting the
    // siblings named "HandsRoot" does, as a duplicate would give 2.
    for (const Ptr<Kelvo::Transform> child : hands->GetTransform().GetParent()->GetChildren()) {
        if (child->GetGameObject().GetName() == "HandsRoot") {
            handRoots.push_back(&child->GetGameObject());
        }
    }
    EXPECT_EQ(handRoots.size(), 1U);
}

TEST_F(PlayerViewTest, PassesHandRequestsToTheHandsControllers) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)", Hands,
             R"(,{"name":"Flask","extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}})", ",3");
    // The recording controller stands in the hand's place and writes down what it is asked, so the
    // test reads requests as text and needs no animation to run.
    RecordingHandController& right = ControllerOf(HandType::Primary);
    EXPECT_EQ(right.GetHandView(), &GetPlayerView().GetHandView(HandType::Primary));
    EXPECT_EQ(right.GetOrigin()->GetGameObject().GetName(), "RightHandOrigin");

    auto& flask = Find<ViewModels::Element>("Flask");
    // The callback does nothing: the requests need completion handlers, but this test checks what
    // arrives at the controller and not when it finishes.
    const Callback counted{Testing::Owner(), [] {}};
    GetPlayer().OnPickUpObject(HandType::Primary, &flask, counted, counted);
    EXPECT_THAT(right.Requests, testing::ElementsAre("PickUp Flask"));
    // With HandType::Unknown there is no receiving hand, so the controller gets a null target. The
    // next call names the secondary hand, and the view turns that type into the controller of that
    // hand.
    GetPlayer().OnPourContent(HandType::Primary, nullptr, HandType::Unknown, counted, counted);
    EXPECT_FALSE(right.LastTargetHand);
    GetPlayer().OnPourContent(HandType::Primary, nullptr, HandType::Secondary, counted, counted);
    EXPECT_EQ(right.LastTargetHand, &ControllerOf(HandType::Secondary));
    GetPlayer().OnReverseHand(HandType::Secondary, counted);
    EXPECT_THAT(ControllerOf(HandType::Secondary).Requests, testing::ElementsAre("Reverse"));
    EXPECT_EQ(&GetPlayerView().GetHandView(HandType::Secondary).GetOppositeHandView(),
              &GetPlayerView().GetHandView(HandType::Primary));
}

TEST_F(PlayerViewTest, ClicksWaitWhileTheLearnerPours) {
    // The jug begins in the right hand and is built from the template that its SourceId names,
    // while the beaker stands in the scene. Pouring needs both: the source is held and the target
    // is on the bench.
    StartLab(R"(<Container Id="Beaker" GameObjectId="Beaker"/>)",
             R"(<Player><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary">
                 <CurrentElement xsi:type="ContainerModel" Id="Jug" SourceId="Jug" IsPouringMode="true"/></Hand>
                 <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)",
             std::string(Beaker), ",3", {{"Jug", ContainerTemplate("Jug", {0.1f, 0.2f, 0.1f})}});
    // The component that takes the clicks sits on the camera's own object, so it is reached
    // through the player's camera.
    const Ptr<Components::ExtendedUICamera> clicks =
        GetPlayerView().GetCamera()->GetGameObject().GetComponent<Components::ExtendedUICamera>();
    ASSERT_TRUE(clicks);
    EXPECT_TRUE(clicks->IsEnabled());
    auto& pouring = *GetEngine().GetPouringManager();
    pouring.EnterPouringMode(Find<ViewModels::Container>("Jug"), Find<ViewModels::Container>("Beaker"));
    // Checked before the click component, so that a refused pouring mode is reported as such and
    // not as clicks that stayed enabled.
    ASSERT_TRUE(pouring.IsPouringModeActive());
    EXPECT_FALSE(clicks->IsEnabled());
    pouring.ExitPouringMode();
    EXPECT_TRUE(clicks->IsEnabled());
}

TEST_F(PlayerViewTest, AClickOutsideTheExaminedElementLeavesTheExamination) {
    // Added nodes count from 3: the microscope is 3, its children 4 and 5 are the mesh and the
    // knob, and the bench is 6. Only 3 and 6 are listed as roots, since the other two hang below
    // the microscope. ForceExamine makes the microscope examinable, which the test asserts before
    // it clicks.
    StartLab(R"(<Element Id="Microscope" GameObjectId="Microscope"><Elements>
            <Element Id="Knob" GameObjectId="Knob"/></Elements></Element>
        <Element Id="Bench" GameObjectId="Bench"/>)",
             Hands,
             R"(,{"name":"Microscope","translation":[0,1,2],"children":[4,5],
                  "extras":{"components":[{"type":"BoxCollider","Size":[0.3,0.4,0.3]},
                      {"type":"QuintorElement","Type":"Element","ExaminableOption":"ForceExamine"}]}},
                {"name":"Mesh","extras":{"components":[{"type":"BoxCollider","Size":[0.3,0.4,0.3]}]}},
                {"name":"Knob","extras":{"components":[{"type":"BoxCollider","Size":[0.05,0.05,0.05]}]}},
                {"name":"Bench","translation":[1,0,2],"extras":{"components":[{"type":"BoxCollider","Size":[2,1,1]}]}})",
             ",3,6");
    auto& focus = *GetEngine().GetFocusManager();
    auto& microscope = Find<ViewModels::Element>("Microscope");
    focus.Focus(&microscope, true);
    // Both conditions are needed: the focused object can be the microscope while the move towards
    // it is still going on.
    ASSERT_TRUE(RunUntil([&] { return focus.GetFocusedObject() == &microscope && !focus.IsFocusInProgress(); }, 5));
    ASSERT_TRUE(microscope.IsExaminable());
    auto& clicks = *GetPlayerView().GetCamera()->GetGameObject().GetComponent<Components::ExtendedUICamera>();
    // Two clicks that must not end the examination: one on a child element and one on the
    // microscope's own mesh. The wait after them gives a wrongly started departure time to show.
    clicks.OnClick(ObjectOf("Knob"));
    clicks.OnClick(CastOrThrow<Views::ElementView>(microscope.GetView()).GetMeshGameObject());
    RunFor(1);
    EXPECT_EQ(focus.GetFocusedObject(), &microscope) << "the element itself and its parts keep the examination";
    clicks.OnClick(ObjectOf("Bench"));
    // Leaving is checked as "no longer the microscope", so the test does not depend on what gets
    // the focus next.
    ASSERT_TRUE(RunUntil([&] { return focus.GetFocusedObject() != &microscope; }, 5));
}

TEST_F(PlayerViewTest, ARequestForAHandThatIsNotThereFails) {
    // A player without hands can still be started. The failure comes when a hand is asked for, and
    // its message names the missing type.
    StartLab("", "<Player/>");
    EXPECT_THAT(Testing::FailureOf([&] { GetPlayerView().GetHandView(HandType::Primary); }),
                testing::HasSubstr("Failed to find hand ViewModel of type 'Primary'"));
}

TEST_F(PlayerViewTest, WritesItsPoseIntoThePlayer) {
    StartLab("");
    // Position and look angle are set through the view model and read back from it after the
    // refresh, which copies the view's pose into the model. The position changes vector type on
    // the way, from Kelvo::Vector3 to Model::Vector3.
    GetPlayer().OnPlayerMove(Vector3{1, 2, 3});
    GetPlayer().OnPlayerRotated(Kelvo::Vector2{10, 20});
    GetPlayerView().RefreshPositionAndLookingAngle();
    EXPECT_EQ(GetPlayer().GetCurrentPosition(), (Model::Vector3{1, 2, 3}));
    EXPECT_NEAR(GetPlayer().GetCurrentLookAngle().X, 10, 1e-3);
    EXPECT_NEAR(GetPlayer().GetCurrentLookAngle().Y, 20, 1e-3);
}

using HandViewTest = PlayerViewTest;

/// A learner whose right hand holds the tablet "Pad", a copy of the template of that name.
constexpr std::string_view HoldingPad = R"(<Player KivtabTag="Tablet"><Hands>
    <Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary">
        <CurrentElement xsi:type="ElementModel" Id="Pad" SourceId="Pad" Tags="Tablet"/></Hand>
    <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)";

TEST_F(HandViewTest, TheTabletRisesToTheViewAndSinksToItsCorner) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    HandView& hand = GetPlayerView().GetHandView(HandType::Primary);
    const auto& rightHand = Find<ViewModels::Hand>("RightHand");
    // HoldingPad gives the player's KivtabTag and the element's Tags the same word. The assertion
    // makes sure the element counts as the tablet before its movement is tested.
    ASSERT_TRUE(rightHand.IsHoldingKivtab());
    const Kelvo::Camera& camera = *GetPlayerView().GetCamera();
    const GameObject& pad = *CastOrThrow<Views::ElementView>(rightHand.GetCurrentElement()->GetView()).GetGameObject();
    // The scale factor serves as the distance from the camera: it is the third coordinate of the
    // viewport points below, whose first two run from 0 to 1 across the view.
    const float depth = GetPlayerView().GetCameraSetting().GetKivtabScaleFactor();
    int finished = 0;
    hand.EnlargingKivtabMovementFinished += {Testing::Owner(), [&] { ++finished; }};

    // Found again because the reference above is const and the setter changes the hand.
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    RunFor(0.3);
    // The state runs from 0 in the corner to 1 raised. The wide bounds prove that the tablet moves
    // gradually without fixing its speed; after 0.8 in all it must be exactly 1, with the finished
    // event raised once.
    const float halfway = hand.GetKivtabPositionState();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    RunFor(0.5);
    EXPECT_EQ(hand.GetKivtabPositionState(), 1);
    EXPECT_EQ(finished, 1);
    // Raised, the tablet stands at half the view's height and left of its middle, at 0.36 of the
    // width.
    EXPECT_THAT(pad.GetTransform().GetPosition(), IsNear(camera.ViewportToWorldPoint({0.36f, 0.5f, depth})));

    // The sinking is broken off partway and turned round. One step later the state must still be
    // close to where it was, so a rise that started again from 0 would be noticed; the tolerance
    // of 0.1 leaves room for the movement of that one step.
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(false);
    RunFor(0.3);
    const float sinking = hand.GetKivtabPositionState();
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    Step();
    EXPECT_NEAR(hand.GetKivtabPositionState(), sinking, 0.1f) << "a new move starts where the last one stood";
    RunFor(1);
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(false);
    RunFor(1);
    EXPECT_EQ(hand.GetKivtabPositionState(), 0);
    // Without a "CornerGuide" the tablet's own origin goes to the corner.
    EXPECT_THAT(pad.GetTransform().GetPosition(), IsNear(camera.ViewportToWorldPoint({0, 0, depth})));
}

/// A change of room stops every motion of the room left, the tablet's among them; the tablet that was on its way up
/// ends raised before the view in the next room.
TEST_F(HandViewTest, ATabletRisingAsTheRoomChangesEndsRaisedInTheNextRoom) {
    // Set before StartLab, which reads it. The hall brings its own MainCamera and SceneCamera, so
    // the player arrives in front of a different view.
    ExtraScenes = {{"Hall", R"(<Scene Id="Hall" AssetPath="hall"/>)",
                    R"({"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
                       {"name":"SceneCamera","translation":[3,2,1]})",
                    "1,2"}};
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    // This reference is used again after the change of room, so the test relies on the hand's view
    // living through it.
    HandView& hand = GetPlayerView().GetHandView(HandType::Primary);
    int finished = 0;
    hand.EnlargingKivtabMovementFinished += {Testing::Owner(), [&] { ++finished; }};
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    RunFor(0.2);
    // A tablet already raised would make the rest of the test prove nothing, so the change of room
    // must fall within the rise.
    ASSERT_LT(hand.GetKivtabPositionState(), 0.9f) << "the tablet is on its way up";
    GetEngine().GetScenes()->ShowScene("Hall");
    // The scene's id alone does not tell that the player stands in the new room, so the wait also
    // asks for the player to be shown.
    ASSERT_TRUE(RunUntil(
        [&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall" && GetPlayerView().IsPlayerShown(); }, 5));
    RunFor(1);
    EXPECT_EQ(hand.GetKivtabPositionState(), 1);
    // The interrupted rise must report its end exactly once: neither lost with the room that was
    // left nor repeated in the next.
    EXPECT_EQ(finished, 1);
    // Camera and tablet are looked up after the change, so the expected point is worked out from
    // the view of the hall.
    const Kelvo::Camera& camera = *GetPlayerView().GetCamera();
    const GameObject& pad =
        *CastOrThrow<Views::ElementView>(Find<ViewModels::Hand>("RightHand").GetCurrentElement()->GetView())
             .GetGameObject();
    const float depth = GetPlayerView().GetCameraSetting().GetKivtabScaleFactor();
    EXPECT_THAT(pad.GetTransform().GetPosition(), IsNear(camera.ViewportToWorldPoint({0.36f, 0.5f, depth})));
}

/// A learner who raises the tablet at one bench, and goes on to another while it is up, still looks at that other bench
/// when they put the tablet away: the camera turns back to its look before the tablet only where that look was had.
TEST_F(HandViewTest, PuttingTheTabletAwayAfterAJumpKeepsTheViewTheJumpArrivedAt) {
    // Also read by StartLab, so it comes first.
    SettingsAttributes = R"(NavigationMode="Classic")";
    // The two scene cameras differ widely: the shelf's is turned 40 degrees about the vertical
    // axis and tilted by 10, the bench's is turned 50 the other way and tilted by 20. With 90
    // degrees between the turns, the tolerance of 0.5 below cannot mistake one look for the other.
    StartLab(R"(<Element Id="Shelf" GameObjectId="Shelf" IsFocusable="true"/>
                <Element Id="Bench" GameObjectId="Bench" IsFocusable="true"/>)",
             HoldingPad,
             R"(,{"name":"Shelf","translation":[-2,1,3],"children":[4],
                  "extras":{"components":[{"type":"BoxCollider","Size":[1,0.5,0.5]}]}},
                {"name":"SceneCamera","translation":[0,0.5,-1],"rotation":[-0.0818996,0.3407187,0.029809,0.9361168],
                  "extras":{"components":[{"type":"Camera"}]}},
                {"name":"Bench","translation":[2,1,3],"children":[6],
                  "extras":{"components":[{"type":"BoxCollider","Size":[1,0.5,0.5]}]}},
                {"name":"SceneCamera","translation":[0,0.5,-1],"rotation":[-0.1573787,-0.4161977,-0.0733869,0.8925389],
                  "extras":{"components":[{"type":"Camera"}]}})",
             ",3,5", {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    auto& focus = *GetEngine().GetFocusManager();
    auto& hand = Find<ViewModels::Hand>("RightHand");
    const Kelvo::Transform& eye = GetPlayerView().GetCamera()->GetTransform();
    // Waits until the focus has arrived and the move is over, so the camera's rotation can be read
    // as settled. Returning nothing is what lets ASSERT_TRUE be used inside the lambda.
    const auto goTo = [&](const std::string& id) {
        focus.Focus(&Find<ViewModels::Element>(id), false);
        ASSERT_TRUE(RunUntil(
            [&] { return focus.GetFocusedObject() == &Find<ViewModels::Element>(id) && !focus.IsFocusInProgress(); },
            2));
        RunFor(0.1);
    };
    goTo("Shelf");
    // Kept by value, because eye is a reference to the live transform and turns with the camera.
    const Kelvo::Quaternion atTheShelf = eye.GetRotation();
    hand.SetIsKivtabEnlarged(true);
    RunFor(1);
    EXPECT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), atTheShelf), 0.5f) << "with nobody speaking, nobody to face";

    goTo("Bench");
    // The expected look comes from the bench's SceneCamera and not from the eye, so the assertion
    // after it also proves that the jump arrived while the tablet was up.
    const Kelvo::Quaternion atTheBench = ObjectOf("Bench").GetTransform().Find("SceneCamera")->GetRotation();
    ASSERT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), atTheBench), 0.5f);
    hand.SetIsKivtabEnlarged(false);
    RunFor(1);
    EXPECT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), atTheBench), 0.5f)
        << "the view turned to " << eye.GetEulerAngles().ToString() << ", the shelf's look "
        << atTheShelf.EulerAngles().ToString() << ", from the bench's " << atTheBench.EulerAngles().ToString();
}

/// The tablet's rise works out the hand's pose in the camera's space. Its widgets, in a panel put in for them, are told
/// of that visit as if the hand had stood under the camera: where a panel above the camera, or one put on the tablet
/// over theirs, would take them, the panel put in for them leaves, and they are drawn by the panel that serves them.
class TabletWidgetsTest : public HandViewTest, public testing::WithParamInterface<bool> {};

/// A label on a screen below the tablet that the right hand holds.
struct LabelOnThePad {
    // The members are references: the struct owns nothing and is valid as long as the objects in
    // the lab are.
    GameObject& Pad;
    GameObject& Screen;
    Kelvo::UILabel& Label;
};

// Expects a started lab whose hand holds an element with a view. No panel is added here: the label
// receives one of its own by the next Step, which is why the tests step once before they ask for
// it.
LabelOnThePad PutALabelOnThePad(const ViewModels::Hand& rightHand) {
    GameObject& pad = *CastOrThrow<Views::ElementView>(rightHand.GetCurrentElement()->GetView()).GetGameObject();
    GameObject& screen = GameObject::Create("Screen");
    screen.GetTransform().SetParent(&pad.GetTransform(), false);
    Kelvo::UILabel& label = screen.AddComponent<Kelvo::UILabel>();
    label.SetText("Mission 1");
    return {pad, screen, label};
}

// The parameter becomes part of the test's name: true is the panel on the camera, false the one on
// the tablet.
INSTANTIATE_TEST_SUITE_P(Panels, TabletWidgetsTest, testing::Bool(), [](const auto& onCamera) {
    return onCamera.param ? std::string("AboveTheCamera") : std::string("OnTheTablet");
});

TEST_P(TabletWidgetsTest, AreToldOfTheVisitOfTheCameraWhereAPanelWouldTakeThem) {
    constexpr int ScreenLayer = 5;
    const bool isPanelOnTheCamera = GetParam();
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    // The const belongs to the binding and not to the objects, since the struct's members are
    // references. That is why the label's objects can still be changed below.
    const auto [pad, screen, label] = PutALabelOnThePad(Find<ViewModels::Hand>("RightHand"));
    screen.SetLayer(ScreenLayer);
    Step();
    // A weak reference does not keep the panel alive, so Get turning null later shows that the
    // panel is gone.
    const Weak<Kelvo::UIPanel> putIn = label.GetPanel();
    ASSERT_TRUE(putIn.Get());
    ASSERT_FALSE(putIn->IsCopied()) << "put in for the widget";
    // Makes sure the starting point is the intended one: the label's panel sits on the label's own
    // object and was put in for it, before a serving panel is added elsewhere.
    ASSERT_EQ(&putIn->GetGameObject(), &screen);
    // The parameter picks the place of the serving panel. It is added before the rise begins, so
    // it is already there when the hand's pose is first worked out.
    const Kelvo::UIPanel& serving =
        (isPanelOnTheCamera ? GetPlayerView().GetCamera()->GetGameObject() : pad).AddComponent<Kelvo::UIPanel>();

    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    Step();
    EXPECT_FALSE(putIn.Get()) << "the panel put in for the widget stays";
    // A panel on the tablet stays above the label in the tree, so it must be the one that draws
    // it. With the panel on the camera the test only asks that the put-in panel leaves.
    if (!isPanelOnTheCamera) {
        EXPECT_EQ(label.GetPanel(), &serving);
    }
    // Swapping the panels must not hold up the movement, so the rise is followed to its end.
    RunFor(1);
    EXPECT_EQ(GetPlayerView().GetHandView(HandType::Primary).GetKivtabPositionState(), 1);
}

/// The panels below the hand are looked for again once the tree has changed: a panel put on the tablet while it rises
/// takes the widgets at the next step of the rise.
TEST_F(HandViewTest, APanelPutOnTheRisingTabletTakesItsWidgetsAtTheNextStep) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    const auto [pad, screen, label] = PutALabelOnThePad(Find<ViewModels::Hand>("RightHand"));
    Step();
    const Weak<Kelvo::UIPanel> putIn = label.GetPanel();
    ASSERT_TRUE(putIn.Get());

    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    RunFor(0.2);
    // With no other panel on the way up, the rise must leave the put-in panel alone. This shows
    // that its later disappearance comes from the panel added below.
    ASSERT_TRUE(putIn.Get()) << "the hand's pose was worked out without telling the widgets";
    // The tablet must still be rising, or the Step below would not be a step of the rise.
    ASSERT_LT(GetPlayerView().GetHandView(HandType::Primary).GetKivtabPositionState(), 0.9f);
    const Kelvo::UIPanel& serving = pad.AddComponent<Kelvo::UIPanel>();
    Step();
    EXPECT_FALSE(putIn.Get()) << "the panel put in for the widget stays";
    EXPECT_EQ(label.GetPanel(), &serving);
}

TEST_F(HandViewTest, APointerAsksTheLearnerToLookAtTheTablet) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    auto& hand = Find<ViewModels::Hand>("RightHand");
    const GameObject& pad = *CastOrThrow<Views::ElementView>(hand.GetCurrentElement()->GetView()).GetGameObject();
    hand.SetIsKivtabHintActive(true);
    // Stays null if no child matches, which the assertion after the loop reports. The name is
    // compared by its beginning, so anything that follows "PointerUI" is accepted.
    Ptr<GameObject> pointer;
    for (const Ptr<Kelvo::Transform> child : pad.GetTransform().GetChildren()) {
        if (child->GetGameObject().GetName().starts_with("PointerUI")) {
            pointer = child->GetGameObject();
        }
    }
    ASSERT_TRUE(pointer);
    EXPECT_TRUE(pointer->IsActiveSelf());
    hand.SetIsKivtabHintActive(false);
    // Switching the hint off deactivates the pointer and keeps the object, so the pointer held
    // here can be checked again when the hint returns.
    EXPECT_FALSE(pointer->IsActiveSelf());
    hand.SetIsKivtabHintActive(true);
    EXPECT_TRUE(pointer->IsActiveSelf()) << "the same pointer comes back";
}

TEST_F(HandViewTest, BothHandsTakeTheSameRandomSkinColourAndKeepIt) {
    std::vector<Ref<Kelvo::Material>> gloves;
    // StartLab uses this to change the hands before the player takes them over. Each hand gets its
    // own material, right first and left second, so equal colours cannot come from a shared
    // material.
    PrepareHands = [&](GameObject& hands) {
        for (const char* name : {"RightHand", "LeftHand"}) {
            auto& config =
                hands.GetTransform().Find(name)->GetGameObject().AddComponent<Shared::Components::SkinColorConfig>();
            for (int shade = 0; shade < 8; ++shade) {
                // The greys go from 0 to 7/8 = 0.875, so a red value below 1 shows that a shade
                // from the list was applied.
                const float grey = static_cast<float>(shade) / 8;
                config.SkinColors.push_back({std::to_string(shade), {grey, grey, grey, 1}});
            }
            gloves.push_back(Make<Kelvo::Material>(Kelvo::ShaderNames::Standard));
            config.Materials = {gloves.back()};
        }
    };
    StartLab("", R"(<Player RandomizeSkinColor="true"><Hands>
        <Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
        <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)");
    const Kelvo::Color chosen = gloves[0]->GetColor();
    EXPECT_LT(chosen.r, 1) << "one of the shades";
    EXPECT_EQ(gloves[1]->GetColor(), chosen);
    // Overwriting the colour makes the last check count: without it the material would still have
    // the chosen colour even if showing the hand again did nothing.
    gloves[0]->SetColor(Kelvo::Color::Red);
    GetPlayer().Hide();
    RunFor(0.5);
    GetPlayer().Show();
    EXPECT_EQ(gloves[0]->GetColor(), chosen) << "shown again, the hand takes the colour it had";
}

TEST_F(HandViewTest, OnAHeadsetTheTabletOrbitsTheEye) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    HandView& hand = GetPlayerView().GetHandView(HandType::Primary);
    Kelvo::Transform& camera = GetPlayerView().GetCamera()->GetTransform();
    // The guide stands beside the camera and marks the eye that the poses are measured from. It is
    // made after StartLab, so the hand has to pick it up when a pose is asked for.
    GameObject& guide = GameObject::Create("CenterEyeGuide", *camera.GetParent());
    guide.GetTransform().SetLocalPosition({0.01f, 0.05f, 0});
    const Kelvo::Transform& space = GetPlayerView().GetCameraSetting().GetPlayerHandsRootParent()->GetTransform();
    GameObject& pad =
        *CastOrThrow<Views::ElementView>(Find<ViewModels::Hand>("RightHand").GetCurrentElement()->GetView())
             .GetGameObject();
    // A pose gives the position of the hand, but the rules are about the tablet. So the hand is
    // put there, the tablet moves with it, and the offset from tablet to eye is taken in the space
    // of the hands root's parent. The pose's angle is not applied here and is checked by itself.
    const auto padFromEye = [&](const HandView::PositionAndAngle& pose) {
        hand.GetGameObject()->GetTransform().SetPosition(pose.Position);
        return space.InverseTransformPoint(pad.GetTransform().GetPosition()) -
               space.InverseTransformPoint(guide.GetTransform().GetPosition());
    };
    const float d15 = 15 * Kelvo::Mathf::Deg2Rad;
    const float d60 = 60 * Kelvo::Mathf::Deg2Rad;

    const HandView::PositionAndAngle raised = hand.GetActivatedKivtabPositionAndAngle(pad, false);
    // At a distance of 0.5 and 15 degrees down, the tablet is about 0.129 below the eye and 0.483
    // ahead. The closer pose keeps the direction and shortens the distance to 0.35.
    EXPECT_THAT(padFromEye(raised), IsNear({0, -0.5f * std::sin(d15), 0.5f * std::cos(d15)})) << "ahead, 15 below";
    EXPECT_THAT(raised.Angle, IsNear({-46, 0, 0}));
    const HandView::PositionAndAngle closer = hand.GetActivatedKivtabPositionAndAngle(pad, true);
    EXPECT_THAT(padFromEye(closer), IsNear({0, -0.35f * std::sin(d15), 0.35f * std::cos(d15)}));
    const HandView::PositionAndAngle resting = hand.GetDeactivatedKivtabPositionAndAngle(pad);
    // Of the distance 0.55, 60 degrees down takes 0.476 below and leaves 0.275 level. Turning that
    // 60 degrees to the left gives 0.238 to the side and 0.1375 ahead; the final 0.5 is cos 60.
    EXPECT_THAT(padFromEye(resting),
                IsNear({-0.55f * std::cos(d60) * std::sin(d60), -0.55f * std::sin(d60), 0.55f * std::cos(d60) * 0.5f}))
        << "60 below, turned 60 to the left of a right-handed learner";
    EXPECT_THAT(resting.Angle, IsNear({-1, -60, 0}));

    // The eye's depth counts against the distance; tablets were placed against that.
    guide.GetTransform().SetLocalPosition({0.01f, 0.05f, 0.02f});
    // The eye has moved 0.02 forward and the tablet comes 0.02 nearer, so the gap shrinks by 0.04,
    // from about 0.483 to 0.443.
    EXPECT_NEAR(padFromEye(hand.GetActivatedKivtabPositionAndAngle(pad, false)).z, 0.5f * std::cos(d15) - 0.04f, 1e-3f);
}

TEST_F(HandViewTest, PlaysTheGestureOfWhatItHolds) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    RecordingHandController& right = ControllerOf(HandType::Primary);
    // Drops whatever was recorded while the lab started with the tablet in hand, so the list holds
    // just the gesture.
    right.Requests.clear();
    Find<ViewModels::Hand>("RightHand").SetCurrentGesture("Point");
    EXPECT_THAT(right.Requests, testing::ElementsAre("Gesture Point"));
    right.Requests.clear();
    Find<ViewModels::Hand>("LeftHand").SetCurrentGesture("Point");
    // The left controller's list is not cleared first, so this also requires that nothing was
    // asked of the empty hand during the start.
    EXPECT_THAT(ControllerOf(HandType::Secondary).Requests, testing::IsEmpty()) << "an empty hand makes no gesture";
}

} // namespace
