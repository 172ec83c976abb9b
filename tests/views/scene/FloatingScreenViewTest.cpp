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
    drawer.Segment = 5;
    RunFrames();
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
    RunFrames(2);
    EXPECT_THAT(line.Positions[4], IsNear({-1, 0, 2})) << "a missing end leaves the line as it was";
}

} // namespace

#include "LabRigFixture.h"
#include "viewmodels/scene/screens/FloatingScreen.h"
#include "views/gui/GUIViewTypes.h"
#include "views/player/relative/FollowTransform.h"
#include "views/scene/screens/FloatingScreenView.h"

namespace {

using namespace Zemra::Zarar;

class FloatingScreenViewTest : public Testing::LabRigFixture {
protected:
    FloatingScreenViewTest() {
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
    }

    Views::FloatingScreenView& ViewOfScreen(const std::string& id) const {
        return CastOrThrow<Views::FloatingScreenView>(Find<ViewModels::FloatingScreen>(id).GetView());
    }
};

TEST_F(FloatingScreenViewTest, FloatsBesideItsLabelJoinedByALineAndHidesWithIt) {
    StartLab(R"(<Element Id="Oven" GameObjectId="Oven"><Screens>
        <FloatingScreen Id="Front" GameObjectId="Spot" GUIScreenItem="Home"/></Screens></Element>)",
             std::string(Hands) + R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)",
             R"(,{"name":"Oven","translation":[1,1,2],"children":[4],
                  "extras":{"components":[{"type":"BoxCollider","Size":[0.4,0.4,0.4]}]}},
                {"name":"Spot","extras":{"components":[{"type":"BoxCollider","Size":[0.01,0.3,0.4]}]}})",
             ",3");
    Views::FloatingScreenView& view = ViewOfScreen("Front");
    ASSERT_TRUE(RunUntil([&] { return view.GetFloatingScreenGameObject() != nullptr; }, 5));
    GameObject& floating = *view.GetFloatingScreenGameObject();
    EXPECT_EQ(floating.GetTransform().GetParent()->GetGameObject().GetName(), "FloatingScreens");
    const Ptr<Components::FollowTransform> follower = floating.GetComponent<Components::FollowTransform>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->Target, view.GetLabelBaseGameObject());
    EXPECT_FALSE(follower->IsFollowingRotation);
    const LineDrawer& line = *floating.GetComponent<LineDrawer>();
    EXPECT_EQ(line.FirstObject, view.GetLinePointGameObject());
    EXPECT_EQ(line.Segment, 20);

    Find<ViewModels::FloatingScreen>("Front").SetIsGUIVisible(false);
    EXPECT_FALSE(floating.IsActiveSelf());
    Find<ViewModels::FloatingScreen>("Front").SetIsGUIVisible(true);
    EXPECT_TRUE(floating.IsActiveSelf());
    EXPECT_TRUE(follower->PositionOffset == Vector3(0.6f, 0.2f, 0) ||
                follower->PositionOffset == Vector3(-0.6f, 0.2f, 0));

    Find<ViewModels::Element>("Oven").Hide();
    Step();
    EXPECT_FALSE(view.GetFloatingScreenGameObject());
}

} // namespace
