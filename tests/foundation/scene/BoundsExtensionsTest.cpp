/*
 * Checks how the sizes and centres of scene objects are measured and put to use: fitting
 * colliders, testing the field of view, centring pivots. Most tests build small blocks with known
 * bounds below one stand object and compare the results with sums that can be done by hand. The
 * last two cover switching renderers and copying components through a hierarchy. Removed
 * components leave at the end of a frame, so such tests run frames before they look.
 */
#include "foundation/scene/KelvoExtensions.h"
#include "platform/render/components/LODGroup.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/meshes/Mesh.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {
namespace {

using namespace Testing;
using namespace Kelvo;
using testing::ElementsAre;
using testing::HasSubstr;

class BoundsExtensionsTest : public SceneTest {
protected:
    /// A child that shows a unit cube's worth of mesh, from its pivot into the positive directions.
    static GameObject& AddBlock(const GameObject& parent, const char* name, Vector3 position) {
        GameObject& block = CreateEmptyChild(parent, name);
        block.GetTransform().SetLocalPosition(position);
        Mesh& mesh = block.AddComponent<MeshFilter>().GetMesh();
        // These three corners are enough for bounds from 0 to 1 on each axis, so the centre of a
        // block lies half a unit from its pivot.
        mesh.SetVertices({Vector3::Zero, Vector3::Up, Vector3::One});
        mesh.SetTriangles({0, 1, 2});
        block.AddComponent<MeshRenderer>();
        return block;
    }

    Ref<GameObject> _stand = GameObject::Create("Stand");
};

TEST_F(BoundsExtensionsTest, ABoxFitsWhatIsShownWhateverThePose) {
    Testing::ExpectLogged("Failed to setup collider for Stand");
    AddBlock(*_stand, "Top", {0, 2, 0});
    GameObject& smoke = CreateEmptyChild(*_stand, "Smoke");
    smoke.AddComponent<ParticleSystem>();
    // Lies far away below the particle system. The size of 1 expected next shows that such a
    // subtree is left out of the measure.
    AddBlock(smoke, "Puff", {9, 9, 9});
    EXPECT_THAT(AddBoxCollider(*_stand).GetSize(), IsNear({1, 1, 1}));

    // Away from the origin the bounds also enclose the target's own position.
    _stand->GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 40, 0));
    _stand->GetTransform().SetLocalScale({2, 2, 2});
    const BoxCollider& box = AddBoxCollider(*_stand);
    // The block spans 2 to 3 in height, and taking in the stand's own position stretches that to 0
    // to 3, with the centre at 1.5. The size is in local units, so the scale of 2 does not show.
    EXPECT_THAT(box.GetSize(), IsNear({1, 3, 1}));
    EXPECT_THAT(box.GetCenter(), IsNear({0.5f, 1.5f, 0.5f}));
    // Measuring must leave the rotation of the object as it was.
    EXPECT_THAT(_stand->GetTransform().GetEulerAngles(), IsNear({0, 40, 0}));

    // A box cannot be fitted to an object flattened to zero height. That is logged as an error,
    // and no collider remains, not even those of the earlier calls.
    _stand->GetTransform().SetLocalScale({1, 0, 1});
    AddBoxCollider(*_stand);
    RunFrames();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed to setup collider for Stand")));
    EXPECT_FALSE(HasComponent<BoxCollider>(*_stand));
}

TEST_F(BoundsExtensionsTest, RoundCollidersAreSizedByTheirRadius) {
    auto& sphere = _stand->AddComponent<SphereCollider>();
    auto& capsule = _stand->AddComponent<CapsuleCollider>();
    UpdateCenterAndSize(sphere, Vector3::Up, {1, 2, 3});
    UpdateCenterAndSize(capsule, Vector3::Up, {1, 5, 3});
    // The sphere gets one diameter from 1, 2 and 3, which is their mean, 2. The capsule keeps its
    // height of 5 and takes 2, halfway between 1 and 3, for its width.
    EXPECT_THAT(GetSize(sphere), IsNear({2, 2, 2}));
    EXPECT_THAT(GetSize(capsule), IsNear({2, 5, 2}));

    // A disabled collider must still give its bounds, and asking for them must not leave it
    // enabled.
    sphere.SetEnabled(false);
    EXPECT_THAT(GetBounds(sphere).Size, IsNear({4, 4, 4}));
    EXPECT_FALSE(sphere.IsEnabled());
    // The bare object has nothing to measure, so the comparison fails and names both objects.
    EXPECT_THAT(FailureOf([&] { IsBiggerThan(*_stand, GameObject::Create("Bare")); }), HasSubstr("'Stand' and 'Bare'"));
}

