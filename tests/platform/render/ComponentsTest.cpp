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
#include <cmath>

using namespace Kelvo;
using Testing::IsNear;

namespace {

using ComponentsTest = Testing::SceneTest;

TEST_F(ComponentsTest, ACameraConvertsBetweenWorldScreenAndRays) {
    auto& camera = GameObject::Create().AddComponent<Camera>();
    camera.FieldOfView = 90;
    camera.GetTransform().SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    camera.GetTransform().SetLocalScale(Vector3::One * 3);
    EXPECT_THAT(camera.WorldToScreenPoint({3, 2, -2}), IsNear({1000, 720, 2}, 0.01f));
    for (const bool isOrthographic : {false, true}) {
        camera.IsOrthographic = isOrthographic;
        const Vector3 point = camera.ScreenToWorldPoint({100, 200, 5});
        const Ray ray = camera.ScreenPointToRay({100, 200});
        EXPECT_THAT(camera.WorldToScreenPoint(point), IsNear({100, 200, 5}, 0.01f));
        EXPECT_THAT(ray.GetPoint(Vector3::Distance(ray.Origin, point)), IsNear(point));
    }
}

TEST_F(ComponentsTest, TheRayFromAScreenPointFollowsEveryChangeOfTheCameraAndOfWhatHoldsIt) {
    GameObject& rig = GameObject::Create("Rig");
    auto& camera = GameObject::Create("Eye").AddComponent<Camera>();
    camera.GetTransform().SetParent(&rig.GetTransform(), false);
    camera.GetTransform().SetLocalPosition({0.5f, 1.6f, -2});
    Vector2 point{100, 200};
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
        camera.ScreenPointToRay(point);
        change();
        const Ray ray = camera.ScreenPointToRay(point);
        const Ray fresh = camera.ViewportPointToRay(camera.ScreenToViewportPoint(Vector3::FromXY(point)).XY());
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
    const float halfHeight = std::tan(20 * Mathf::Deg2Rad);
    const Vector3 side{halfHeight * camera.FramedAspect, 0, 1};
    const Vector3 top{0, halfHeight, 1};
    for (const Vector2 size : {Vector2{800, 600}, Vector2{1280, 1024}, Vector2{1280, 800}, Vector2{1920, 1080},
                               Vector2{2560, 1080}, Vector2{600, 800}}) {
        SCOPED_TRACE(size.ToString());
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const float aspect = size.x / size.y;
        const bool isNarrower = aspect < camera.FramedAspect;
        EXPECT_NEAR(camera.WorldToViewportPoint(side).x, isNarrower ? 1 : 0.5f + 0.5f * camera.FramedAspect / aspect,
                    1e-4f);
        EXPECT_NEAR(camera.WorldToViewportPoint(top).y, isNarrower ? 0.5f + 0.5f * aspect / camera.FramedAspect : 1,
                    1e-4f);
        EXPECT_EQ(camera.GetDrawnFieldOfView() > 40.001f, isNarrower);
        const Vector3 there = camera.ViewportToWorldPoint({1, 1, 1});
        EXPECT_THAT(camera.WorldToViewportPoint(there), IsNear({1, 1, 1}, 1e-4f));
    }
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
    EXPECT_EQ(&renderer.GetMaterial(), &own);
    EXPECT_EQ(Primitives::GetDefaultMaterial().GetColor(), Color::White);
    EXPECT_TRUE(own.HasProperty("_Trans"));
    EXPECT_FALSE(Shader::Find("No/Such"));

    for (Vector3& vertex : cube.GetComponent<MeshFilter>()->GetMesh().Edit().Vertices) {
        vertex.x += 2;
    }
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
        EXPECT_NEAR(Vector3::Distance(point, {1, 2, 3}), 0.5f, 1e-4f);
    }
    const Vector3 corner = round.GetBounds().Max();
    EXPECT_GT(Vector3::Distance(corner, {1, 2, 3}), 0.8f) << "the bounds hug the ball as closely as its outline";

