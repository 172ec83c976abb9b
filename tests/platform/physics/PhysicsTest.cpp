/*
 * Checks rays, overlaps, falling bodies and triggers on small scenes of colliders. Place puts an
 * object where it belongs and then adds the collider, and most rays start at the origin and run
 * along z. Many tests move, switch or destroy something and ask again at once, since an answer
 * must fit the scene as it stands at that moment. Where time matters, the scene is run for some
 * frames or seconds between the steps.
 */
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/meshes/Mesh.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;

namespace {

template <class T>
T& Place(Vector3 position, Vector3 scale = Vector3::One) {
    GameObject& object = GameObject::Create();
    // Position and scale are set before the component is added, so the collider comes into being
    // where it belongs.
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    return object.AddComponent<T>();
}

/// Of size 1, facing -z.
Ref<Mesh> MakeQuad() {
    const Ref<Mesh> mesh = Make<Mesh>();
    // Seen from -z the corners run clockwise, which decides the side that a ray can hit.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUvs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

class TriggerLog : public Component {
    PLAIN_OBJECT(TriggerLog, Component)

public:
    // Each event adds a word, so one comparison checks the number of events as well as their
    // order.
    std::string Heard;

    void OnTriggerEnter(Collider&) override { Heard += "in "; }
    void OnTriggerExit(Collider&) override { Heard += "out "; }
};

using Colliders = SceneTest;
const Ray Ahead({}, Vector3::Forward);

TEST_F(Colliders, AFlatBoxIsHitAtOnceAfterItsParentMoved) {
    BoxCollider& box = Place<BoxCollider>({9, 0, 2});
    box.SetSize({1, 1, 0});
    Transform& parent = GameObject::Create().GetTransform();
    box.GetTransform().SetParent(parent);
    EXPECT_FALSE(Physics::Raycast(Ahead));

    // The parent carries the box to x = 9 - 9 = 0 and z = 2 + 1 = 3. No frame runs before the next
    // ray, so the ray itself must take the move into account.
    parent.SetPosition({-9, 0, 1});
    const auto hit = Physics::Raycast(Ahead);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Point, (Vector3{0, 0, 3}));
    EXPECT_EQ(hit->Normal, Vector3::Back);

    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ahead));
    EXPECT_EQ(box.GetBounds().Size, Vector3::Zero);
    // The parent turns while the box is off. Its bounds must then come from the new pose: a
    // quarter turn about y makes (1, 1, 0) into (0, 1, 1).
    parent.SetEulerAngles({0, 90, 0});
    box.SetEnabled(true);
    EXPECT_THAT(box.GetBounds().Size, IsNear({0, 1, 1}));
}

TEST_F(Colliders, AMeshHitCarriesItsTextureCoordinate) {
    MeshCollider& quad = Place<MeshCollider>({9, 9, 9}, {4, 2, 1});
    quad.SetSharedMesh(MakeQuad());
    EXPECT_FALSE(Physics::Raycast(Ahead));

    // Scaled to 4 by 2, the quad now spans x from -1 to 3 and y from -1.5 to 0.5. The ray at x =
    // 0, y = 0 meets it at 1/4 of its width and 1.5/2 of its height.
    quad.GetTransform().SetPosition({1, -0.5f, 5});
    const auto hit = Physics::Raycast(Ahead);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->Distance, 5);
    EXPECT_EQ(hit->TextureCoord, (Vector2{0.25f, 0.75f}));
    // This ray comes from behind, and the quad is hit only from the side it faces.
    EXPECT_FALSE(quad.Raycast({{0, 0, 9}, Vector3::Back}));
}

TEST_F(Colliders, RaysTakeTheNearestOnTheirLayersAndSkipWhatTheyStartIn) {
    Place<BoxCollider>({});
    Place<SphereCollider>({0, 0, 2}).GetGameObject().SetLayer(Layers::IgnoreRaycast);
    CapsuleCollider& capsule = Place<CapsuleCollider>({0, 0.3f, 4});
    for (int index = 0; index < 200; ++index) {
        Place<BoxCollider>({0, 0, 6.0f + 2.0f * static_cast<float>(index)});
    }

    // The ray starts inside the first box and passes the sphere on the ignored layer, so the
    // capsule is nearest: 4 - 0.5 = 3.5. With all layers, the sphere is met at 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(Physics::Raycast(Ahead).value().Distance, 3.5f);
    EXPECT_FLOAT_EQ(Physics::Raycast(Ahead, 9, Layers::AllMask).value().Distance, 1.5f);
    EXPECT_FALSE(Physics::Linecast({}, {0, 0, 3.4f}));
    // These are the 200 boxes and the capsule, without the box around the start and the sphere.
    EXPECT_EQ(Physics::RaycastAll(Ahead).size(), 201U);
    EXPECT_THAT(capsule.Raycast({{0, 5, 4}, Vector3::Down}).value().Point, IsNear({0, 1.3f, 4}));
}