TEST_F(BoundsExtensionsTest, TheCentreComesFromWhatBestStandsForTheObject) {
    // Computed anew at each call, so that every addition below can be seen to take over from the
    // one before.
    const auto centerX = [&] { return GetBoundsCenter(_stand).x; };
    EXPECT_EQ(centerX(), 0);
    GameObject& first = AddBlock(*_stand, "First", {1, 0, 0});
    EXPECT_EQ(centerX(), 1.5f);
    GameObject& mesh = AddBlock(*_stand, "Mesh", {2, 0, 0});
    // The child named Mesh alone counts now, from 2 to 3. Both blocks together would give 2.
    EXPECT_EQ(centerX(), 2.5f);
    AddBlock(first, "3DClickCollider", {2, 0, 0}).AddComponent<BoxCollider>();
    // The pivot is at 1 + 2 = 3, and the new box collider is centred on it. The mesh of that block
    // would give 3.5.
    EXPECT_EQ(centerX(), 3);
    AddBlock(first, "3DCursorCollider", {3, 0, 0}).AddComponent<BoxCollider>();
    EXPECT_EQ(centerX(), 4);
    auto& group = _stand->AddComponent<LODGroup>();
    // A level of detail group goes before the colliders. Without renderers assigned to it, a
    // warning is given and the first block, from 1 to 2, is used.
    EXPECT_EQ(centerX(), 1.5f);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Please assign it to LOD0.")));
    // The empty entry must be skipped. The two others span 1 to 3, so the centre is 2.
    group.FinestRenderers = {first.GetComponent<Renderer>(), nullptr, mesh.GetComponent<Renderer>()};
    EXPECT_EQ(centerX(), 2);
}

TEST_F(BoundsExtensionsTest, TheFieldOfViewIsTheMiddleOfTheViewport) {
    auto& camera = GameObject::Create().AddComponent<Camera>();
    camera.IsOrthographic = true;
    camera.OrthographicSize = 2;
    // An orthographic size of 2 shows 4 units of height, so the viewport position is 0.5 + height
    // / 4. Height -0.9 gives 0.275, inside 0.25 to 0.75; -1 gives exactly 0.25 and is already
    // outside; 1.5 gives 0.875.
    for (const auto& [height, isSeen] : {std::pair{0.0f, true}, {-0.9f, true}, {-1.0f, false}, {1.5f, false}}) {
        _stand->GetTransform().SetPosition({0, height, 4});
        EXPECT_EQ(IsInFieldOfView(camera, _stand, 0.75f), isSeen) << height;
    }
}

TEST_F(BoundsExtensionsTest, CentringThePivotLeavesAnEnlargedMeshWhereItIs) {
    Testing::ExpectLogged("Trying to set pivot for object without MeshFilter with name Stand");
    GameObject& block = AddBlock(*_stand, "Block", {1, 0, 0});
    block.GetTransform().SetLocalScale({4, 4, 4});
    SetPivotPointInCenter(block);
    // The enlarged mesh spans 1 to 5, 0 to 4 and 0 to 4, so the pivot moves to (3, 2, 2). The
    // lower corner checked next shows that the mesh itself has not moved.
    EXPECT_THAT(block.GetTransform().GetPosition(), IsNear({3, 2, 2}));
    EXPECT_THAT(CombineBounds(block).Min(), IsNear({1, 0, 0}));
    SetPivotPointInCenter(*_stand);
    EXPECT_THAT(TakeErrors(), ElementsAre("Trying to set pivot for object without MeshFilter with name Stand"));
}

TEST_F(BoundsExtensionsTest, ExceptedSubtreesKeepTheirRenderers) {
    GameObject& hidden = AddBlock(*_stand, "Hidden", {});
    GameObject& kept = AddBlock(*_stand, "Kept", {});
    GameObject& below = AddBlock(kept, "Below", {});
    // The exception covers the object and all below it, which is why the grandchild is checked.
    SetRenderersRecursively(*_stand, {kept.GetTransform()}, false);
    EXPECT_FALSE(hidden.GetComponent<Renderer>()->IsEnabled());
    EXPECT_TRUE(below.GetComponent<Renderer>()->IsEnabled());
}

TEST_F(BoundsExtensionsTest, CopiedComponentsReplaceThoseOfTheDestination) {
    RegisterType<BoxCollider>();
    _stand->AddComponent<BoxCollider>().SetSize({1, 2, 3});
    GameObject& other = GameObject::Create();
    other.AddComponent<SphereCollider>();
    CopyComponents<Collider>(*_stand, false, {other});
    // The old sphere collider leaves with the frame; after that the copied box must be the one
    // collider there.
    RunFrames();
    ASSERT_EQ(other.GetComponents<Collider>().size(), 1u);
    EXPECT_THAT(other.GetComponent<BoxCollider>()->GetSize(), IsNear({1, 2, 3}));
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
