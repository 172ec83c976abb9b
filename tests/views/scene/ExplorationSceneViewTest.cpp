/*
 * Checks the scene in which a learner turns, moves and scales an object before the camera. Showing
 * the scene gathers the explored objects under a root, and leaving for the lab puts them back. In
 * between, changes reach the root from the view model, the scroll wheel or the view's
 * TransformObject methods. A change that breaks a limit is dropped whole instead of being cut down
 * to the limit, and accepted ones are kept in the view model too.
 */
#include "LabRigFixture.h"

#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/scene/Scene.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/scene/exploration/ExplorationSceneView.h"
#include "views/shared/SceneBehaviours.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;
using ViewModels::ExplorationScene;
using Views::ExplorationSceneView;

/// The learner leaves the lab for "Cell", where the "Nucleus" can be turned and scaled in front of the camera.
class ExplorationSceneViewTest : public Testing::LabRigFixture {
protected:
    // The attributes go into the scene's own tag and the elements into its plain Elements list,
    // beside the nucleus that is explored. Tests call this first, as the accessors below need the
    // running scene.
    void StartCell(const std::string& attributes = {}, const std::string& elements = {}) {
        // The background tints the current skybox, so there has to be one before the scene is
        // shown.
        Kelvo::RenderSettings::Current().Skybox = Make<Kelvo::Material>(Kelvo::ShaderNames::UnlitTexture);
        // The scene must be on the list before StartLab runs, since ShowScene later finds it by
        // its Id.
        ExtraScenes.push_back(
            {"Cell",
             Format(R"(<ExplorationScene Id="Cell" AssetPath="cell" {0}><ExploredElements>
                <Element Id="Nucleus" GameObjectId="Nucleus"/></ExploredElements><Elements>{1}</Elements>
                </ExplorationScene>)",
                    attributes, elements),
             R"({"name":"MainCamera","translation":[0,0,-10],"extras":{"components":[{"type":"Camera"}]}},
                {"name":"SceneCamera","translation":[0,0,-5],"extras":{"components":[{"type":"Camera"}]}},
                {"name":"Nucleus","translation":[2,1,0],
                 "extras":{"components":[{"type":"BoxCollider","Size":[0.2,0.2,0.2]}]}},
                {"name":"Cube","translation":[1,-1,0],
                 "extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.1,0.1]},
                     {"type":"WexaOnClickActionBinding"}]}})",
             "1,2,3,4"});
        StartLab("");
        // Added before the scene is shown. The tint test reads its expected colours from this
        // component.
        GetRoot().AddComponent<Zemra::Zarar::Shared::Components::ExplorationSceneElement>();
        GetEngine().GetScenes()->ShowScene("Cell", {});
        // The exploration root appears only some frames after ShowScene, so its presence is the
        // sign that the objects have been gathered.
        ASSERT_TRUE(RunUntil([&] { return View().GetRootGameObject() != nullptr; }, 10));
    }

    ExplorationScene& Cell() const { return Find<ExplorationScene>("Cell"); }
    ExplorationSceneView& View() const { return CastOrThrow<ExplorationSceneView>(Cell().GetView()); }
    // This is the object of the scene view itself. View().GetRootGameObject() is another one, the
    // root that holds the explored objects and exists only while the scene is shown.
    GameObject& GetRoot() const { return *View().GetGameObject(); }
    GameObject& Nucleus() const { return ObjectOf("Nucleus"); }
    const Kelvo::Camera& SceneCamera() const {
        return *GetRoot().GetTransform().Find("SceneCamera")->GetGameObject().GetComponent<Kelvo::Camera>();
    }
};

