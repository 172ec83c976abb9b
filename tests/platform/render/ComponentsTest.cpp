/*
 * Checks what cameras, renderers, meshes, textures, particles and eyes do in a scene without a
 * window. Much of it compares a quick way with a plain one: many points projected at once with
 * each alone, a ray with one worked out in steps, the outermost points with the whole outline, and
 * a mesh's pieces with a simple search. Several tests ask once, change something and ask again, so
 * that a result kept from before would show. The random inputs come from generators with fixed
 * seeds, and their draws must keep their order for the same cases to return.
 */
#include "platform/math/Mathf.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/Eyes.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Screen.h"
#include "support/SceneTest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

using namespace Kelvo;
using Testing::IsNear;

namespace {

using ComponentsTest = Testing::SceneTest;

TEST_F(ComponentsTest, ACameraConvertsBetweenWorldScreenAndRays) {
    auto& camera = GameObject::Create().AddComponent<Camera>();
    camera.FieldOfView = 90;
    camera.GetTransform().SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The scale of the camera's object must change nothing: the depth below is 2, measured in the
    // world's units.
    camera.GetTransform().SetLocalScale(Vector3::One * 3);
    // The camera looks along x from (1, 0, 0), so the point is 2 ahead, 2 to the right and 2 up.
    // At 90 degrees, 2 up at depth 2 is the upper edge, 720; across, it is 640 + 640 * 9/16 =
    // 1000.
    EXPECT_THAT(camera.WorldToScreenPoint({3, 2, -2}), IsNear({1000, 720, 2}, 0.01f));
    for (const bool isOrthographic : {false, true}) {
        camera.IsOrthographic = isOrthographic;
        const Vector3 point = camera.ScreenToWorldPoint({100, 200, 5});
        const Ray ray = camera.ScreenPointToRay({100, 200});
        EXPECT_THAT(camera.WorldToScreenPoint(point), IsNear({100, 200, 5}, 0.01f));
        // An orthographic ray starts at a different place for each screen point, so the distance
        // is measured from the ray's own origin.
        EXPECT_THAT(ray.GetPoint(Vector3::Distance(ray.Origin, point)), IsNear(point));
    }
}

// Points projected through a pose all at once land where each taken into the world and projected alone lands, but for
// the rounding: perspective and orthographic, in pictures of several shapes, from eyes that are turned every way.
TEST_F(ComponentsTest, PointsProjectedThroughAPoseAtOnceLandWhereEachAloneLands) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto& camera = GameObject::Create("Eye").AddComponent<Camera>();
    for (int view = 0; view < 100; ++view) {
        camera.IsOrthographic = view % 5 == 0;
        camera.OrthographicSize = 1.5f;
        camera.FieldOfView = 30 + 20 * (unit(random) + 1);
        camera.SetAspect(1 + (unit(random) + 1));
        camera.GetTransform().SetPositionAndRotation(
            {unit(random) * 3, unit(random) * 3, unit(random) * 3},
            Quaternion::Euler(unit(random) * 180, unit(random) * 180, unit(random) * 180));
        // The pose stands 3 in front of the eye. A point lies at most 1.87 from its middle and the
        // middle is shifted by at most 0.87, so each point stays at least 0.26 before the eye. The
        // -1 mirrors the pose.
        const Matrix4x4 pose = Matrix4x4::TRS(
            camera.GetTransform().GetPosition() + camera.GetTransform().GetRotation() * Vector3{0, 0, 3} +
                Vector3{unit(random), unit(random), unit(random)} * 0.5f,
            Quaternion::Euler(unit(random) * 180, unit(random) * 180, 0), {1 + unit(random) * 0.5f, -1, 0.5f});
        std::vector<Vector3> points(20);
        for (Vector3& point : points) {
            point = {unit(random), unit(random), unit(random)};
        }
        const Camera::Projector project = camera.GetViewportProjector();
        std::vector<Vector3> together(points.size());
        project(pose, points, together);
        for (size_t index = 0; index < points.size(); ++index) {
            const Vector3 alone = project(pose.MultiplyPoint3x4(points[index]));
            // The allowed error grows with the size of the result, since points near the eye land
            // far outside the picture.
            ASSERT_THAT(together[index], IsNear(alone, 1e-4f * std::max(1.0f, alone.Magnitude())))
                << "view " << view << ", point " << index;
        }
    }
    // There is room for one result but there are two points, which must be refused before anything
    // is written past the end.
    std::vector<Vector3> tooFew(1);
    EXPECT_THROW(camera.GetViewportProjector()(Matrix4x4::Identity, std::vector<Vector3>(2), tooFew),
                 ArgumentException);
}