TEST_F(Colliders, CollidersSwitchedOffAndOnWithNoRayBetweenAreHitAsTheyStandAtLast) {
    std::vector<Ptr<BoxCollider>> boxes;
    // The boxes are 1 wide and stand 2 apart, so a ray at one index can meet no other box.
    for (int index = 0; index < 300; ++index) {
        boxes.emplace_back(&Place<BoxCollider>({2.0f * static_cast<float>(index), 0, 5}));
    }
    const auto hitAt = [&](int index) {
        const auto hit = Physics::Raycast({{2.0f * static_cast<float>(index), 0, 0}, Vector3::Forward});
        return hit && hit->Collider == boxes[index];
    };
    // These rays go out before anything is switched, so the changes below meet a scene that has
    // been asked already.
    ASSERT_TRUE(hitAt(0) && hitAt(299));

    // As a panel hides and shows its buttons many times within one frame; then most go, and some come back twice.
    for (int round = 0; round < 5; ++round) {
        for (const Ptr<BoxCollider>& box : boxes) {
            box->SetEnabled(false);
        }
        for (const Ptr<BoxCollider>& box : boxes) {
            box->SetEnabled(true);
        }
    }
    // Box 10 was left on, box 14 came back, and box 11 stays off. Box 35 is on already when the
    // last loop switches it.
    const auto staysOn = [](int index) { return index % 5 == 0 || index % 7 == 0; };
    for (int index = 0; index < 300; ++index) {
        if (index % 5 != 0) {
            boxes[index]->SetEnabled(false);
        }
    }
    for (int index = 0; index < 300; index += 7) {
        boxes[index]->SetEnabled(true);
        boxes[index]->SetEnabled(false);
        boxes[index]->SetEnabled(true);
    }
    for (int index = 0; index < 300; ++index) {
        EXPECT_EQ(hitAt(index), staysOn(index)) << index;
    }
}

TEST_F(Colliders, ASphereOverlapsShapesRatherThanTheirBounds) {
    // The sphere's bounds reach to (0.7, 0.7), which is 0.99 from the origin, but its centre is
    // 1.70 away and its surface 1.20. The box's near face at 0.9 does lie within the radius of 1.
    Place<SphereCollider>({1.2f, 1.2f, 0});
    BoxCollider& touching = Place<BoxCollider>({1.4f, 0, 0});
    MeshCollider& wall = Place<MeshCollider>({0, 0, 0.9f}, {9, 9, 1});
    wall.SetSharedMesh(MakeQuad());
    EXPECT_THAT(Physics::OverlapSphere({}, 1), ElementsAre(&touching, &wall));
}

TEST_F(Colliders, ABodyFallsAndRestsUntilItsSupportGoes) {
    MeshCollider& floor = Place<MeshCollider>({}, {10, 10, 1});
    floor.SetSharedMesh(MakeQuad());
    floor.GetTransform().SetEulerAngles({90, 0, 0});
    BoxCollider& bench = Place<BoxCollider>({0, 1, 0}, {2, 0.02f, 2});
    BoxCollider& beaker = Place<BoxCollider>({0, 6, 0}, Vector3::One * 0.1f);
    // The box's lower face comes to lie at the object's own origin, as 0.5 - 0.5 = 0.
    beaker.SetCenter({0, 0.5f, 0});
    Rigidbody& body = beaker.GetGameObject().AddComponent<Rigidbody>();

    RunSeconds(5);
    // The bench's top is at 1 + 0.01. The bench is only 0.02 thick, so a fast body moved in whole
    // steps could jump through it.
    EXPECT_NEAR(beaker.GetBounds().Min().y, 1.01f, 0.005f);
    EXPECT_EQ(body.Velocity, Vector3::Zero);

    // The body is at rest by now, so the loss of its support must set it moving again.
    bench.GetGameObject().Destroy();
    RunSeconds(3);
    EXPECT_NEAR(beaker.GetBounds().Min().y, 0, 0.005f);
}

TEST_F(Colliders, AnExplosionPushesLessWithDistanceUntilTheBodyIsRemoved) {
    SphereCollider& ball = Place<SphereCollider>({1.5f, 0, 0});
    Rigidbody& body = ball.GetGameObject().AddComponent<Rigidbody>();
    body.UseGravity = false;
    // The ball's near side is 1 from the blast, beyond its reach of 0.9, so this one adds nothing.
    body.AddExplosionForce(200, {}, 0.9f);
    body.AddExplosionForce(200, {}, 2);
    RunSeconds(1);
    body.DestroyImmediate();
    RunSeconds(1);
    // The ball covers 2 in the first second and stands still in the next, since its body is gone.
    EXPECT_THAT(ball.GetTransform().GetPosition(), IsNear({3.5f, 0, 0}, 0.01f));
}

TEST_F(Colliders, AFrozenBodySetsOffTriggersAsItIsDragged) {
    BoxCollider& slot = Place<BoxCollider>({}, {1, 1, 0});
    slot.SetTrigger(true);
    const TriggerLog& slotLog = slot.GetGameObject().AddComponent<TriggerLog>();
    GameObject& item = Place<BoxCollider>({}, {1, 1, 0}).GetGameObject();
    const TriggerLog& itemLog = item.AddComponent<TriggerLog>();
    Rigidbody& body = item.AddComponent<Rigidbody>();
    body.FreezePosition = true;
    body.FreezeRotation = true;

    // Both boxes start at the origin, but the item is taken to 3 before a frame runs, so that
    // overlap is not heard. Being 1 wide, they overlap at 0.8 and still at 0.2, which must not
    // count as a second entry.
    for (const float x : {3.0f, 0.8f, 0.2f, -3.0f}) {
        item.GetTransform().SetPosition({x, 0, 0});
        RunFrames(2);
    }
    EXPECT_EQ(slotLog.Heard, "in out ");
    EXPECT_EQ(itemLog.Heard, "in out ");
    EXPECT_EQ(item.GetTransform().GetPosition().y, 0);
}

} // namespace
