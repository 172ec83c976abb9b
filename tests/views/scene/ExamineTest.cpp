/*
 * Checks where an element is brought when the player examines it, and that it flies there and
 * back. The examiner works out a pose from the element's focus camera and the player's eye, a
 * click arms the move, and the focus and defocus events carry it out.
 */
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "engine/services/IPlayerView.h"
#include "platform/render/components/Camera.h"
#include "viewmodels/base/EventArgs.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/elements/ElementExaminer.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;
using ViewModels::Element;

class ExamineTest : public Testing::SceneViewFixture {
protected:
    // Chosen in the constructor, so that it is in place before a test starts its scene.
    ExamineTest() { UseCameraOnlyPlayerView(); }

    /// A vial 2 m ahead of the player, with its focus camera `focusDistance` from it, behind and above.
    void StartWithVial(float focusDistance) {
        GameObject& vial = MakeBox("Vial", {0.05f, 0.1f, 0.05f});
        vial.GetTransform().SetPosition({0, 1, 2});
        GameObject& focus = GameObject::Create("SceneCamera", vial.GetTransform());
        // Normalizing first keeps the direction the same for all distances: 3 puts the camera at
        // about (0, 2.05, -2.19) from the vial, 0.6 at about (0, 0.41, -0.44).
        focus.GetTransform().SetLocalPosition(Vector3{0, 2.05f, -2.2f}.Normalized() * focusDistance);
        focus.GetTransform().SetLocalEulerAngles({30, 0, 0});
        StartScene(R"(<Element Id="Vial" GameObjectId="Vial" IsFocusable="true"/>)");
    }
};

TEST_F(ExamineTest, AFarFocusCameraBringsTheElementHalfAMetreBeforeASixtyDegreeEye) {
    StartWithVial(3);
    // The 3 m are not kept. Half a metre along a view pitched by 30 degrees is 0.25 down and 0.433
    // ahead, so from an eye at 1.6 the pose is (0, 1.35, 0.433).
    const auto pose = ViewOf("Vial").GetExaminer().GetExaminePositionAndAngles();
    ASSERT_TRUE(pose);
    // The eye pitched down by 30 degrees, 0.5 m along its view.
    EXPECT_THAT(pose->Position, IsNear({0, 1.6f - 0.25f, 0.5f * std::sqrt(3.0f) / 2}));
    EXPECT_THAT(ObjectOf("Vial").GetTransform().GetPosition(), IsNear({0, 1, 2})) << "the element stays in place";
}

TEST_F(ExamineTest, ANearFocusCameraKeepsItsOwnDistance) {
    StartWithVial(0.6f);
    const auto pose = ViewOf("Vial").GetExaminer().GetExaminePositionAndAngles();
    ASSERT_TRUE(pose);
    // Measured from the eye, not from the vial's place in the scene.
    EXPECT_NEAR(Vector3::Distance(pose->Position, {0, 1.6f, 0}), 0.6f, 1e-3);
}

TEST_F(ExamineTest, AnElementThatCarriesThePlayersEyeStaysWhereItIs) {
    StartWithVial(3);
    const Ptr<Kelvo::Camera> eye = Kelvo::GameObject::Find("PlayerCamera")->GetComponent<Kelvo::Camera>();
    // Bringing the vial to the eye would now move the eye as well, so there is no pose to reach
    // and the result is empty.
    eye->GetTransform().SetParent(&ObjectOf("Vial").GetTransform(), true);
    EXPECT_FALSE(ViewOf("Vial").GetExaminer().GetExaminePositionAndAngles());
    EXPECT_THAT(ObjectOf("Vial").GetTransform().GetPosition(), IsNear({0, 1, 2}));
}

TEST_F(ExamineTest, AClickArmsTheMoveAndTheFocusFliesTheElementToTheEyeAndBack) {
    StartWithVial(3);
    GetEngine().GetPlayer()->SetIsFreeLook(true);
    auto& vial = Find<Element>("Vial");
    // Read before the flight, while the vial is still at rest, to serve as the expected end point.
    const auto pose = ViewOf("Vial").GetExaminer().GetExaminePositionAndAngles();
    // The click has to come before the focus event: it makes the element examinable.
    ViewOf("Vial").GetExaminer().OnPreviewClick();
    ASSERT_TRUE(vial.IsExaminable());
    const auto args = Make<ViewModels::Triggers::HandableEventArgs>();
    vial.PreviewFocus(&vial, *args);
    RunFor(1);
    EXPECT_THAT(ObjectOf("Vial").GetTransform().GetPosition(), IsNear(pose->Position, 0.01f));
    // The mesh collider is on only while the element is examined, and off again after the return.
    EXPECT_TRUE(ViewOf("Vial").GetMeshCollider()->IsEnabled());
    vial.PreviewDefocus(&vial, *args);
    RunFor(1);
    EXPECT_THAT(ObjectOf("Vial").GetTransform().GetPosition(), IsNear({0, 1, 2}, 0.01f));
    EXPECT_FALSE(ViewOf("Vial").GetMeshCollider()->IsEnabled());
}

} // namespace