TEST_F(ComponentsTest, TheRayFromAScreenPointFollowsEveryChangeOfTheCameraAndOfWhatHoldsIt) {
    GameObject& rig = GameObject::Create("Rig");
    auto& camera = GameObject::Create("Eye").AddComponent<Camera>();
    camera.GetTransform().SetParent(&rig.GetTransform(), false);
    camera.GetTransform().SetLocalPosition({0.5f, 1.6f, -2});
    Vector2 point{100, 200};
    // The changes add up, each made on the state that the ones before it have left. The larger
    // orthographic view therefore has to come after the switch to orthographic and before the turn
    // back.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"moved", [&] { camera.GetTransform().Translate({0.25f, 0, 0}); }},
        {"turned", [&] { camera.GetTransform().Rotate({0, 30, 0}); }},
        {"its holder moved", [&] { rig.GetTransform().SetPosition({-3, 0, 4}); }},
        {"its holder turned", [&] { rig.GetTransform().SetRotation(Quaternion::Euler(10, -40, 5)); }},
        {"its holder mirrored", [&] { rig.GetTransform().SetLocalScale({-1, 2, 1}); }},
        {"another point", [&] { point = {640, 0.5f}; }},
        {"a wider view", [&] { camera.FieldOfView = 75; }},
        {"a nearer near plane", [&] { camera.NearClipPlane = 0.05f; }},
        {"a set aspect", [&] { camera.SetAspect(2); }},
        {"a part of the screen", [&] { camera.ViewportRect = {0.5f, 0, 0.5f, 1}; }},
        {"a resized screen", [] { Screen::SetSize(800, 600); }},
        {"a framed shape wider than the picture", [&] { camera.FramedAspect = 2.5f; }},
        {"orthographic", [&] { camera.IsOrthographic = true; }},
        {"a larger orthographic view", [&] { camera.OrthographicSize = 8; }},
        {"a turn back to perspective", [&] { camera.IsOrthographic = false; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // This ray is asked for and dropped so that anything the camera keeps from it is out of
        // date once the change is made.
        camera.ScreenPointToRay(point);
        change();
        const Ray ray = camera.ScreenPointToRay(point);
        const Ray fresh = camera.ViewportPointToRay(camera.ScreenToViewportPoint(Vector3::FromXY(point)).XY());
        // The numbers are compared one by one as floats, which allows no difference at all.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(ray.Origin[axis], fresh.Origin[axis]);
            EXPECT_EQ(ray.Direction[axis], fresh.Direction[axis]);
        }
    }
}

/// A view framed for one shape shows the framing's whole width in a narrower picture, and its whole height in a
/// wider one.
TEST_F(ComponentsTest, AFramedViewShowsItsWholeFramingInAPictureOfAnyShape) {
    auto& camera = GameObject::Create("Eye").AddComponent<Camera>();
    camera.FieldOfView = 40;
    camera.FramedAspect = 16.0f / 9;
    // The field of view is the full height's angle, so half of 40 degrees gives half the height at
    // depth 1. The two points below thus lie on the right and upper edges of the framing.
    const float halfHeight = std::tan(20 * Mathf::Deg2Rad);
    const Vector3 side{halfHeight * camera.FramedAspect, 0, 1};
    const Vector3 top{0, halfHeight, 1};
    for (const Vector2 size : {Vector2{800, 600}, Vector2{1280, 1024}, Vector2{1280, 800}, Vector2{1920, 1080},
                               Vector2{2560, 1080}, Vector2{600, 800}}) {
        SCOPED_TRACE(size.ToString());
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const float aspect = size.x / size.y;
        const bool isNarrower = aspect < camera.FramedAspect;
        // In 800 by 600 the side point lands at 1 and the top one at 0.5 + 0.5 * 1.333 / 1.778 =
        // 0.875. In 2560 by 1080 the top is at 1 and the side at 0.5 + 0.5 * 1.778 / 2.370 =
        // 0.875.
        EXPECT_NEAR(camera.WorldToViewportPoint(side).x, isNarrower ? 1 : 0.5f + 0.5f * camera.FramedAspect / aspect,
                    1e-4f);
        EXPECT_NEAR(camera.WorldToViewportPoint(top).y, isNarrower ? 0.5f + 0.5f * aspect / camera.FramedAspect : 1,
                    1e-4f);
        // Only a narrower picture widens the angle: at 800 by 600 it becomes about 51.8 degrees.
        // The small surplus over 40 keeps rounding from counting as wider.
        EXPECT_EQ(camera.GetDrawnFieldOfView() > 40.001f, isNarrower);
        const Vector3 there = camera.ViewportToWorldPoint({1, 1, 1});
        EXPECT_THAT(camera.WorldToViewportPoint(there), IsNear({1, 1, 1}, 1e-4f));
    }
    // An aspect of 0 means no framing, so the field of view holds for the height again, even in a
    // narrow picture.
    camera.FramedAspect = 0;
    Screen::SetSize(800, 600);
    EXPECT_NEAR(camera.WorldToViewportPoint(top).y, 1, 1e-4f);
}

TEST_F(ComponentsTest, OwnMaterialsAndMeshesLeaveTheSharedOnesAlone) {
    RegisterRenderTypes();
    GameObject& cube = Primitives::Create(PrimitiveType::Cube);
    Renderer& renderer = *cube.GetComponent<Renderer>();
    Material& own = renderer.GetMaterial();
    own.SetColor(Color::Red);
    // The renderer's own copy is made once; a second call must give the same one, or the colour
    // set above would be lost.
    EXPECT_EQ(&renderer.GetMaterial(), &own);
    EXPECT_EQ(Primitives::GetDefaultMaterial().GetColor(), Color::White);
    EXPECT_TRUE(own.HasProperty("_Trans"));
    EXPECT_FALSE(Shader::Find("No/Such"));

    for (Vector3& vertex : cube.GetComponent<MeshFilter>()->GetMesh().Edit().Vertices) {
        vertex.x += 2;
    }
    // The bounds must follow an edit made in place. The cube's middle moves from 0 to 2, while the
    // shared mesh checked next stays where it was.
    EXPECT_THAT(renderer.GetBounds().Center, IsNear({2, 0, 0}));
    EXPECT_THAT(Primitives::GetMesh(PrimitiveType::Cube).GetBounds().Center, IsNear({}));
    RunFrames();
    EXPECT_TRUE(renderer.IsVisible()) << "without a window everything counts as seen";
}

