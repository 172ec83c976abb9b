/*
 * Walks an agent over a room built of boxes, around obstacles and up to its limits. The fixture
 * gives each test a floor whose top is at height 0 and an agent at z = -3; a test adds boxes, sets
 * a destination and lets the scene run until the path is gone.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;

namespace {

class Navigation : public SceneTest {
protected:
    Navigation() {
        Room.AddComponent<NavMeshSurface>();
        AddBox({0, -0.1f, 0}, {10, 0.2f, 10});
        Agent.GetTransform().SetPosition({0, 0, -3});
    }

    BoxCollider& AddBox(Vector3 center, Vector3 size) {
        BoxCollider& box = GameObject::Create("Box", Room.GetTransform()).AddComponent<BoxCollider>();
        box.SetCenter(center);
        box.SetSize(size);
        return box;
    }

    // Members are made before the constructor's body runs, so the room is there when the floor is
    // put into it.
    GameObject& Room = GameObject::Create("Room");
    NavMeshAgent& Agent = GameObject::Create("Assistant").AddComponent<NavMeshAgent>();
};

TEST_F(Navigation, AnAgentWalksAroundABench) {
    Bounds bench = AddBox({0, 0.45f, 0}, {4, 0.9f, 1}).GetBounds();
    bench.Expand(0.2f);
    Agent.Speed = 1.5f;
    ASSERT_TRUE(Agent.SetDestination({0, 0, 3}));
    // The straight line is 6 long. Around the bare corners at x = 2 it is 3.2 + 1 + 3.2 = 7.4, and
    // keeping clear of them adds a little.
    EXPECT_NEAR(Agent.GetRemainingDistance(), 7.8f, 0.5f);

    EXPECT_TRUE(RunUntil([&] {
        EXPECT_FALSE(bench.Contains(Agent.GetTransform().GetPosition()));
        return !Agent.HasPath();
    }));
    EXPECT_THAT(Agent.GetTransform().GetPosition(), IsNear({0, 0, 3}, 0.04f));
    EXPECT_GT(Agent.GetTransform().GetForward().z, 0.5f);
}

TEST_F(Navigation, AnAgentStopsShortAndRefusesWhatIsOffItsAreas) {
    EXPECT_FALSE(Agent.SetDestination({30, 0, 0}));
    Agent.StoppingDistance = 1;
    ASSERT_TRUE(Agent.SetDestination({0, 0, 3}));
    EXPECT_TRUE(RunUntil([&] { return !Agent.HasPath(); }));
    EXPECT_NEAR(Agent.GetTransform().GetPosition().z, 2, 0.01f);

    Agent.AreaMask = NavMesh::Flyable;
    EXPECT_FALSE(Agent.IsOnNavMesh());
    EXPECT_FALSE(Agent.SetDestination({}));
}

TEST_F(Navigation, TheNearestPointIsNeverInsideACupboard) {
    AddBox({0, 1.5f, 0}, {2, 3, 2});
    // The cupboard covers x from -1 to 1, so 0.5 around x = 0.5 reaches no further than its face.
    EXPECT_FALSE(NavMesh::SamplePosition({0.5f, 0, 0}, 0.5f));
    EXPECT_THAT(NavMesh::SamplePosition({0.5f, 0, 0}, Mathf::Infinity).value(), IsNear({1.35f, 0, 0}, 0.15f));
}

} // namespace
