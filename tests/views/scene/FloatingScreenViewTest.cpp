/*
 * Checks the dashed line that joins a screen to its label, and the screens that float beside
 * elements in a lab. The line is tested alone in a bare scene. The lab tests go through
 * StartWithScreensAt, which writes matching document and glTF nodes and waits until each screen's
 * billboard has the player's camera. They then show and hide through the view models and inspect
 * the objects of the views. The last test loads a lab whose GUI views have no platform to draw on.
 */
#include "addons/rendering/LineDrawer.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/SceneTest.h"

namespace {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;

using FloatingScreenLineTest = Testing::SceneTest;

TEST_F(FloatingScreenLineTest, TheDashedLineRunsEvenlyFromTheScreenToItsLabelAndFollowsThem) {
    GameObject& screen = GameObject::Create("FloatingScreen");
    GameObject& linePoint = GameObject::Create("LinePoint", screen.GetTransform());
    GameObject& label = GameObject::Create("Label");
    label.GetTransform().SetPosition({1, 2, 0});
    auto& drawer = screen.AddComponent<LineDrawer>();
    drawer.FirstObject = linePoint;
    drawer.SecondObject = label;
    // Segment counts the points, both ends included. Five points lie a quarter of the way apart,
    // so index 2 is halfway: (0.5, 1, 0) for a label at (1, 2, 0).
    drawer.Segment = 5;
    RunFrames();
    // The test adds no LineRenderer itself; the drawer brings it.
    const Kelvo::LineRenderer& line = *screen.GetComponent<Kelvo::LineRenderer>();
    ASSERT_EQ(line.GetPositionCount(), 5);
    EXPECT_THAT(line.Positions[0], IsNear({0, 0, 0}));
    EXPECT_THAT(line.Positions[2], IsNear({0.5f, 1, 0}));
    EXPECT_THAT(line.Positions[4], IsNear({1, 2, 0}));
    EXPECT_FLOAT_EQ(line.StartWidth, 0.01f);

    label.GetTransform().SetPosition({-1, 0, 2});
    RunFrames();
    EXPECT_THAT(line.Positions[4], IsNear({-1, 0, 2}));
    label.Destroy();
    // With two frames the drawer runs at least once without the label, even if the destruction
    // takes effect only at the end of the first.
    RunFrames(2);
    EXPECT_THAT(line.Positions[4], IsNear({-1, 0, 2})) << "a missing end leaves the line as it was";
}

} // namespace

#include "LabRigFixture.h"
#include "platform/system/Debug.h"
#include "viewmodels/scene/screens/FloatingScreen.h"
#include "views/gui/GUIViewTypes.h"
#include "views/player/relative/Billboard.h"
#include "views/player/relative/FollowTransform.h"
#include "views/scene/screens/FloatingScreenView.h"

namespace {

using namespace Zemra::Zarar;
using Testing::IsNear;

/// Elements with a floating screen each, and the picture of the label base that content brings.
class FloatingScreenViewTest : public Testing::LabRigFixture {
protected:
    FloatingScreenViewTest() {
        UseGUIViews();
        Kelvo::Debug::LogMessageReceived() +=
            {Testing::Owner(), [this](const std::string& message, const std::string&, Kelvo::LogType type) {
                 // Warnings and plain messages do not count as failures.
                 if (type == Kelvo::LogType::Error || type == Kelvo::LogType::Exception) {
                     Failures.push_back(message);
                 }
             }};
    }

    /// What the platform's loop caught and logged.
    std::vector<std::string> Failures;