/// A renderer's outline lies on what it draws, where the corners of its bounds stand off a round or turned thing; a
/// mesh too large to walk is outlined by its own box, turned with it.
TEST_F(ComponentsTest, AMeshIsOutlinedWhereItIsDrawnAndALargeOneByItsOwnTurnedBox) {
    RegisterRenderTypes();
    GameObject& ball = Primitives::Create(PrimitiveType::Sphere);
    ball.GetTransform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(30, 45, 60));
    const Renderer& round = *ball.GetComponent<Renderer>();
    std::vector<Vector3> outline;
    round.AddOutline(outline);
    ASSERT_EQ(outline.size(), Primitives::GetMesh(PrimitiveType::Sphere).GetVertices().size());
    for (const Vector3 point : outline) {
        // Each outline point lies on the ball's skin, at its radius of 0.5 from the centre. A
        // corner of a tight box around it would be 0.5 * 1.732 = 0.87 away.
        EXPECT_NEAR(Vector3::Distance(point, {1, 2, 3}), 0.5f, 1e-4f);
    }
    const Vector3 corner = round.GetBounds().Max();
    EXPECT_GT(Vector3::Distance(corner, {1, 2, 3}), 0.8f) << "the bounds hug the ball as closely as its outline";

    GameObject& rod = Primitives::Create(PrimitiveType::Cube);
    std::vector<Vector3>& vertices = rod.GetComponent<MeshFilter>()->GetMesh().Edit().Vertices;
    vertices.clear();
    for (int each = 0; each <= 5000; ++each) {
        // This makes 5001 points along x from -1 to 1, too many for the outline to name each of
        // them.
        vertices.push_back({static_cast<float>(each) / 2500 - 1, 0, 0});
    }
    rod.GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    outline.clear();
    rod.GetComponent<Renderer>()->AddOutline(outline);
    ASSERT_EQ(outline.size(), 8u);
    for (const Vector3 point : outline) {
        // The box has no height or depth, so its eight corners fall together at the two ends, and
        // the quarter turn puts these on the y axis.
        EXPECT_THAT(point, IsNear({0, point.y > 0 ? 1.0f : -1.0f, 0}, 1e-4f));
    }
}

/// The shapes whose outermost points are sought: a beaker's two walls, bottom and the liquid inside them, a ball, a
/// cloud of points, a flat card, a box with its faces written as grids, a rod as thin as a line, one point written
/// again and again, and points strewn just inside and just outside a box's faces, closer to them than any share of the
/// span.
std::vector<std::pair<std::string, std::vector<Vector3>>> ShapesToOutline() {
    std::mt19937 random(62);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Vector3> beaker;
    for (int ring = 0; ring <= 12; ++ring) {
        for (int around = 0; around < 48; ++around) {
            const float angle = 2 * Mathf::Pi * static_cast<float>(around) / 48;
            const float height = static_cast<float>(ring) / 12;
            // Each of the 13 rings adds 48 points to each of the four parts, 2496 in all. The
            // outer wall has radius 0.5 and runs from height 0 to 1.
            beaker.push_back({0.5f * std::cos(angle), height, 0.5f * std::sin(angle)});
            // The inner wall is lifted by 0.02, so its rim at 1.02 stands above the outer one and
            // belongs to the outermost points.
            beaker.push_back({0.47f * std::cos(angle), height + 0.02f, 0.47f * std::sin(angle)});
            // The bottom's rings widen from 0 to 0.48. At ring 0 all 48 points fall on the centre,
            // so the beaker also has points written many times over.
            beaker.push_back({0.04f * static_cast<float>(ring) * std::cos(angle), 0.02f,
                              0.04f * static_cast<float>(ring) * std::sin(angle)});
            beaker.push_back({0.037f * static_cast<float>(ring) * std::cos(angle), 0.4f,
                              0.037f * static_cast<float>(ring) * std::sin(angle)});
        }
    }
    std::vector<Vector3> cloud;
    while (cloud.size() < 3000) {
        const Vector3 point{unit(random), unit(random), unit(random)};
        // Points outside the unit ball are thrown away, which spreads the rest evenly through it.
        if (point.SqrMagnitude() <= 1) {
            cloud.push_back(point);
        }
    }
    std::vector<Vector3> card;
    std::vector<Vector3> box;
    for (int row = 0; row <= 20; ++row) {
        for (int column = 0; column <= 20; ++column) {
            const float u = static_cast<float>(row) / 10 - 1;
            const float v = static_cast<float>(column) / 10 - 1;
            card.push_back({u, 0, v * 0.3f});
            for (const float side : {-1.0f, 1.0f}) {
                // Points on the box's edges are written once for each face that meets there, as in
                // a mesh whose faces share no vertices.
                box.push_back({side, u, v * 2});
                box.push_back({u, side * 0.5f, v * 2});
                box.push_back({u, v * 0.5f, side * 2});
            }
        }
    }
    std::vector<Vector3> rod;
    for (int each = 0; each < 500; ++each) {
        rod.push_back({static_cast<float>(each) / 250 - 1, unit(random) * 1e-6f, unit(random) * 1e-6f});
    }
    std::vector<Vector3> skin;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number choose the sides, so 5 gives (1, -1, 1). These eight
        // corners must come first, because the last loop reads them back by index.
        skin.push_back({corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f});
    }
    for (int each = 0; each < 2000; ++each) {
        Vector3 point{unit(random), unit(random), unit(random)};
        // The depth runs from 0.1 down to 0.0000001, evenly over the powers of ten, and is
        // negative for every third point, which puts that point outside the face. The smallest
        // depths are about one step of a float at 1.
        const float depth = std::pow(10.0f, -1 - 6 * (unit(random) + 1) / 2) * (each % 3 == 0 ? -1.0f : 1.0f);
        (each % 2 ? point.x : point.z) = 1 - depth;
        skin.push_back(point);
    }
    for (int each = 0; each < 2000; ++each) {
        const Vector3 corner = skin[static_cast<size_t>(each % 8)];
        // The corner is pulled towards the middle by 0.01 down to 0.00000001. The smallest shares
        // are lost in rounding, so some of these points are exact copies of the corner.
        skin.push_back(corner * (1 - std::pow(10.0f, -2 - 6 * (unit(random) + 1) / 2)));
    }
    return {{"beaker", beaker},
            {"ball", Primitives::GetMesh(PrimitiveType::Sphere).GetVertices()},
            {"cloud", cloud},
            {"card", card},
            {"box", box},
            {"rod", rod},
            {"one point", std::vector<Vector3>(300, Vector3{0.25f, -1, 3})},
            {"skin", skin}};
}

