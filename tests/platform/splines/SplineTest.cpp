/*
 * Checks that a spline is sampled by time and by distance, and that a mesh bent along it follows a
 * moved node. Both tests use the fixture's track. Bent vertices are read only after frames have
 * run.
 */
#include "platform/render/components/MeshRenderer.h"
#include "platform/splines/MeshBender.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;

namespace {

class Splines : public SceneTest {
protected:
    /// Straight along z for 10 metres, then curving to the right.
    Splines() { Track.SetNodes({{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 10}, {0, 0, 11}}, {{2, 0, 12}, {3, 0, 12}}}); }

    Spline& Track = GameObject::Create().AddComponent<Spline>();
};

TEST_F(Splines, AreSampledByTimeAndByDistance) {
    EXPECT_NEAR(Track.GetLength(), 13.1f, 0.02f);
    EXPECT_THAT(Track.GetSampleAtDistance(2).Location, IsNear({0, 0, 2}, 0.01f));
    // Time counts curves, so 1.5 is half way through the second, where the right-angled turn has
    // reached 45 degrees.
    EXPECT_THAT(Track.GetSample(1.5f).GetRotation().EulerAngles(), IsNear({0, 45, 0}));
    EXPECT_THAT(Track.GetSampleAtDistance(99).Location, IsNear({2, 0, 12}));
}

TEST_F(Splines, ABentMeshFollowsAChangedNode) {
    const Ref<Mesh> rod = Make<Mesh>();
    rod->SetVertices({{-1, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}});
    MeshBender& bender = GameObject::Create().AddComponent<MeshBender>();
    bender.SetSource({rod});
    // The rod's x runs along the track from distance 3, so x -1 lands at z 3 and x 1 at z 5.
    bender.SetInterval(Track, 3);
    RunFrames();
    const auto vertices = [&] { return bender.GetComponent<MeshFilter>()->GetSharedMesh()->GetVertices(); };
    EXPECT_THAT(vertices(),
                ElementsAre(IsNear({0, 0, 3}, 0.01f), IsNear({0, 0, 5}, 0.01f), IsNear({0, 0.5f, 5}, 0.01f)));

    int changes = 0;
    Track.GetCurves().at(0)->Changed += {Owner(), [&] { ++changes; }};
    // Position and direction both change here, yet the curve must report it once. Distance 3 from
    // the new start at z 2 is z 5.
    Track.SetNode(0, {{0, 0, 2}, {0, 0, 3}});
    RunFrames();
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(vertices().at(0), IsNear({0, 0, 5}, 0.01f));
}

} // namespace