    /// Each element is a box at that place with a screen spot "Spot" under it. Without a spawn point the player stands
    /// at (-3, 0, 3) and looks along z.
    void StartWithScreensAt(const std::vector<std::pair<std::string, Vector3>>& elements) {
        std::string documents;
        std::string nodes;
        std::string indices;
        // StartLab writes nodes 0 to 2, the root and two cameras, so the first element is node 3
        // and its spot node 4. Each element takes two numbers: for two elements the root gets
        // ",3,5" and the spots are 4 and 6.
        int index = 3;
        for (const auto& [id, place] : elements) {
            documents += Format(R"(<Element Id="{0}" GameObjectId="{0}"><Screens>
                <FloatingScreen Id="{0}Screen" GameObjectId="Spot" GUIScreenItem="Home"/></Screens></Element>)",
                                id);
            // The z is negated because glTF counts it the other way: an element at z 6 is written
            // with -6.
            nodes += Format(R"(,{{"name":"{0}","translation":[{1},{2},{3}],"children":[{4}],
                  "extras":{{"components":[{{"type":"BoxCollider","Size":[0.4,0.4,0.4]}}]}}}},
                {{"name":"Spot","extras":{{"components":[{{"type":"BoxCollider","Size":[0.01,0.3,0.4]}}]}}}})",
                            id, place.x, place.y, -place.z, index + 1);
            indices += Format(",{0}", index);
            index += 2;
        }
        // Has to precede StartLab, during which these messages are logged.
        ExpectUnlistedBundles({"lab", "templates", "StickyBase"});
        StartLab(documents, std::string(Hands) + R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)", nodes,
                 indices, {{"StickyBase", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
                    "nodes":[{"name":"StickyBase"}]})"}});
        // Without this wait a test could get a floating object that has no camera yet, or none at
        // all.
        for (const auto& [id, place] : elements) {
            ASSERT_TRUE(RunUntil([&] { return IsFacingTheCamera(id + "Screen"); }, 5)) << id;
        }
    }

    Views::FloatingScreenView& ViewOfScreen(const std::string& id) const {
        return CastOrThrow<Views::FloatingScreenView>(Find<ViewModels::FloatingScreen>(id).GetView());
    }
    // Dereferences unchecked, so the screen must be shown; once its element hides, the view
    // returns null.
    GameObject& FloatingPartOf(const std::string& id) const { return *ViewOfScreen(id).GetFloatingScreenGameObject(); }
    bool IsFacingTheCamera(const std::string& id) const {
        // A missing object or billboard counts as not facing, so this can be polled from the start
        // of the lab.
        const Ptr<GameObject> floating = ViewOfScreen(id).GetFloatingScreenGameObject();
        const Ptr<Components::Billboard> billboard =
            floating ? floating->GetComponent<Components::Billboard>() : nullptr;
        return billboard && billboard->Camera == GetPlayerView().GetCamera();
    }
};

TEST_F(FloatingScreenViewTest, FloatsBesideItsLabelJoinedByALineAndHidesWithIt) {
    StartWithScreensAt({{"Oven", {-2, 1, 6}}});
    Views::FloatingScreenView& view = ViewOfScreen("OvenScreen");
    GameObject& floating = FloatingPartOf("OvenScreen");
    EXPECT_EQ(floating.GetTransform().GetParent()->GetGameObject().GetName(), "FloatingScreens");
    const Ptr<Components::FollowTransform> follower = floating.GetComponent<Components::FollowTransform>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->Target, view.GetLabelBaseGameObject());
    // The label gives the position only; the Billboard on the same object turns it to the camera.
    EXPECT_FALSE(follower->IsFollowingRotation);
    const LineDrawer& line = *floating.GetComponent<LineDrawer>();
    EXPECT_EQ(line.FirstObject, view.GetLinePointGameObject());
    EXPECT_EQ(line.Segment, 20);

    // Hiding the GUI only deactivates the object, which is kept. Hiding the element, further down,
    // makes the view give it up, so `floating` must not be used after that.
    Find<ViewModels::FloatingScreen>("OvenScreen").SetIsGUIVisible(false);
    EXPECT_FALSE(floating.IsActiveSelf());
    Find<ViewModels::FloatingScreen>("OvenScreen").SetIsGUIVisible(true);
    EXPECT_TRUE(floating.IsActiveSelf());

    // The player at (-3, 0, 3) is sqrt(1 + 1 + 9) = 3.3 away from the oven.
    RunFor(1);
    EXPECT_THAT(Failures, testing::IsEmpty()) << "the player stands farther off than a screen is shown from";

    Find<ViewModels::Element>("Oven").Hide();
    Step();
    EXPECT_FALSE(view.GetFloatingScreenGameObject());
}