/// What is outermost of an outline, as a camera of any kind sees it from anywhere around the thing in any pose, reaches
/// as far across, up and into the picture as the whole outline does, to the last bit, and lies behind the eye where any
/// of the whole does; and of a vessel's walls, bottom and content it leaves the inside out. It follows edits of the
/// mesh.
TEST_F(ComponentsTest, TheOutermostOfAnOutlineReachesAsFarAsTheWholeInEveryPictureToTheLastBit) {
    RegisterRenderTypes();
    std::mt19937 random(2027);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto& camera = GameObject::Create("Eye").AddComponent<Camera>();
    const auto extremes = [](const std::vector<Vector3>& viewport) {
        std::array<float, 6> reach{};
        reach.fill(std::numeric_limits<float>::max());
        for (const Vector3 point : viewport) {
            // All six entries are minima: the first three of x, y and z, the last three of their
            // negatives. For x values 0.2 and 0.7, entry 0 holds 0.2 and entry 3 holds -0.7.
            reach = {std::min(reach[0], point.x),  std::min(reach[1], point.y),  std::min(reach[2], point.z),
                     std::min(reach[3], -point.x), std::min(reach[4], -point.y), std::min(reach[5], -point.z)};
        }
        return reach;
    };
    for (const auto& [name, vertices] : ShapesToOutline()) {
        GameObject& thing = Primitives::Create(PrimitiveType::Cube);
        thing.GetComponent<MeshFilter>()->GetMesh().SetVertices(vertices);
        // Without the cube's triangles the outline has nothing but vertices to go by, and the
        // check below shows that it then names each one.
        thing.GetComponent<MeshFilter>()->GetMesh().SetTriangles({});
        const Renderer& renderer = *thing.GetComponent<Renderer>();
        std::vector<Vector3> all;
        renderer.AddOutline(all);
        ASSERT_EQ(all.size(), vertices.size()) << name;
        int inFront = 0;
        for (int pose = 0; pose < 200; ++pose) {
            thing.GetTransform().SetPositionAndRotation(
                {unit(random) * 3, unit(random) * 3, unit(random) * 3},
                Quaternion::Euler(unit(random) * 180, unit(random) * 180, unit(random) * 180));
            // Each axis is scaled on its own, from 1/8 to 8, so the things are also squeezed and
            // stretched.
            thing.GetTransform().SetLocalScale(
                {std::exp2(unit(random) * 3), std::exp2(unit(random) * 3), std::exp2(unit(random) * 3)});
            camera.IsOrthographic = pose % 4 == 0;
            camera.FieldOfView = 20 + 50 * (unit(random) + 1);
            camera.OrthographicSize = 2;
            const Vector3 target =
                thing.GetTransform().GetPosition() + Vector3{unit(random), unit(random), unit(random)};
            // The eye stands 2 to 16 away from a point near the thing. With large scales it can
            // therefore end up inside the thing or have parts of it behind.
            const Vector3 eye = target + Vector3{unit(random), unit(random), unit(random)}.Normalized() *
                                             std::exp2(1 + 3 * (unit(random) + 1) / 2);
            camera.GetTransform().SetPositionAndRotation(eye, Quaternion::LookRotation(target - eye));
            std::vector<Vector3> whole;
            std::vector<Vector3> outermost;
            renderer.AddOutline(whole);
            renderer.AddOutermostOfOutline(outermost);
            ASSERT_FALSE(outermost.empty()) << name;
            ASSERT_LE(outermost.size(), whole.size()) << name;
            const Renderer::OutlineMiddle middle = renderer.GetOutlineMiddle();
            EXPECT_EQ(middle.Count, whole.size()) << name;
            // The thing's size varies greatly with its scale, so the tolerance is a share of its
            // bounds.
            EXPECT_THAT(middle.Point, IsNear(MeanOf(whole), 1e-4f * renderer.GetBounds().Size.Magnitude())) << name;
            const Camera::Projector project = camera.GetViewportProjector();
            for (std::vector<Vector3>* points : {&whole, &outermost}) {
                for (Vector3& point : *points) {
                    // The points are overwritten by their places in the picture, so the count and
                    // the mean had to be checked before this.
                    point = project(point);
                }
            }
            const std::array<float, 6> wholeReach = extremes(whole);
            const std::array<float, 6> outermostReach = extremes(outermost);
            // The depths are compared for each pose, as they hold behind the eye too. Entry 2 is
            // the nearest, and entry 5 the farthest with its sign turned.
            EXPECT_EQ(outermostReach[2], wholeReach[2]) << name << " pose " << pose << ": the nearest depth";
            EXPECT_EQ(outermostReach[5], wholeReach[5]) << name << " pose " << pose << ": the farthest depth";
            // Behind the eye a picture is no projection of the points; nothing there is framed.
            if (wholeReach[2] > 0) {
                ++inFront;
                // Entries 0 and 1 are the left and lower reach, 3 and 4 the right and upper one.
                for (const int side : {0, 1, 3, 4}) {
                    EXPECT_EQ(outermostReach[side], wholeReach[side]) << name << " pose " << pose << " side " << side;
                }
            }
        }
        // The checks of the sides are skipped when something lies behind the eye; this makes sure
        // that they ran for more than half of the 200 poses.
        EXPECT_GT(inFront, 100) << name;
        const size_t kept = thing.GetComponent<MeshFilter>()->GetMesh().GetOutermostVertices().size();
        if (name == "beaker" || name == "cloud") {
            // For the beaker this means fewer than 2496 * 6 / 10 = 1497 points.
            EXPECT_LT(kept, vertices.size() * 6 / 10) << name << ": what lies inside is left out";
        }
        if (name == "beaker") {
            std::vector<Vector3> moved = vertices;
            // Vertex 1 is the first point of the inner wall, at (0.47, 0.02, 0) and so inside the
            // outer one. At height 5 it is far above the rim. The outermost points were asked for
            // just before, so a list kept from then would miss it.
            moved[1] = {0, 5, 0};
            thing.GetComponent<MeshFilter>()->GetMesh().SetVertices(moved);
            const std::vector<uint32_t>& after = thing.GetComponent<MeshFilter>()->GetMesh().GetOutermostVertices();
            EXPECT_NE(std::ranges::find(after, 1u), after.end()) << "an edit that moves a point outside keeps it";
        }
        thing.DestroyImmediate();
    }
}