    GameObject& rod = Primitives::Create(PrimitiveType::Cube);
    std::vector<Vector3>& vertices = rod.GetComponent<MeshFilter>()->GetMesh().Edit().Vertices;
    vertices.clear();
    for (int each = 0; each <= 5000; ++each) {
        vertices.push_back({static_cast<float>(each) / 2500 - 1, 0, 0});
    }
    rod.GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    outline.clear();
    rod.GetComponent<Renderer>()->AddOutline(outline);
    ASSERT_EQ(outline.size(), 8u);
    for (const Vector3 point : outline) {
        EXPECT_THAT(point, IsNear({0, point.y > 0 ? 1.0f : -1.0f, 0}, 1e-4f));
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
    const std::vector<Vector3> offsets = {{0, 0, 0}, {0, 5, 0}, {3, 0, 0}};
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> islands;
    for (const Vector3 offset : offsets) {
        std::vector<int>& island = islands.emplace_back();
        for (const int index : cube.GetTriangles()) {
            island.push_back(index + static_cast<int>(vertices.size()));
        }
        for (const Vector3 vertex : cube.GetVertices()) {
            vertices.push_back(vertex + offset);
        }
    }
    ASSERT_GT(cube.GetVertexCount(), 8) << "the cube's faces share no vertex at its edges";
    mesh.SetVertices(vertices);
    std::vector<int> foot = islands[0];
    foot.insert(foot.end(), islands[1].begin(), islands[1].end());
    mesh.SetTriangles(foot, 0);
    mesh.SetTriangles(islands[2], 1);
    std::vector<std::vector<Vector3>> parts;
    stand.GetComponent<Renderer>()->AddOutlinesOfItsParts(parts);
    ASSERT_EQ(parts.size(), 3u);
    for (size_t part = 0; part < parts.size(); ++part) {
        ASSERT_FALSE(parts[part].empty());
        for (const Vector3 point : parts[part]) {
            const Vector3 within = point - offsets[part] - Vector3{10, 0, 0};
            EXPECT_LE(std::max({std::abs(within.x), std::abs(within.y), std::abs(within.z)}), 0.5f + 1e-4f)
                << "piece " << part;
        }
    }
}

TEST_F(ComponentsTest, CombinedMeshesKeepTheirFacesOutward) {
    const auto mesh = Make<Mesh>();
    mesh->Combine(std::array{
        CombineInstance{Primitives::GetMesh(PrimitiveType::Cube), 0, Matrix4x4::Scale({-0.001f, 0.002f, 0.001f})}});
    const std::vector<Vector3> carried = mesh->GetNormals();
    mesh->RecalculateNormals();
    for (int i = 0; i < mesh->GetVertexCount(); i++) {
        EXPECT_THAT(mesh->GetNormals()[i], IsNear(carried[i]));
        EXPECT_GT(Vector3::Dot(carried[i], mesh->GetVertices()[i]), 0);
    }
    EXPECT_THROW(mesh->SetTriangles({0, 1, 24}), ArgumentException);
}

TEST_F(ComponentsTest, PixelBlocksSurviveAPngAndBadInputIsRefused) {
    const auto texture = Make<Texture2D>(3, 2);
    texture->SetPixels(1, 1, 2, 1, std::array{Color::Red, Color::Blue});
    const Bytes file = texture->GetImage().EncodePng();
    EXPECT_THAT(Texture2D::Decode(file)->GetPixels(1, 0, 1, 2), testing::ElementsAre(Color::Clear, Color::Red));
    EXPECT_THROW(texture->GetPixels(2, 0, 2, 1), ArgumentException);
    EXPECT_FALSE(Texture2D::Decode(file.substr(0, 30)));
    EXPECT_FALSE(Texture2D::Decode("no picture"));
}

TEST_F(ComponentsTest, TheLoadedPicturesAreThoseNeitherDestroyedNorFreedBesideTheBuiltInOnes) {
    Texture2D::White();
    const auto kept = Make<Texture2D>(2, 2);
    const auto destroyed = Make<Texture2D>(2, 2);
    const auto copy = kept->Copy();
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
    EXPECT_EQ(system.GetParticleCount(), 10);
    EXPECT_TRUE(RunUntil([&] { return !system.IsPlaying(); }, 2));

    system.IsEmissionEnabled = false;
    system.Play();
    RunSeconds(1);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(ComponentsTest, EyesFollowATargetAsFarAsTheyCan) {
    auto& eyes = GameObject::Create().AddComponent<ObjectFollowingEyes>();
    Transform& eye = GameObject::Create("Eye", eyes.GetTransform()).GetTransform();
    eyes.Bones = {eye};
    eyes.LookTarget = GameObject::Create();
    eyes.LookTarget->GetTransform().SetPosition({5, 0, 1});
    RunSeconds(0.5);
    EXPECT_NEAR(eye.GetEulerAngles().y, 30, 0.2f);
    eyes.LookTarget->DestroyImmediate();
    RunSeconds(0.5);
    EXPECT_THAT(eye.GetForward(), IsNear(Vector3::Forward, 0.005f));
}

} // namespace