TEST_F(ExplorationSceneViewTest, GathersTheExploredObjectsInFrontOfTheCameraAndPutsThemBack) {
    StartCell();
    Kelvo::Transform& root = View().GetRootGameObject()->GetTransform();
    EXPECT_EQ(root.GetGameObject().GetName(), "ExplorationRoot");
    EXPECT_EQ(Nucleus().GetTransform().GetParent(), &root);
    // The root sits on the ray through the middle of the camera's view, 3 units along it.
    EXPECT_THAT(root.GetPosition(), IsNear(SceneCamera().ViewportPointToRay({0.5f, 0.5f}).GetPoint(3)));
    // A single object keeps its place relative to the scene's origin, now relative to the root.
    EXPECT_THAT(Nucleus().GetTransform().GetLocalPosition(), IsNear({2, 1, 0}));
    ASSERT_TRUE(View().GetBoundingBox());
    // The box is there for its extent and is not drawn.
    EXPECT_FALSE(View().GetBoundingBox()->GetGameObject().GetComponent<Kelvo::Renderer>()->IsEnabled());

    GetEngine().GetScenes()->ShowScene("Lab", {});
    // The root is gone once the scene has been left, and only then are the objects back in their
    // places.
    ASSERT_TRUE(RunUntil([&] { return !View().GetRootGameObject(); }, 10));
    EXPECT_THAT(Nucleus().GetTransform().GetPosition(), IsNear({2, 1, 0}));
    // Back under the scene's own object, so that a later visit can start from the same hierarchy.
    EXPECT_EQ(Nucleus().GetTransform().GetParent(), &GetRoot().GetTransform());
}

TEST_F(ExplorationSceneViewTest, ScalesOnlyWithinTheViewAndNotBelowATenth) {
    StartCell();
    Kelvo::Transform& root = View().GetRootGameObject()->GetTransform();
    RunFor(0.1);
    Cell().SetRootScale(0.5f);
    EXPECT_THAT(root.GetLocalScale(), IsNear({0.5f, 0.5f, 0.5f}));
    // Below the least scale of 0.1. The value stays at 0.5 and is not raised to 0.1.
    Cell().SetRootScale(0.05f);
    EXPECT_FLOAT_EQ(Cell().GetRootScale(), 0.5f);
    Cell().SetRootScale(200);
    EXPECT_FLOAT_EQ(Cell().GetRootScale(), 0.5f) << "the nucleus would fill more than the view";
    // The object and the stored scale must agree after a refusal too.
    EXPECT_THAT(root.GetLocalScale(), IsNear({0.5f, 0.5f, 0.5f}));
    // The upper limit is worked out from the view, so the test only brackets it between 1 and the
    // refused 200.
    EXPECT_GT(Cell().GetMaxRootScale(), 1);
    EXPECT_LT(Cell().GetMaxRootScale(), 200);
}