/// A mesh is outlined piece by piece: each island of triangles of a sub-mesh apart, though its faces are written with
/// vertices of their own at its edges, as a stand's foot and the clamp at its top, drawn in one material with nothing
/// between them, and the tile of another material under what stands there.
TEST_F(ComponentsTest, AMeshIsOutlinedPieceByPieceForEachIslandOfEachMaterial) {
    RegisterRenderTypes();
    GameObject& stand = Primitives::Create(PrimitiveType::Cube);
    stand.GetTransform().SetPosition({10, 0, 0});
    Mesh& mesh = stand.GetComponent<MeshFilter>()->GetMesh();
    const Mesh& cube = Primitives::GetMesh(PrimitiveType::Cube);
    // The cubes are 1 wide, so offsets of 5 up and 3 aside leave gaps between them.
    const std::vector<Vector3> offsets = {{0, 0, 0}, {0, 5, 0}, {3, 0, 0}};
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> islands;
    for (const Vector3 offset : offsets) {
        std::vector<int>& island = islands.emplace_back();
        for (const int index : cube.GetTriangles()) {
            // The size is read before this cube's vertices are added, so it is the index of its
            // first one. Filling the vertices first would shift the triangles by a whole cube.
            island.push_back(index + static_cast<int>(vertices.size()));
        }
        for (const Vector3 vertex : cube.GetVertices()) {
            vertices.push_back(vertex + offset);
        }
    }
    ASSERT_GT(cube.GetVertexCount(), 8) << "the cube's faces share no vertex at its edges";
    mesh.SetVertices(vertices);
    std::vector<int> foot = islands[0];
    // Foot and top go into one sub-mesh, so only the gap between them can tell them apart; the
    // third cube has a sub-mesh of its own.
    foot.insert(foot.end(), islands[1].begin(), islands[1].end());
    mesh.SetTriangles(foot, 0);
    mesh.SetTriangles(islands[2], 1);
    std::vector<std::vector<Vector3>> parts;
    stand.GetComponent<Renderer>()->AddOutlinesOfItsParts(parts);
    ASSERT_EQ(parts.size(), 3u);
    for (size_t part = 0; part < parts.size(); ++part) {
        ASSERT_FALSE(parts[part].empty());
        for (const Vector3 point : parts[part]) {
            // Taking off the piece's offset and the object's place leaves a point of the plain
            // cube, at most 0.5 from its middle on each axis. A part that mixed two cubes, or came
            // in another order, would go beyond that.
            const Vector3 within = point - offsets[part] - Vector3{10, 0, 0};
            EXPECT_LE(std::max({std::abs(within.x), std::abs(within.y), std::abs(within.z)}), 0.5f + 1e-4f)
                << "piece " << part;
        }
    }
}