// The player stands at x -3 and looks along z. The oven at x -2 is to the right, so its screen
// goes 0.6 to the left; the fridge at x -4 is to the left and gets +0.6.
TEST_F(FloatingScreenViewTest, ALabelInTheLeftHalfOfTheViewPutsTheScreenToItsRight) {
    StartWithScreensAt({{"Oven", {-2, 1, 6}}, {"Fridge", {-4, 1, 6}}});
    for (const auto& [screen, offset] :
         {std::pair{"OvenScreen", Vector3{-0.6f, 0.2f, 0}}, std::pair{"FridgeScreen", Vector3{0.6f, 0.2f, 0}}}) {
        SCOPED_TRACE(screen);
        Components::FollowTransform& follower = *FloatingPartOf(screen).GetComponent<Components::FollowTransform>();
        EXPECT_THAT(follower.PositionOffset, IsNear(offset));
        Find<ViewModels::FloatingScreen>(screen).SetIsGUIVisible(false);
        // A wrong offset is set while the screen is hidden, so the right one afterwards can only
        // come from showing it.
        follower.PositionOffset = {0, 1, 0};
        Find<ViewModels::FloatingScreen>(screen).SetIsGUIVisible(true);
        EXPECT_THAT(follower.PositionOffset, IsNear(offset)) << "showing it again restores its side";
    }
}

TEST_F(FloatingScreenViewTest, AFloatingScreenShownAgainFacesTheCameraAgain) {
    StartWithScreensAt({{"Oven", {-2, 1, 6}}});
    Find<ViewModels::Element>("Oven").Hide();
    Step();
    Find<ViewModels::Element>("Oven").Show();
    Step();
    // Looked up again through the view, which dropped its object on Hide. One Step after Show has
    // to be enough, as nothing polls here.
    ASSERT_TRUE(ViewOfScreen("OvenScreen").GetFloatingScreenGameObject());
    EXPECT_TRUE(IsFacingTheCamera("OvenScreen"));
    EXPECT_FALSE(IsNear(Vector3::One).Matches(FloatingPartOf("OvenScreen").GetTransform().GetLocalScale()))
        << "it is scaled for its distance to the camera";
}

TEST_F(FloatingScreenViewTest, EveryFloatingScreenPlacesItsLineAfterAnArrangementUntilItHides) {
    StartWithScreensAt({{"Oven", {-2, 1, 6}}, {"Fridge", {-4, 1, 6}}});
    // Far from both elements, so a line point still here has not been placed again.
    const Vector3 away{50, 50, 50};
    const auto isPlacedAgain = [&](const std::string& id) {
        return !IsNear(away).Matches(ViewOfScreen(id).GetLinePointGameObject()->GetTransform().GetPosition());
    };
    for (const char* id : {"OvenScreen", "FridgeScreen"}) {
        ViewOfScreen(id).GetLinePointGameObject()->GetTransform().SetPosition(away);
    }
    // The test triggers no arrangement; it has to come round by itself within this time.
    RunFor(1.5);
    EXPECT_TRUE(isPlacedAgain("OvenScreen"));
    EXPECT_TRUE(isPlacedAgain("FridgeScreen"));

    Find<ViewModels::Element>("Fridge").Hide();
    Step();
    // If one screen's hiding ended the arrangement for all, this point would stay at (50, 50, 50).
    ViewOfScreen("OvenScreen").GetLinePointGameObject()->GetTransform().SetPosition(away);
    RunFor(1.5);
    EXPECT_TRUE(isPlacedAgain("OvenScreen")) << "the other screen's hiding leaves it in the arrangement";
}

} // namespace

namespace {

/// GUI views without the platform make no objects.
class FloatingScreenWithoutPlatformTest : public Testing::LabRigFixture {
protected:
    // UseGUIViews is left out, so this fixture sets up neither an overlay nor the SceneRoots.
    FloatingScreenWithoutPlatformTest() { Views::GUI::RegisterGUIViewMappings(GetRegistry()); }
};

// The spot asks for a GUI screen that gets no objects here. Loading must pass over that without an
// error and still reach the point where the player is shown.
TEST_F(FloatingScreenWithoutPlatformTest, TheLabStillLoadsAndShowsThePlayer) {
    StartLab(R"(<Element Id="Oven" GameObjectId="Oven"><Screens>
        <FloatingScreen Id="Front" GameObjectId="Spot" GUIScreenItem="Home"/></Screens></Element>)",
             std::string(Hands) + R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)",
             R"(,{"name":"Oven","children":[4]},
                {"name":"Spot","extras":{"components":[{"type":"BoxCollider","Size":[0.01,0.3,0.4]}]}})",
             ",3");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    EXPECT_TRUE(GetPlayerView().IsPlayerShown());
}

} // namespace