TEST_F(ExplorationSceneViewTest, TheScrollWheelScalesByWhatItTurnedUpToOneNotchAFrame) {
    StartCell();
    RunFor(0.1);
    // Half a notch in a frame of 0.02 s at a rate of 3 changes the scale by 0.5 * 0.02 * 3 = 0.03.
    // One and a half notches change nothing at all: they are ignored, not counted as one.
    struct Case {
        float Notches;
        float Change;
    };
    // The default rate is 3 a second, and a frame lasts a fixed step.
    for (const Case& c :
         {Case{0.5f, 0.5f * 0.02f * 3}, Case{-0.5f, -0.5f * 0.02f * 3}, Case{1.5f, 0}, Case{-1.5f, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.Notches);
        // Read anew in each round, because the scale carries over from one case to the next.
        const float before = Cell().GetRootScale();
        // Fed before the step, so that exactly one frame sees this turn of the wheel.
        Kelvo::InputFeed::Scroll({0, c.Notches});
        Step();
        EXPECT_NEAR(Cell().GetRootScale() - before, c.Change, 1e-5f);
    }
}

TEST_F(ExplorationSceneViewTest, MovesInTheCamerasPlaneButNotOutOfSight) {
    StartCell();
    Kelvo::Transform& root = View().GetRootGameObject()->GetTransform();
    const Vector3 start = root.GetPosition();
    View().TransformObjectPositionChanging({0.2f, 0.1f, 0});
    EXPECT_THAT(root.GetPosition(), IsNear(start + Vector3{0.2f, 0.1f, 0}));
    // The state keeps the position relative to the parent, hence the comparison with the local
    // position and not the world one.
    const Model::Vector3 stored = Cell().GetRootPosition();
    EXPECT_THAT((Vector3{stored.X, stored.Y, stored.Z}), IsNear(root.GetLocalPosition()));
    View().TransformObjectPositionChanging({50, 0, 0});
    // The whole step is refused: the root keeps the earlier shift and does not stop at the edge of
    // the view.
    EXPECT_THAT(root.GetPosition(), IsNear(start + Vector3{0.2f, 0.1f, 0})) << "that would leave the view";
}

TEST_F(ExplorationSceneViewTest, ATurnThatWouldTipTheTopOverIsUndone) {
    StartCell(R"(RotatePreset="ConstrainedX")");
    Kelvo::Transform& root = View().GetRootGameObject()->GetTransform();
    // The second number tips the object and the first turns it about the vertical. 80 degrees are
    // allowed, as the top still points upwards.
    View().TransformObjectRotationChanging({0, 80, 0});
    const Kelvo::Quaternion tipped = root.GetRotation();
    EXPECT_GT(Kelvo::Quaternion::Angle(tipped, Kelvo::Quaternion::Identity), 79);
    // 80 + 15 = 95 degrees would pass 90 and bring the top below, so the rotation stays at 80.
    View().TransformObjectRotationChanging({0, 15, 0});
    EXPECT_LT(Kelvo::Quaternion::Angle(root.GetRotation(), tipped), 0.01f) << "the top would have gone below";
    View().TransformObjectRotationChanging({30, 0, 0});
    EXPECT_GT(Kelvo::Quaternion::Angle(root.GetRotation(), tipped), 29) << "turning about the vertical is free";
    const Model::Vector3 stored = Cell().GetRootRotation();
    // Compared as quaternions, since different Euler angles can describe the same rotation.
    EXPECT_LT(Kelvo::Quaternion::Angle(Kelvo::Quaternion::Euler({stored.X, stored.Y, stored.Z}), root.GetRotation()),
              0.01f);
}

TEST_F(ExplorationSceneViewTest, TheOrientationCubePutsTheObjectBackInFrontUnturnedAtItsOwnSize) {
    StartCell(R"(OrientationCubeId="Cube")", R"(<Element Id="Cube" GameObjectId="Cube"/>)");
    Kelvo::Transform& root = View().GetRootGameObject()->GetTransform();
    const Vector3 front = root.GetLocalPosition();
    RunFor(0.1);
    // Scale, position and rotation are all disturbed first, so that the click has each of them to
    // restore.
    Cell().SetRootScale(0.5f);
    View().TransformObjectPositionChanging({0.2f, 0, 0});
    View().TransformObjectRotationChanging({40, 0, 0});
    GameObject& cube = ObjectOf("Cube");
    // The cube gets a root of its own, so turning the explored object does not carry it along.
    EXPECT_EQ(cube.GetTransform().GetParent()->GetGameObject().GetName(), "OrientationCubeRoot");
    // The action is called directly, which leaves pointer and ray out of the test.
    cube.GetComponent<Helpers::Ploma::WexaOnClickActionBinding>()->OnClickAction(Model::HandType::Primary, true);
    EXPECT_THAT(root.GetLocalPosition(), IsNear(front));
    EXPECT_LT(Kelvo::Quaternion::Angle(root.GetRotation(), Kelvo::Quaternion::Identity), 0.01f);
    // The click resets the transform only: the object is at 1 while the stored scale is still 0.5.
    EXPECT_THAT(root.GetLocalScale(), IsNear({1, 1, 1}));
    EXPECT_FLOAT_EQ(Cell().GetRootScale(), 0.5f) << "the scale the learner chose stays in the scene's state";
    GetEngine().GetScenes()->ShowScene("Lab", {});
    ASSERT_TRUE(RunUntil([&] { return !View().GetRootGameObject(); }, 10));
    EXPECT_THAT(cube.GetTransform().GetPosition(), IsNear({1, -1, 0})) << "the cube is put back too";
}

TEST_F(ExplorationSceneViewTest, ADarkBackgroundTintsTheSky) {
    StartCell(R"(Background="Dark")");
    const auto& element = *GetRoot().GetComponent<Zemra::Zarar::Shared::Components::ExplorationSceneElement>();
    EXPECT_EQ(Kelvo::RenderSettings::Current().Skybox->GetColor("_Tint"), element.DarkBackgroundTintColor);
    // Applied at once while the scene is shown: no frame passes before the tint is read.
    Cell().SetBackground(Model::Enums::ExplorationBackground::Light);
    EXPECT_EQ(Kelvo::RenderSettings::Current().Skybox->GetColor("_Tint"), element.LightBackgroundTintColor);
}

} // namespace