/// Meshes of every shape, outlined again and again as they move and as they are edited: each time, the pieces are the
/// islands of triangles that touch, by a shared vertex or one written again at the same place, in each sub-mesh apart,
/// in the order that their first triangles come, each with its corners in the order that the triangles name them,
/// where the object stands then. A mesh outlined before an edit is outlined as a fresh copy of it is after the edit.
TEST_F(ComponentsTest, EachOutlineOfAMeshFollowsItsIslandsAndItsEditsWhereverItStands) {
    RegisterRenderTypes();
    std::mt19937 random(57);
    const auto below = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // The islands by walking from triangle to triangle over the places of their corners.
    const auto islandsOf = [](const Mesh& mesh) {
        std::vector<std::vector<Vector3>> islands;
        const std::vector<Vector3>& vertices = mesh.GetVertices();
        for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh) {
            const std::vector<int>& triangles = mesh.GetTriangles(subMesh);
            const size_t count = triangles.size() / 3;
            std::vector<int> islandOf(count, -1);
            // All nine pairs of corners are compared by place and not by index, so a vertex
            // written twice joins its triangles as a shared one does.
            const auto touch = [&](size_t a, size_t b) {
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        if (vertices[triangles[3 * a + i]].Equals(vertices[triangles[3 * b + j]])) {
                            return true;
                        }
                    }
                }
                return false;
            };
            std::vector<int> firstOf;
            // Starting from the triangles in order numbers the islands by their first triangle. If
            // triangles 0 and 2 touch and 1 is apart, they get the islands 0, 1, 0.
            for (size_t start = 0; start < count; ++start) {
                if (islandOf[start] >= 0) {
                    continue;
                }
                const int island = static_cast<int>(firstOf.size());
                firstOf.push_back(static_cast<int>(start));
                std::vector<size_t> open{start};
                islandOf[start] = island;
                while (!open.empty()) {
                    const size_t each = open.back();
                    open.pop_back();
                    for (size_t other = 0; other < count; ++other) {
                        if (islandOf[other] < 0 && touch(each, other)) {
                            // A triangle is marked as it is put on the stack, so it gets there
                            // only once and the walk comes to an end.
                            islandOf[other] = island;
                            open.push_back(other);
                        }
                    }
                }
            }
            // The numbers of the islands start at 0 in each sub-mesh, so they are counted on from
            // the pieces of the sub-meshes before.
            const size_t before = islands.size();
            islands.resize(before + firstOf.size());
            // Corners are taken in the order of the triangles, and one that several triangles use
            // is added each time. Dividing by 3 gives the triangle that a corner belongs to.
            for (size_t corner = 0; corner < 3 * count; ++corner) {
                islands[before + static_cast<size_t>(islandOf[corner / 3])].push_back(vertices[triangles[corner]]);
            }
        }
        return islands;
    };
    // To the bit: a piece is told by its corners' places.
    const auto same = [](const std::vector<std::vector<Vector3>>& a, const std::vector<std::vector<Vector3>>& b) {
        return std::ranges::equal(a, b, [](const std::vector<Vector3>& one, const std::vector<Vector3>& other) {
            return std::ranges::equal(one, other, [](Vector3 p, Vector3 q) { return p.Equals(q); });
        });
    };
    GameObject& object = Primitives::Create(PrimitiveType::Cube);
    Renderer& renderer = *object.GetComponent<Renderer>();
    Mesh& mesh = object.GetComponent<MeshFilter>()->GetMesh();
    int checked = 0;
    for (int round = 0; round < 150; ++round) {
        // Quads on a coarse grid, so that many share a corner's place, some by one vertex and some by a copy of it.
        std::vector<Vector3> vertices;
        // There are one to three sub-meshes, and one that no quad falls into stays empty.
        std::vector<std::vector<int>> subMeshes(1 + below(3));
        for (int quad = below(12); quad >= 0; --quad) {
            const Vector3 at{static_cast<float>(below(6)), static_cast<float>(below(3)), 0};
            const int first = static_cast<int>(vertices.size());
            for (const Vector2 corner : MeshData::QuadCorners) {
                vertices.push_back(at + Vector3{corner.x, corner.y, 0});
            }
            // The first quad has no earlier vertex to share, and below must not be asked with a
            // count of 0.
            if (below(3) == 0 && first > 0) {
                // Its first corner is another quad's vertex itself.
                const int shared = below(first);
                // The triangles name the shared vertex instead of this one, which stays in the
                // list unused but at the same place.
                vertices[first] = vertices[shared];
                std::vector<int>& triangles = subMeshes[below(static_cast<int>(subMeshes.size()))];
                triangles.insert(triangles.end(), {shared, first + 1, first + 2, shared, first + 2, first + 3});
            } else {
                std::vector<int>& triangles = subMeshes[below(static_cast<int>(subMeshes.size()))];
                triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        // The mesh is used again each round, and one with fewer sub-meshes than the last must not
        // keep the old ones.
        mesh.Clear();
        mesh.SetVertices(vertices);
        for (size_t subMesh = 0; subMesh < subMeshes.size(); ++subMesh) {
            mesh.SetTriangles(subMeshes[subMesh], static_cast<int>(subMesh));
        }
        for (int pose = 0; pose < 3; ++pose) {
            object.GetTransform().SetPositionAndRotation(
                {static_cast<float>(below(9)), 0, static_cast<float>(below(5))},
                Quaternion::Euler(0, static_cast<float>(90 * below(4)), 0));
            // The first two poses outline the mesh as it was set, so by the third there is an
            // earlier outline that the edit has to put out of date.
            if (pose == 2 && !vertices.empty()) {
                // Edited in place between two outlines: one corner moves onto another's place.
                mesh.Edit().Vertices[below(static_cast<int>(vertices.size()))] =
                    mesh.GetVertices()[below(static_cast<int>(vertices.size()))];
            }
            std::vector<std::vector<Vector3>> parts;
            renderer.AddOutlinesOfItsParts(parts);
            std::vector<std::vector<Vector3>> expected = islandsOf(mesh);
            const Matrix4x4 toWorld = object.GetTransform().GetLocalToWorldMatrix();
            for (std::vector<Vector3>& island : expected) {
                // The corners are carried into the world by the object's own matrix, point by
                // point, and the results must then match to the bit.
                std::ranges::transform(island, island.begin(),
                                       [&](Vector3 point) { return toWorld.MultiplyPoint3x4(point); });
            }
            ASSERT_TRUE(same(parts, expected)) << "round " << round << ", pose " << pose;
            std::vector<std::vector<Vector3>> fresh;
            GameObject& copy = Primitives::Create(PrimitiveType::Cube);
            copy.GetTransform().SetPositionAndRotation(object.GetTransform().GetPosition(),
                                                       object.GetTransform().GetRotation());
            // The copy has not been outlined before, so its pieces can come only from the mesh as
            // it is now.
            copy.GetComponent<MeshFilter>()->SetMesh(*mesh.Copy());
            copy.GetComponent<Renderer>()->AddOutlinesOfItsParts(fresh);
            ASSERT_TRUE(same(parts, fresh)) << "round " << round << ", pose " << pose;
            copy.DestroyImmediate();
            ++checked;
        }
    }
    // 150 rounds of 3 poses make 450, which shows that no round was passed over.
    EXPECT_EQ(checked, 450);
}

TEST_F(ComponentsTest, CombinedMeshesKeepTheirFacesOutward) {
    const auto mesh = Make<Mesh>();
    // The scale mirrors x, which turns the winding of each triangle around. Unless the combining
    // turns it back, the faces point inwards.
    mesh->Combine(std::array{
        CombineInstance{Primitives::GetMesh(PrimitiveType::Cube), 0, Matrix4x4::Scale({-0.001f, 0.002f, 0.001f})}});
    // This is a copy and not a reference, since the next line replaces the normals in the mesh
    // with ones worked out from the triangles.
    const std::vector<Vector3> carried = mesh->GetNormals();
    mesh->RecalculateNormals();
    for (int i = 0; i < mesh->GetVertexCount(); i++) {
        EXPECT_THAT(mesh->GetNormals()[i], IsNear(carried[i]));
        // The cube lies around the origin, so a normal that points outwards agrees in direction
        // with its vertex.
        EXPECT_GT(Vector3::Dot(carried[i], mesh->GetVertices()[i]), 0);
    }
    // The cube has 24 vertices, so 23 is the last index allowed.
    EXPECT_THROW(mesh->SetTriangles({0, 1, 24}), ArgumentException);
}

TEST_F(ComponentsTest, PixelBlocksSurviveAPngAndBadInputIsRefused) {
    const auto texture = Make<Texture2D>(3, 2);
    texture->SetPixels(1, 1, 2, 1, std::array{Color::Red, Color::Blue});
    const Bytes file = texture->GetImage().EncodePng();
    // Red went to (1, 1) and blue to (2, 1). The column at x = 1 read from the bottom is therefore
    // clear and then red, which also shows that the rows keep their order though a PNG stores the
    // top one first.
    EXPECT_THAT(Texture2D::Decode(file)->GetPixels(1, 0, 1, 2), testing::ElementsAre(Color::Clear, Color::Red));
    EXPECT_THROW(texture->GetPixels(2, 0, 2, 1), ArgumentException);
    // The signature and header of a PNG take 33 bytes, so 30 end within the header.
    EXPECT_FALSE(Texture2D::Decode(file.substr(0, 30)));
    EXPECT_FALSE(Texture2D::Decode("no picture"));
}

TEST_F(ComponentsTest, TheLoadedPicturesAreThoseNeitherDestroyedNorFreedBesideTheBuiltInOnes) {
    // The built-in picture is asked for so that it exists and has to be left out below.
    Texture2D::White();
    const auto kept = Make<Texture2D>(2, 2);
    const auto destroyed = Make<Texture2D>(2, 2);
    const auto copy = kept->Copy();
    // Nothing holds this picture after the line, so it goes when unreferenced objects are freed.
    // The destroyed one is still held and must be missing all the same.
    Make<Texture2D>(1, 1);
    destroyed->DestroyImmediate();
    FreeUnreferencedObjects();
    EXPECT_THAT(Texture2D::GetAllLoaded(), testing::ElementsAre(kept, copy));
}

TEST_F(ComponentsTest, StoppedParticlesLiveOutTheirTime) {
    auto& system = GameObject::Create().AddComponent<ParticleSystem>();
    system.StartLifetime = 2;
    RunSeconds(1.05);
    EXPECT_EQ(system.GetParticleCount(), 10);
    system.Stop();
    RunSeconds(0.5);
    // The oldest particle is at most 1.55 seconds old here, short of its 2, so stopping has
    // removed none and added none.
    EXPECT_EQ(system.GetParticleCount(), 10);
    // The youngest came no later than 1.05 seconds in, so it is gone about 1.5 seconds from here,
    // within the limit of 2.
    EXPECT_TRUE(RunUntil([&] { return !system.IsPlaying(); }, 2));

    system.IsEmissionEnabled = false;
    system.Play();
    RunSeconds(1);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

/// Smoke without a puff is outlined by the point where it stands. In the space of a hand above it that point is taken
/// by the poses between alone: it stays, to the last bit, wherever the hand goes, and so does its key. With a puff,
/// which flies on its own, it has no key there and its corners go through the world as any bounds' do.
TEST_F(ComponentsTest, ParticlesWithoutAPuffAreOutlinedInASpaceAboveThemByThePosesBetween) {
    RegisterRenderTypes();
    std::mt19937 random(81);
    std::uniform_real_distribution<float> unit(-1, 1);
    Transform& hand = GameObject::Create("Hand").GetTransform();
    Transform& held = GameObject::Create("Held", hand).GetTransform();
    held.SetLocalPosition({0.1f, 0.2f, -0.05f});
    held.SetLocalRotation(Quaternion::Euler(10, 70, -20));
    GameObject& smokeObject = GameObject::Create("Smoke", held);
    smokeObject.GetTransform().SetLocalPosition({0, 0.3f, 0.01f});
    auto& smoke = smokeObject.AddComponent<ParticleSystem>();
    // If the system played by itself, there could be puffs, and the first part of the test needs
    // none.
    smoke.PlaysOnAwake = false;
    smoke.StartSize = 0.05f;
    ASSERT_EQ(smoke.GetParticleCount(), 0);
    const std::optional<Renderer::OutlineKey> key = smoke.GetOutlineKeyIn(hand);
    ASSERT_TRUE(key);
    std::vector<Vector3> first;
    smoke.AddOutermostOfOutline(first, &hand);
    // The outline has the usual eight corners of a box, though all of them fall on one point.
    ASSERT_EQ(first.size(), 8u);
    const auto bits = [](const std::vector<Vector3>& points) {
        std::vector<std::uint32_t> all;
        for (const Vector3 point : points) {
            // The bit patterns are compared because as floats 0 and -0 are equal.
            all.insert(all.end(), {std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
                                   std::bit_cast<std::uint32_t>(point.z)});
        }
        return all;
    };
    for (int pose = 0; pose < 50; ++pose) {
        // The hand goes up to 30 away on each axis. A float there has steps of about 0.000002, so
        // a point taken into the world and back could not keep its last bits.
        hand.SetPositionAndRotation({unit(random) * 30, unit(random) * 30, unit(random) * 30},
                                    Quaternion::Euler(unit(random) * 180, unit(random) * 180, unit(random) * 180));
        hand.SetLocalScale(Vector3::One * std::exp2(unit(random)));
        std::vector<Vector3> inHand;
        smoke.AddOutermostOfOutline(inHand, &hand);
        EXPECT_EQ(bits(inHand), bits(first)) << "pose " << pose;
        EXPECT_EQ(smoke.GetOutlineKeyIn(hand), key) << "pose " << pose;
        const Renderer::OutlineMiddle middle = smoke.GetOutlineMiddle(&hand);
        EXPECT_EQ(bits({middle.Point}), bits({first[0]})) << "pose " << pose;
        EXPECT_EQ(middle.Count, 8u);
        // Where the world, taken back into the hand, has it.
        std::vector<Vector3> world;
        smoke.AddOutline(world);
        hand.InverseTransformPoints(world);
        for (const Vector3 point : world) {
            // The way through the world leads to the same point but for rounding, so the short way
            // has not missed a pose between.
            EXPECT_THAT(point, IsNear(first[0], 1e-4f)) << "pose " << pose;
        }
    }
    smokeObject.GetTransform().SetLocalPosition({0, 0.35f, 0.01f});
    EXPECT_NE(smoke.GetOutlineKeyIn(hand), key) << "moved in the hand";
    smoke.Emit(3);
    EXPECT_FALSE(smoke.GetOutlineKeyIn(hand)) << "a puff flies on its own";
    std::vector<Vector3> puffed;
    smoke.AddOutermostOfOutline(puffed, &hand);
    std::vector<Vector3> world;
    smoke.AddOutline(world);
    hand.InverseTransformPoints(world);
    EXPECT_EQ(bits(puffed), bits(world));
}

TEST_F(ComponentsTest, EyesFollowATargetAsFarAsTheyCan) {
    auto& eyes = GameObject::Create().AddComponent<ObjectFollowingEyes>();
    Transform& eye = GameObject::Create("Eye", eyes.GetTransform()).GetTransform();
    eyes.Bones = {eye};
    eyes.LookTarget = GameObject::Create();
    eyes.LookTarget->GetTransform().SetPosition({5, 0, 1});
    RunSeconds(0.5);
    // The target stands at about 79 degrees to the side, atan(5 / 1), but the eye stops at 30.
    EXPECT_NEAR(eye.GetEulerAngles().y, 30, 0.2f);
    eyes.LookTarget->DestroyImmediate();
    RunSeconds(0.5);
    // With its target destroyed, the eye must return to looking straight ahead and not stay turned
    // or reach for the lost object.
    EXPECT_THAT(eye.GetForward(), IsNear(Vector3::Forward, 0.005f));
}

} // namespace
