/*
 * Builds small scenes of shadow quads, has them merged into one mesh, and checks both the merged
 * data and the drawn pixels. A test adds its shadows first and then calls Batch(), which runs the
 * setup and one frame and hands back the component of the current combined object. That object is
 * reached through static calls, so a later setup affects what an earlier reference points to.
 */
#include "addons/AddonTypes.h"
#include "addons/rendering/ShadowBatching.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/SceneTypes.h"
#include "support/DrawingTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Kelvo::Vector3;
using testing::ElementsAre;

class ShadowBatching : public Testing::DrawingTest {
protected:
    ShadowBatching() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Zemra::Zarar::Components::RegisterAddonTypes();
    }

    /// A flat quad on the floor, drawn in black by a material of its own.
    static GameObject& AddShadow(std::string name, Vector3 position, bool hasSecondUvs = true) {
        GameObject& object = GameObject::Create(std::move(name));
        // Copied because the UVs below, and IsReadable in one test, are changed per shadow and
        // must not reach the mesh that other quads share.
        Ref<Kelvo::Mesh> mesh = Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Quad).Copy();
        // Channel 1 repeats channel 0, or is left empty to stand for a mesh without a second set.
        mesh->SetUvs(1, hasSecondUvs ? mesh->GetUvs(0) : std::vector<Kelvo::Vector2>());
        object.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(mesh);
        object.AddComponent<Kelvo::MeshRenderer>().SetSharedMaterial(Make<Kelvo::Material>("Unlit/Texture"));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles({90, 0, 0});
        return object;
    }

    static QuintorStandardBatchingShadows& Batch() {
        QuintorStandardBatchingShadows::SetupShadowBatching();
        RunFrames(1);
        return *QuintorStandardBatchingShadows::GetCombinedObject()->GetComponent<QuintorStandardBatchingShadows>();
    }
};

TEST_F(ShadowBatching, ShadowsDrawAsOneMeshThatFollowsTheirMovesAndVisibility) {
    AddCamera({0, 3, -3}, {0, 0, 0});
    // The floor lies 0.01 below the shadows, so that the two surfaces do not compete at the same
    // depth.
    AddShape(Kelvo::PrimitiveType::Plane, {0, -0.01f, 0}, {1, 1, 1}, Kelvo::Color(0.8f, 0.8f, 0.8f));
    GameObject& left = AddShadow("Flask_Shadow", {-1, 0, 0});
    GameObject& right = AddShadow("BeakerShadow", {1, 0, 0});
    GameObject::Create("Table");
    QuintorStandardBatchingShadows& batching = Batch();

    // Two quads of 4 vertices give 8; the table has no mesh and adds none.
    EXPECT_EQ(batching.GetMesh()->GetVertexCount(), 8);
    EXPECT_THAT(batching.GetObjectAlpha()[0], 1);
    // With its own renderer off, a dark pixel at this shadow can only come from the batch.
    EXPECT_FALSE(left.GetComponent<Kelvo::MeshRenderer>()->IsEnabled());
    Draw();
    // Sampled midway between the shadows, as the brightness of bare floor.
    const float floor = ColorAt(Vector3{0, 0, 0}).r;
    EXPECT_LT(ColorAt(Vector3{-1, 0, 0}).r, floor - 0.2f) << "the left shadow is drawn by the batch";
    EXPECT_LT(ColorAt(Vector3{1, 0, 0}).r, floor - 0.2f);

    right.SetActive(false);
    left.GetTransform().SetPosition({-1, 0, 1});
    // The batch takes up the move and the hiding during a frame. The hidden shadow keeps its
    // vertices, so the count stays 8 and only its alpha, at index 1, falls to 0.
    RunFrames(1);
    EXPECT_THAT(batching.GetObjectAlpha()[1], 0);
    EXPECT_EQ(batching.GetMesh()->GetVertexCount(), 8) << "no rebuild";
    Draw();
    EXPECT_NEAR(ColorAt(Vector3{1, 0, 0}).r, floor, 0.03f) << "a hidden shadow is gone";
    EXPECT_LT(ColorAt(Vector3{-1, 0, 1}).r, floor - 0.2f) << "a moved shadow follows";
    EXPECT_NEAR(ColorAt(Vector3{-1, 0, 0}).r, floor, 0.03f);
}

TEST_F(ShadowBatching, OneShadowWithoutSecondUvsDropsThatChannelForAll) {
    AddShadow("AShadow", {0, 0, 0});
    AddShadow("BShadow", {1, 0, 0}, false);
    EXPECT_TRUE(Batch().GetMesh()->GetUvs(1).empty());
    // Looked up rather than calling Batch() again, which would repeat the setup. Channel 3 must
    // stay filled although channel 1 was dropped.
    EXPECT_EQ(QuintorStandardBatchingShadows::GetCombinedObject()
                  ->GetComponent<QuintorStandardBatchingShadows>()
                  ->GetMesh()
                  ->GetUvs(3)
                  .back(),
              Kelvo::Vector2(1, 0));
}

TEST_F(ShadowBatching, UnreadableShadowsStayOutAndASecondSetupReplacesTheFirst) {
    QuintorStandardBatchingShadows::DestroyObject();
    GameObject& locked = AddShadow("LockedShadow", {0, 0, 0});
    // Set before Batch(), since the setup decides which meshes can be merged.
    locked.GetComponent<Kelvo::MeshFilter>()->GetSharedMesh()->IsReadable = false;
    QuintorStandardBatchingShadows& first = Batch();
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("for element 'Unknown Element'")));
    EXPECT_EQ(first.GetMesh()->GetVertexCount(), 0);
    // A shadow left out of the batch must go on drawing itself.
    EXPECT_TRUE(locked.GetComponent<Kelvo::MeshRenderer>()->IsEnabled());

    Batch();
    // The locked shadow is still unreadable, so warnings from the second setup are taken here
    // unchecked.
    TakeWarnings();
    EXPECT_TRUE(first.GetGameObject().IsDestroyed() || !IsAlive(first));
}

} // namespace
