/*
 * Checks how an assistant moves, turns and chooses a place to stand, by commanding the view model
 * and reading the scene object back, or by asking the view for a place. The scene's objects are
 * made before the scene starts, because the markup refers to them by GameObjectId. The model works
 * in two dimensions, with its Y standing for the scene's z. The place tests share a floor whose
 * top is at height 0 and expect places 2 m from a player at the origin.
 */
#include "SceneViewFixture.h"

#include "platform/math/Mathf.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "views/scene/scenes/AssistantView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector3;
using Testing::IsNear;
using ViewModels::Assistant;
using Views::AssistantView;

using AssistantViewTest = Testing::SceneViewFixture;

TEST_F(AssistantViewTest, AnInstantMoveArrivesAtOnceAndAGlideWritesBackWhereItEnded) {
    Kelvo::GameObject& doc = MakeBox("Doc", {0.4f, 1.7f, 0.4f});
    StartScene(R"(<Assistant Id="Doc" GameObjectId="Doc" MovementSpeed="2"/>)");
    auto& assistant = Find<Assistant>("Doc");
    EXPECT_FALSE(ViewOf("Doc").GetCollider()->IsTrigger()) << "the learner cannot walk through it";

    int completions = 0;
    // The callback has to run inside this call: the count is checked straight after it, with no
    // frame in between. The target (1, 2) becomes (1, 0, 2) in the scene.
    assistant.MoveTo(nullptr, {1, 2}, true, {Testing::Owner(), [&] { ++completions; }});
    EXPECT_THAT(doc.GetTransform().GetLocalPosition(), IsNear({1, 0, 2}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(assistant.IsMoving());

    assistant.MoveTo(nullptr, {3, 2}, false, {Testing::Owner(), [&] { ++completions; }});
    EXPECT_TRUE(assistant.IsMoving());
    // The 5 is only a limit for a glide of 2 units along x; the run ends as soon as the assistant
    // stops.
    ASSERT_TRUE(RunUntil([&] { return !assistant.IsMoving(); }, 5));
    EXPECT_EQ(completions, 2);
    EXPECT_THAT(doc.GetTransform().GetLocalPosition(), IsNear({3, 0, 2}, 0.01f));
    EXPECT_NEAR(assistant.GetPosition().X, 3, 0.01f);
    EXPECT_NEAR(assistant.GetPosition().Y, 2, 0.01f);
    // An infinite destination marks that there is none, so the last target does not linger after
    // arrival.
    EXPECT_TRUE(std::isinf(assistant.GetMoveDestination().X));
}

TEST_F(AssistantViewTest, TurnsToLookAtAPlaceAndThenRunsItsAction) {
    Kelvo::GameObject& doc = MakeBox("Doc", {0.4f, 1.7f, 0.4f});
    StartScene(R"(<Assistant Id="Doc" GameObjectId="Doc"/>)");
    auto& assistant = Find<Assistant>("Doc");
    int completions = 0;
    // Set before the look position, so that it is in place whenever the turn ends. The count of 1
    // below also rules out a second run.
    assistant.CompleteAction = {Testing::Owner(), [&] { ++completions; }};
    assistant.SetLookToPosition("5,0,0");
    RunFor(0.6);
    // From the origin, (5, 0, 0) lies along +x, which is a yaw of 90 degrees when 0 faces +z. The
    // model must hold the same angle as the object.
    EXPECT_NEAR(doc.GetTransform().GetEulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(assistant.GetRotation(), 90, 0.5f);
    EXPECT_EQ(completions, 1);
}

TEST(AssistantViewPoints, APointIsClearlyVisibleWhenItsNeighboursTwoStepsAwayAreVisibleAndApart) {
    const std::map<int, Vector3> visible = {{-2, {-0.3f, 0, 2}}, {0, {0, 0, 2}}, {2, {0.3f, 0, 2}}, {4, {0.3f, 0, 2}}};
    // The search starts at key 2 but gives the point at key 0: its neighbours at -2 and 2 are
    // recorded and lie 0.3 to either side. The point at 2 fails, as the one at 4 coincides with
    // it.
    EXPECT_THAT(AssistantView::FindClearlyVisiblePosition(2, 2, visible), testing::Optional(IsNear({0, 0, 2})));
    // The point at 0 would still qualify, but a search from 4 does not reach that far back.
    EXPECT_EQ(AssistantView::FindClearlyVisiblePosition(4, 2, visible), std::nullopt)
        << "the point at 2 has a neighbour at 4 in the same place, and 6 is not recorded";
    // The two calls differ only in z: one coordinate of 999 is enough for a position to count,
    // while 1001 in all three is refused.
    EXPECT_TRUE(AssistantView::IsValidPositionToLookAt({1001, 1001, 999}));
    EXPECT_FALSE(AssistantView::IsValidPositionToLookAt({1001, 1001, 1001}));
}

} // namespace

namespace {

/// An assistant on a floor of 12 by 12 m that it can walk, around a player who stands at the origin.
class AssistantPlacesTest : public Testing::SceneViewFixture {
protected:
    AssistantPlacesTest() { UseCameraOnlyPlayerView(); }

    // Call it after placing any walls, so that they already stand when the floor gets its
    // navigation surface and the scene starts. View() works only after this call, since it looks
    // up the assistant made here.
    Assistant& StartOnFloor() {
        Kelvo::GameObject& floor = Kelvo::GameObject::Create("Floor");
        // The box is 0.1 thick, so a centre at -0.05 puts its top at exactly 0.
        floor.GetTransform().SetPosition({0, -0.05f, 0});
        floor.AddComponent<Kelvo::BoxCollider>().SetSize({12, 0.1f, 12});
        floor.AddComponent<Kelvo::NavMeshSurface>();
        MakeBox("Doc", {0.4f, 1.7f, 0.4f}).GetTransform().SetPosition({4, 0, 4});
        StartScene(R"(<Assistant Id="Doc" GameObjectId="Doc"/>)");
        return Find<Assistant>("Doc");
    }

    AssistantView& View() const { return CastOrThrow<AssistantView>(Find<Assistant>("Doc").GetView()); }
};

TEST_F(AssistantPlacesTest, OnAnOpenFloorItStandsRightBeforeThePlayer) {
    StartOnFloor();
    const std::optional<Vector3> place = View().FindVisiblePosition();
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->x, 0, 0.1f);
    EXPECT_NEAR(place->z, 2, 0.1f);
    EXPECT_NEAR(place->y, 0, 0.1f);
}

TEST_F(AssistantPlacesTest, ItStandsWhereThePlayerRestsTheEyesRatherThanWhereTheyGlance) {
    StartOnFloor();
    // Only the resting angle changes; the test does not turn the camera itself. At a yaw of 90 the
    // place 2 m ahead is (2, 0, 0).
    SetDefaultCameraAngle({0, 90, 0});
    const std::optional<Vector3> place = View().FindVisiblePosition();
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->x, 2, 0.1f);
    EXPECT_NEAR(place->z, 0, 0.1f);
}

TEST_F(AssistantPlacesTest, AWallBeforeThePlayerSendsItToTheSide) {
    Kelvo::GameObject& wall = MakeBox("Wall", {2.4f, 3, 0.2f});
    wall.GetTransform().SetPosition({0, 0, 1});
    // Raises the 3 m high collider to span 0 to 3, so that it blocks sight at the eye height of
    // 1.6.
    wall.GetComponent<Kelvo::BoxCollider>()->SetCenter({0, 1.5f, 0});
    StartOnFloor();
    const std::optional<Vector3> place = View().FindVisiblePosition();
    ASSERT_TRUE(place);
    EXPECT_GT(std::abs(place->x), 1.2f);
    // The stricter check: a place 2 m away at x 1.2 has z 1.6, and its line to the player crosses
    // the wall's z of 1 at x 0.75, still behind the wall.
    EXPECT_FALSE(Kelvo::Physics::Linecast({place->x, 1.6f, place->z}, {0, 1.6f, 0}));
}

TEST_F(AssistantPlacesTest, ItStandsWhereThePlacesBesideAreInSightTooAtAnyRestingYaw) {
    // A wall before the player with a chink that only the straight look passes; beyond its ends the floor is open.
    for (const float x : {-0.57f, 0.57f}) {
        // Each wall reaches from 0.04 to 1.10 on its side, which leaves a chink 0.08 wide. A look
        // 9 degrees aside is already 0.16 off centre at the wall and is blocked.
        Kelvo::GameObject& wall = MakeBox("Wall", {1.06f, 3, 0.2f});
        wall.GetTransform().SetPosition({x, 0, 1});
        wall.GetComponent<Kelvo::BoxCollider>()->SetCenter({0, 1.5f, 0});
    }
    StartOnFloor();
    // A yaw whose angles, stepped either way, do not land on the same floats as when counted from the rest.
    SetDefaultCameraAngle({0, 0.3f, 0});
    const std::optional<Vector3> place = View().FindVisiblePosition();
    ASSERT_TRUE(place);
    // The first place, 63 degrees to the left, whose neighbours 9 degrees either way are in sight as well.
    const float angle = (0.3f - 63) * Kelvo::Mathf::Deg2Rad;
    // At 54 degrees the place itself is in sight, but its neighbour at 45 is behind the wall, so
    // 63 comes first. The yaw of -62.7 degrees gives about x -1.78 and z 0.92.
    EXPECT_NEAR(place->x, 2 * std::sin(angle), 0.05f);
    EXPECT_NEAR(place->z, 2 * std::cos(angle), 0.05f);
}

} // namespace
