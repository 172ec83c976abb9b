#include <array>
#include <functional>
#include <random>

#include "platform/headset/SimulatedHeadset.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/OutlineHighlighter.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/gl/GlObjects.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Screen.h"
#include "platform/window/GlxDriver.h"
#include "support/DisplayedWindow.h"
#include "support/DrawingTest.h"
#include "support/PictureDifference.h"
#include "support/VirtualScreen.h"

using namespace Kelvo;
using Testing::CountDiffering;
using Testing::Looks;

namespace {

class PictureTest : public Testing::DrawingTest {
public:
    explicit PictureTest(bool isOffscreen = true, int width = 256) : DrawingTest(width, 256, isOffscreen) {}

    Camera& GetCamera() { return _camera; }
    using DrawingTest::GetWindow;

protected:
    static Renderer& AddCard(Vector3 position, Color color, std::string_view shader = ShaderNames::UnlitTexture) {
        Renderer& card = *AddShape(PrimitiveType::Quad, position, Vector3::One, color).GetComponent<Renderer>();
        card.GetMaterial().SetShader(Shader::Get(shader));
        return card;
    }

    Camera& _camera = AddCamera({0, 0, -3}, Vector3::Zero);
};

class Fade : public Component {
    PLAIN_OBJECT(Fade, Component)

    void OnPostRender() override {
        const auto veil = Make<Material>("Oculus/Unlit Transparent Color");
        veil->SetColor(Color::Blue.WithAlpha(0.5f));
        Graphics::DrawViewportQuad(*veil);
    }
};

class Blur : public Component, public IImageEffect {
    PLAIN_OBJECT(Blur, Component)

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        const auto effect = Make<Material>("Hidden/AcidVision");
        effect->SetVector("_Parameter", {8, -8, 0, 0});
        effect->SetVector("Parameter1", Vector4::Zero);
        effect->SetFloat("_Mask", 100);
        RenderTexture& blurred = RenderTexture::GetTemporary(source.GetWidth(), source.GetHeight());
        Graphics::Blit(source, blurred, *effect, 3);
        effect->SetTexture("_BlurredBuffer", blurred);
        Graphics::Blit(source, destination, *effect, 0);
        RenderTexture::ReleaseTemporary(blurred);
    }
};

TEST_F(PictureTest, LightAddsUpInLinearSpace) {
    RenderSettings::Current().AmbientLight = Color::Black;
    AddShape(PrimitiveType::Cube, {}, Vector3::One, {0.8f, 0.4f, 0})
        .GetComponent<Renderer>()
        ->GetMaterial()
        .SetFloat("_Roughness", 1);
    Light& sun = *AddSun(Vector3::Forward).GetComponent<Light>();
    Draw();
    EXPECT_THAT(ColorAt({0, 0, -0.5f}), Looks({0.8f, 0.4f, 0.05f}, 0.06f));
    sun.Intensity = 0.5f;
    Draw();
    EXPECT_NEAR(ColorAt({0, 0, -0.5f}).r, 0.585f, 0.02f);

    sun.Kind = LightType::Point;
    sun.GetTransform().SetPosition({0.4f, 0, -0.7f});
    sun.Range = 0.6f;
    Draw();
    EXPECT_GT(ColorAt({0.4f, 0, -0.5f}).r, 0.35f);
    EXPECT_THAT(ColorAt({-0.4f, 0, -0.5f}), Looks(Color::Black));
}

TEST_F(PictureTest, AShadowFollowsItsCaster) {
    AddShape(PrimitiveType::Quad, {0, 0, 1}, Vector3::One * 6, Color::Gray);
    GameObject& ball = AddShape(PrimitiveType::Sphere, {}, Vector3::One * 0.6f, Color::Red);
    AddSun({1, 0, 1});
    const auto shadeAt = [&](float y) { return ColorAt({-1, y, 1}).g - ColorAt({1, y, 1}).g; };
    Draw();
    EXPECT_GT(shadeAt(0), 0.12f);
    EXPECT_NEAR(shadeAt(1), 0, 0.04f);

    ball.GetTransform().SetPosition({0, 1, 0});
    Draw();
    EXPECT_NEAR(shadeAt(0), 0, 0.04f);
    EXPECT_GT(shadeAt(1), 0.12f);

    QualitySettings::Current().Shadows = ShadowQuality::Disable;
    Draw();
    EXPECT_NEAR(shadeAt(1), 0, 0.04f);
}

TEST_F(PictureTest, TransparentThingsBlendFromFarToNearUnlessOrdered) {
    AddCard({0, 0, 0}, Color::Red.WithAlpha(0.5f), ShaderNames::UnlitTransparent);
    Renderer& far = AddCard({0, 0, 1}, Color::Blue, ShaderNames::UnlitTransparent);
    Draw();
    EXPECT_THAT(ColorAt(128, 128), Looks({0.5f, 0, 0.5f}));
    far.SortingOrder = 1;
    Draw();
    EXPECT_THAT(ColorAt(128, 128), Looks(Color::Blue));
}

/// A fader laid on a screen in its own plane, as over a film: the screen and whatever stands before it darken alike.
TEST_F(PictureTest, AVeilOnTopDarkensAllItCoversEvenly) {
    AddCard({0, 0, 0}, Color::White);
    AddShape(PrimitiveType::Quad, {0, 0, -1}, Vector3::One * 0.2f, Color::Red)
        .GetComponent<Renderer>()
        ->GetMaterial()
        .SetShader(Shader::Get(ShaderNames::UnlitTexture));
    AddCard({0, 0, 0}, Color::Black.WithAlpha(0.5f), ShaderNames::TransparentColorOnTop);
    Draw();
    EXPECT_THAT(ColorAt({0.4f, 0.4f, 0}), Looks({0.5f, 0.5f, 0.5f}));
    EXPECT_THAT(ColorAt({0, 0, -1}), Looks({0.5f, 0, 0}));
    EXPECT_THAT(ColorAt(2, 2), Looks(Color::Black));
}

TEST_F(PictureTest, APropertyBlockTintsFadesAndClipsOneRenderer) {
    Renderer& left = AddCard({-1, 0, 0}, Color::White);
    Renderer& right = AddCard({1, 0, 0}, Color::White);
    right.SetSharedMaterial(left.GetSharedMaterial());
    right.GetPropertyBlock().SetColor("_Color", Color::Green);
    right.GetPropertyBlock().SetFloat("_Trans", 0.5f);
    AddCard({0, 1.1f, 0}, Color::Red, ShaderNames::UnlitTransparent)
        .GetPropertyBlock()
        .SetVector("_ClipRect", {0, -1, 1, 1});
    Draw();
    EXPECT_THAT(ColorAt({-1, 0, 0}), Looks(Color::White));
    EXPECT_THAT(ColorAt({1, 0, 0}), Looks({0, 0.5f, 0}));
    EXPECT_THAT(ColorAt({0.2f, 1.1f, 0}), Looks(Color::Red));
    EXPECT_THAT(ColorAt({-0.2f, 1.1f, 0}), Looks(Color::Black));
}

TEST_F(PictureTest, ATextureStandsUprightAlsoWhenMirroredAndShowsAppliedChanges) {
    const auto texture = Make<Texture2D>(2, 2);
    texture->Filter = FilterMode::Point;
    texture->SetPixels(std::array{Color::Red, Color::Green, Color::Blue, Color::White});
    Renderer& card = AddCard({}, Color::White);
    card.GetMaterial().SetMainTexture(texture);
    Draw();
    EXPECT_THAT(ColorAt({-0.25f, -0.25f, 0}), Looks(Color::Red));
    EXPECT_THAT(ColorAt({-0.25f, 0.25f, 0}), Looks(Color::Blue));

    card.GetTransform().SetLocalScale({-1, 1, 1});
    texture->SetPixel(0, 0, Color::Cyan);
    texture->Apply();
    Draw();
    EXPECT_THAT(ColorAt({0.25f, -0.25f, 0}), Looks(Color::Cyan));
}

TEST_F(PictureTest, AVolumeReachesTheDriverSliceBySliceAndAgainAfterChanges) {
    const auto volume = Make<Texture3D>(2, 1, 3);
    volume->SetPixels(std::array{Color::Red, Color::Green, Color::Blue, Color::White, Color::Black, Color::Cyan});
    volume->Apply();
    const auto slice = [&](int z) {
        const Image image = Gl::VolumeImage::ReadSlice(*volume, z);
        return std::vector{image.At(0, 0).ToColor(), image.At(1, 0).ToColor()};
    };
    EXPECT_THAT(slice(0), testing::ElementsAre(Looks(Color::Red), Looks(Color::Green)));
    EXPECT_THAT(slice(2), testing::ElementsAre(Looks(Color::Black), Looks(Color::Cyan)));
    volume->SetPixels(std::array{Color::Red, Color::Green, Color::Blue, Color::White, Color::Yellow, Color::Cyan});
    volume->Apply();
    EXPECT_THAT(slice(2), testing::ElementsAre(Looks(Color::Yellow), Looks(Color::Cyan)));
    // A volume given where a shader samples a flat picture draws as white, and neither throws.
    Renderer& card = AddCard({}, Color::White);
    card.GetMaterial().SetMainTexture(volume);
    Draw();
    EXPECT_THAT(ColorAt({0, 0, 0}), Looks(Color::White));
}

TEST_F(PictureTest, CamerasStackByDepthAndDrawIntoTextures) {
    _camera.CullingMask = Layers::MaskOf(Layers::Default);
    Camera& monitor = AddCamera({0, 50, 0}, {0, 50, 1});
    monitor.BackgroundColor = Color::Green;
    monitor.TargetTexture = Make<RenderTexture>(32, 32);
    AddCard({}, Color::White).GetMaterial().SetMainTexture(monitor.TargetTexture);
    Camera& top = AddCamera({0, 0, -3}, {});
    top.Depth = 1;
    top.ClearFlags = CameraClearFlags::Depth;
    top.CullingMask = Layers::MaskOf(Layers::GUI);
    AddCard({0.6f, 0, 1}, Color::Red).GetGameObject().SetLayer(Layers::GUI);
    Draw();
    EXPECT_THAT(ColorAt({-0.3f, 0, 0}), Looks(Color::Green));
    EXPECT_THAT(ColorAt({0.3f, 0, 0}), Looks(Color::Red));
}

TEST_F(PictureTest, HooksDrawAfterTheCamera) {
    AddCard({}, Color::Red);
    _camera.GetGameObject().AddComponent<Blur>();
    _camera.GetGameObject().AddComponent<Fade>();
    Draw();
    EXPECT_THAT(ColorAt({0.1f, 0, 0}), Looks({0.5f, 0, 0.5f}));
    EXPECT_GT(ColorAt({0.55f, 0, 0}).r, 0.1f) << "the blur smears sideways";
    EXPECT_LT(ColorAt({0, 0.55f, 0}).r, 0.02f);
}

TEST_F(PictureTest, FogAndSkyColourTheDistance) {
    RenderSettings& settings = RenderSettings::Current();
    settings = {.HasFog = true,
                .FogColor = Color::Blue,
                .FogKind = FogMode::Linear,
                .FogEndDistance = 6,
                .Skybox = Make<Material>("Skybox")};
    settings.Skybox->SetColor("_GroundColor", Color::Green);
    AddCard({}, Color::Red);
    Draw();
    EXPECT_THAT(ColorAt(128, 128), Looks({0.5f, 0, 0.5f}));
    EXPECT_THAT(ColorAt(128, 5), Looks(Color::Green));
}

TEST_F(PictureTest, BatchedShadowsTakePlaceAndVisibilityFromTheirMatrices) {
    Renderer& batch = AddCard({0, 99, 0}, Color::White, "Quintor/QuintorStandardBatchedShadow");
    const CombineInstance quad{Primitives::GetMesh(PrimitiveType::Quad), 0, {}};
    Mesh& mesh = batch.GetComponent<MeshFilter>()->GetMesh();
    mesh.Combine(std::array{quad, quad});
    mesh.SetUvs(3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {199, 0}, {199, 0}, {199, 0}, {199, 0}});
    std::vector<Matrix4x4> matrices(200, Matrix4x4::Translate({-1, 0, 0}));
    matrices[199] = Matrix4x4::Translate({1, 0, 0});
    matrices[199](3, 0) = 1;
    batch.GetPropertyBlock().SetMatrixArray("_BATCHED_TRANSFORMS", matrices);
    Draw();
    EXPECT_THAT(ColorAt({1, 0, 0}), Looks(Color::White));
    EXPECT_THAT(ColorAt({-1, 0, 0}), Looks(Color::Black));
}

TEST_F(PictureTest, LinesParticlesOutlinesAndHologramsShow) {
    auto& line = GameObject::Create().AddComponent<LineRenderer>();
    line.Positions = {{-1, 1.2f, 0}, {1, 1.2f, 0}};
    line.StartWidth = line.EndWidth = 0.1f;
    line.EndColor = Color::Red;
    line.SetSharedMaterial(Make<Material>(ShaderNames::UnlitTexture));
    auto& particles = GameObject::Create().AddComponent<ParticleSystem>();
    particles.GetTransform().SetPosition({0, -1.1f, 0});
    particles.ShapeRadius = particles.StartSpeed = 0;
    particles.StartColor = Color::Green;
    particles.Emit(3);
    auto& outline = AddShape(PrimitiveType::Sphere, {}, Vector3::One, Color::Red.WithAlpha(0.2f))
                        .AddComponent<OutlineHighlighter>();
    outline.Width = 0.1f;
    outline.ConstantOn(Color::Yellow);
    AddCard({1.2f, 0, 0}, Color::Cyan, "Plumvexor/Special/HologramSimple");
    Draw();
    EXPECT_THAT(ColorAt({0, 1.2f, 0}), Looks({1, 0.5f, 0.5f}));
    EXPECT_THAT(ColorAt({0, -1.1f, 0}), Looks(Color::Green));
    EXPECT_THAT(ColorAt({0.56f, 0, 0}), Looks(Color::Yellow));
    EXPECT_LT(ColorAt({0, 0, 0}).g, 0.3f) << "glass stays clear inside its outline";
    EXPECT_GT(ColorAt({1.2f, 0, 0}).b, 0.1f);
}

/// A hologram of a thing that holds another, as a vessel holds its contents, shows as one veil: of the surfaces one
/// behind the other only the nearest is blended, so the copy looks no more solid than that of the outer one alone.
TEST_F(PictureTest, AHologramOfAThingWithinAThingIsOneVeil) {
    const auto hologram = [](Vector3 position) -> MeshFilter& {
        GameObject& shape = AddShape(PrimitiveType::Sphere, position, Vector3::One * 1.2f, Color::Cyan);
        shape.GetComponent<Renderer>()->GetMaterial().SetShader(Shader::Get("Plumvexor/Special/HologramSimple"));
        return *shape.GetComponent<MeshFilter>();
    };
    hologram({-0.7f, 0, 0});
    MeshFilter& nested = hologram({0.7f, 0, 0});
    const Ref<Mesh> inside = Make<Mesh>();
    const std::array<CombineInstance, 2> parts{
        CombineInstance{.Source = nested.GetSharedMesh(), .Placement = Matrix4x4::Identity},
        CombineInstance{.Source = nested.GetSharedMesh(), .Placement = Matrix4x4::Scale(Vector3::One * 0.6f)}};
    inside->Combine(parts);
    nested.SetMesh(*inside);
    Draw();
    const Color alone = ColorAt({-0.7f, 0, -0.6f});
    EXPECT_GT(alone.b, 0.1f) << "the hologram does not show";
    EXPECT_THAT(ColorAt({0.7f, 0, -0.6f}), Looks(alone, 0.02f)) << "the thing within shows through the one around it";
}

TEST_F(PictureTest, OnlyWhatACameraSeesIsVisible) {
    Renderer& ahead = AddCard({}, Color::White);
    Renderer& behind = AddCard({0, 0, -6}, Color::White);
    Draw();
    EXPECT_TRUE(ahead.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    _camera.GetTransform().SetForward(Vector3::Back);
    Screen::SetSize(300, 100);
    EXPECT_EQ(Draw().Width, 300);
    EXPECT_FALSE(ahead.IsVisible());
    EXPECT_TRUE(behind.IsVisible());
}

TEST_F(PictureTest, AHeadsetShowsTwoEyesSideBySide) {
    Headset::SetCurrent(Make<SimulatedHeadset>());
    AddCard({}, Color::Red);
    Draw();
    EXPECT_THAT(ColorAt(64, 128), Looks(Color::Red));
    EXPECT_THAT(ColorAt(128, 128), Looks(Color::Black));
    EXPECT_THAT(ColorAt(192, 128), Looks(Color::Red));
}

} // namespace

struct StillChange;

/// An offscreen window whose camera looks at the origin from before it.
class StillPictureTest : public Testing::DrawingTest, public testing::WithParamInterface<StillChange> {
public:
    using DrawingTest::AddCamera;
    using DrawingTest::AddShape;
    using DrawingTest::AddSun;
    using DrawingTest::ColorAt;

protected:
    Camera& _camera = AddCamera({0, 0, -3}, Vector3::Zero);
};

/// A change made while the picture stands still, and how the picture that a fresh frame draws of it looks.
struct StillChange {
    std::string_view Name;
    /// Builds the scene and gives the change to make once the window has stopped drawing.
    std::function<std::function<void()>()> Build;
    std::function<bool(const StillPictureTest&)> ShowsTheChange;
};

float ShadeBesideTheBall(const StillPictureTest& test) {
    return test.ColorAt({-1, 0, 1}).g - test.ColorAt({1, 0, 1}).g;
}

/// A wall, a ball before it and a sun that casts the ball's shadow on it; gives the ball's look.
Material& AddBallBeforeAWall() {
    StillPictureTest::AddShape(PrimitiveType::Quad, {0, 0, 1}, Vector3::One * 6, Color::Gray);
    GameObject& ball = StillPictureTest::AddShape(PrimitiveType::Sphere, {}, Vector3::One * 0.6f, Color::Red);
    StillPictureTest::AddSun({1, 0, 1});
    return ball.GetComponent<Renderer>()->GetMaterial();
}

Ref<Texture2D> MakePicture(Color color) {
    const auto picture = Make<Texture2D>(4, 4);
    picture->SetPixels(std::vector<Color>(16, color));
    picture->Apply();
    return picture;
}

/// Gives the look an opaque picture and a cutoff, so that what of it turns see-through is cut away.
Ref<Texture2D> CutOut(Material& look) {
    const Ref<Texture2D> picture = MakePicture(Color::White);
    look.SetMainTexture(picture);
    look.SetFloat(ShaderProperties::Cutoff, 0.5f);
    return picture;
}

bool HasNoShadow(const StillPictureTest& test) {
    return std::abs(ShadeBesideTheBall(test)) < 0.04f;
}

const StillChange StillChanges[] = {
    {"CasterCutAwayByItsCutoff",
     [] {
         Material& look = AddBallBeforeAWall();
         return [&look] {
             look.SetMainTexture(MakePicture(Color::Clear));
             look.SetFloat(ShaderProperties::Cutoff, 0.5f);
         };
     },
     HasNoShadow},
    {"CastersPictureTurnsSeeThrough",
     [] {
         Material& look = AddBallBeforeAWall();
         const Ref<Texture2D> picture = CutOut(look);
         return [picture] {
             picture->SetPixels(std::vector<Color>(16, Color::Clear));
             picture->Apply();
         };
     },
     HasNoShadow},
    {"CastersCutoffRaised",
     [] {
         Material& look = AddBallBeforeAWall();
         CutOut(look);
         return [&look] { look.SetFloat(ShaderProperties::Cutoff, 2); };
     },
     HasNoShadow},
    {"PicturesPixelsApplied",
     [] {
         Renderer& card =
             *StillPictureTest::AddShape(PrimitiveType::Quad, {}, Vector3::One, Color::White).GetComponent<Renderer>();
         card.GetMaterial().SetShader(Shader::Get(ShaderNames::UnlitTexture));
         const Ref<Texture2D> picture = MakePicture(Color::Red);
         card.GetMaterial().SetMainTexture(picture);
         return [picture] {
             picture->SetPixels(std::vector<Color>(16, Color::Green));
             picture->Apply();
         };
     },
     [](const StillPictureTest& test) { return test.ColorAt(128, 128).g > 0.9f && test.ColorAt(128, 128).r < 0.1f; }},
    {"CamerasTextureBackground",
     [] {
         Camera& monitor = StillPictureTest::AddCamera({0, 50, 0}, {0, 50, 1});
         monitor.BackgroundColor = Color::Green;
         monitor.TargetTexture = Make<RenderTexture>(32, 32);
         Renderer& card =
             *StillPictureTest::AddShape(PrimitiveType::Quad, {}, Vector3::One, Color::White).GetComponent<Renderer>();
         card.GetMaterial().SetShader(Shader::Get(ShaderNames::UnlitTexture));
         card.GetMaterial().SetMainTexture(monitor.TargetTexture);
         return [&monitor] { monitor.BackgroundColor = Color::Blue; };
     },
     [](const StillPictureTest& test) { return test.ColorAt(128, 128).b > 0.9f && test.ColorAt(128, 128).g < 0.1f; }},
    {"MeshMovedInPlace",
     [] {
         const Ref<Mesh> mesh = Primitives::GetMesh(PrimitiveType::Quad).Copy();
         GameObject& card = StillPictureTest::AddShape(PrimitiveType::Quad, {}, Vector3::One, Color::White);
         card.GetComponent<MeshFilter>()->SetMesh(*mesh);
         return [mesh] {
             std::vector<Vector3> vertices = mesh->GetVertices();
             for (Vector3& vertex : vertices) {
                 vertex += Vector3{0.6f, 0, 0};
             }
             mesh->SetVertices(vertices);
         };
     },
     [](const StillPictureTest& test) { return test.ColorAt(128, 128).r < 0.1f; }},
    {"FogsColour",
     [] {
         RenderSettings::Current() = {
             .HasFog = true, .FogColor = Color::Red, .FogKind = FogMode::Linear, .FogEndDistance = 6};
         Renderer& card =
             *StillPictureTest::AddShape(PrimitiveType::Quad, {}, Vector3::One, Color::White).GetComponent<Renderer>();
         card.GetMaterial().SetShader(Shader::Get(ShaderNames::UnlitTexture));
         return [] { RenderSettings::Current().FogColor = Color::Blue; };
     },
     [](const StillPictureTest& test) { return test.ColorAt(128, 128).b > test.ColorAt(128, 128).r + 0.2f; }},
};

/// A scene in which a few things change from frame to frame, one at a time or together: a thing that pulses in colour
/// and outline under a glass, one that turns, one that slides across the view, with its shadow or without. Each
/// returns its change for a frame.
struct ChangeInPart {
    const char* Name;
    std::function<std::function<void(int frame)>(PictureTest& test)> Build;
    /// Whether the frames can be drawn within a box: a change over most of the screen is drawn whole.
    bool IsInPart = true;
    /// Samples to a pixel, as the labs draw with none.
    int Samples = 0;
    /// Of the frames that can be drawn within a box, how many must be drawn whole, as where the list of draws or the
    /// view changes.
    int WholeFrames = 0;
    /// Whether it draws every frame of itself, as particles do, and not only when changed.
    bool AnimatesOfItself = false;
};

class PartlyChangedPictureTest : public PictureTest, public testing::WithParamInterface<ChangeInPart> {
public:
    using PictureTest::AddCamera;
    using PictureTest::AddCard;
    using PictureTest::AddShape;

protected:
    explicit PartlyChangedPictureTest(bool isOffscreen = true, int width = 256) : PictureTest(isOffscreen, width) {
        QualitySettings::Current().AntiAliasing = GetParam().Samples;
        AddSun({0.3f, -1, 0.5f});
        AddShape(PrimitiveType::Cube, {0, 0, 2}, {6, 6, 0.2f}, Color{0.3f, 0.5f, 0.7f, 1});
        AddShape(PrimitiveType::Cube, {0.6f, -0.4f, 0}, Vector3::One * 0.5f, Color{0.8f, 0.6f, 0.2f, 1});
        AddShape(PrimitiveType::Sphere, {-0.2f, 0.1f, -0.5f}, Vector3::One * 0.7f, Color{1, 1, 1, 0.4f});
    }

    /// The camera moves away and back, which draws the scene whole as it stands and shows it whole.
    void DrawWholeAgain() {
        const Vector3 place = _camera.GetTransform().GetPosition();
        _camera.GetTransform().SetPosition(place + Vector3{0.5f, 0, 0});
        RunIdle(FrameLength);
        _camera.GetTransform().SetPosition(place);
        const FrameRenderer::FrameCounts before = FrameRenderer::Find()->GetFrameCounts();
        RunIdle(FrameLength);
        const FrameRenderer::FrameCounts after = FrameRenderer::Find()->GetFrameCounts();
        ASSERT_EQ(after.DrawnInPart, before.DrawnInPart);
        ASSERT_EQ(after.ShownInPart, before.ShownInPart);
    }
};

/// The pulsing thing under the glass, with its outline.
GameObject& AddPulsing(Vector3 position) {
    return PartlyChangedPictureTest::AddShape(PrimitiveType::Cube, position, Vector3::One * 0.3f, Color::Red);
}

void Pulse(GameObject& thing, int frame) {
    Renderer& renderer = *thing.GetComponent<Renderer>();
    renderer.GetPropertyBlock().SetFloat("_Push", 0.004f * static_cast<float>(frame % 3));
    renderer.GetPropertyBlock().SetColor("_Color", Color{1, 0.1f * static_cast<float>(frame % 7), 0, 1});
}

/// A see-through box drawn over the screen after the cameras, as a label of the overlay is.
class Veil : public Component {
    PLAIN_OBJECT(Veil, Component)

public:
    Rect Place;

private:
    void OnOverlay() override { Overlay::Fill(Place, Color{0.9f, 0.9f, 0.2f, 0.5f}); }
};

/// Six green particles about a place, which neither move nor age for as long as a test runs; turned each its own way
/// where `isTurned`.
ParticleSystem& AddParticles(Vector3 place, float size, bool isTurned) {
    auto& particles = GameObject::Create().AddComponent<ParticleSystem>();
    particles.GetTransform().SetPosition(place);
    particles.FollowsObject = true;
    particles.IsEmissionEnabled = false;
    particles.ShapeRadius = size;
    particles.StartSpeed = 0;
    particles.StartSize = size;
    particles.StartLifetime = 100;
    particles.Variation = isTurned ? 1 : 0;
    particles.StartColor = Color::Green;
    particles.Emit(6);
    return particles;
}

/// A thing that slides across the view under the glass, with its shadow or without.
std::function<void(int frame)> Slide(bool castsAShadow) {
    GameObject& thing = AddPulsing({-0.6f, 0, 0});
    thing.GetComponent<Renderer>()->ShadowCasting = castsAShadow ? ShadowCastingMode::On : ShadowCastingMode::Off;
    return [&thing](int frame) { thing.GetTransform().SetPosition({-0.6f + 0.04f * static_cast<float>(frame), 0, 0}); };
}

const ChangeInPart ChangesInPart[] = {
    {"OnePulses",
     [](PictureTest&) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         return [&thing](int frame) { Pulse(thing, frame); };
     }},
    // Its box ends at the window's edges, where its pixels change up to the last row and column.
    {"OneCutByTheTopRightCornerPulses",
     [](PictureTest& test) {
         GameObject& thing = AddPulsing(test.GetCamera().ViewportToWorldPoint({1, 1, 3}));
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) { Pulse(thing, frame); };
     }},
    {"OneCutByTheBottomLeftCornerPulses",
     [](PictureTest& test) {
         GameObject& thing = AddPulsing(test.GetCamera().ViewportToWorldPoint({0, 0, 3}));
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) { Pulse(thing, frame); };
     }},
    // The overlay over it is drawn again within its box.
    {"OnePulsesUnderTheOverlay",
     [](PictureTest&) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         GameObject::Create("Veil").AddComponent<Veil>().Place = {60, 90, 120, 60};
         return [&thing](int frame) { Pulse(thing, frame); };
     }},
    {"TwoApartPulseAndTurn",
     [](PictureTest&) {
         GameObject& near = AddPulsing({-0.8f, 0.6f, 0});
         GameObject& far = AddPulsing({0.8f, -0.6f, 0.5f});
         far.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&near, &far](int frame) {
             Pulse(near, frame);
             far.GetTransform().SetRotation(Quaternion::Euler(0, 9.0f * static_cast<float>(frame), 0));
         };
     }},
    {"OneSlidesUnderTheGlass", [](PictureTest&) { return Slide(false); }},
    // Its old box and its new one lie apart.
    {"OneJumpsAcrossTheView",
     [](PictureTest&) {
         GameObject& thing = AddPulsing({-0.8f, 0.5f, 0});
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) {
             thing.GetTransform().SetPosition(frame % 2 ? Vector3{0.8f, -0.5f, 0} : Vector3{-0.8f, 0.5f, 0});
         };
     }},
    // An outline wider than the one that a highlight has by default.
    {"AWideOutlinePulses",
     [](PictureTest&) {
         GameObject& thing = PartlyChangedPictureTest::AddShape(PrimitiveType::Sphere, {-0.3f, 0.1f, -0.6f},
                                                                Vector3::One * 0.3f, Color::Red);
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) {
             const float push = 0.1f + 0.05f * static_cast<float>(frame % 2);
             thing.GetComponent<Renderer>()->GetPropertyBlock().SetFloat("_Push", push);
         };
     }},
    // Hidden, it leaves its old box to be drawn again; another thing pulses on meanwhile.
    {"OneIsHiddenAndShownAgain",
     [](PictureTest&) {
         GameObject& hidden = AddPulsing({0.5f, 0.4f, 0});
         GameObject& pulsing = AddPulsing({-0.6f, -0.4f, 0});
         hidden.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&hidden, &pulsing](int frame) {
             Pulse(pulsing, frame);
             hidden.GetComponent<Renderer>()->SetEnabled(frame < 4 || frame > 8);
         };
     },
     true, 0, 2},
    {"OneShrinksAndGrowsAgain",
     [](PictureTest&) {
         GameObject& thing = AddPulsing({0.5f, 0.4f, 0});
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) { thing.GetTransform().SetLocalScale(Vector3::One * (frame % 2 ? 0.02f : 0.3f)); };
     }},
    // A mesh whose vertices reach further at each frame, as a pour's stream does.
    {"AMeshGrowsInPlace",
     [](PictureTest&) {
         const Ref<Mesh> mesh = Primitives::GetMesh(PrimitiveType::Cube).Copy();
         GameObject& thing = AddPulsing({-0.3f, 0.3f, 0});
         thing.GetComponent<MeshFilter>()->SetMesh(*mesh);
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         std::vector<Vector3> start = mesh->GetVertices();
         return [mesh, start](int frame) {
             std::vector<Vector3> vertices = start;
             for (Vector3& vertex : vertices) {
                 vertex.y = vertex.y > 0 ? vertex.y : vertex.y - 0.1f * static_cast<float>(frame);
             }
             mesh->SetVertices(vertices);
         };
     }},
    // A shadow placed by its shader, as the batched shadows are, lies where its bounds do not say: it is drawn whole.
    {"AShadowPlacedByItsShaderMoves",
     [](PictureTest&) {
         const Ref<Mesh> mesh = Primitives::GetMesh(PrimitiveType::Quad).Copy();
         mesh->SetUvs(3, std::vector<Vector2>(static_cast<size_t>(mesh->GetVertexCount()), Vector2::Zero));
         GameObject& shadow = AddPulsing({});
         shadow.GetComponent<MeshFilter>()->SetMesh(*mesh);
         Renderer& renderer = *shadow.GetComponent<Renderer>();
         renderer.ShadowCasting = ShadowCastingMode::Off;
         renderer.GetMaterial().SetShader(Shader::Get("Quintor/QuintorStandardBatchedShadow"));
         renderer.GetMaterial().SetColor(Color{0.1f, 0.1f, 0.1f, 0.8f});
         return [&renderer](int frame) {
             Matrix4x4 placement = Matrix4x4::TRS({-0.9f + 0.05f * static_cast<float>(frame), -0.5f, -0.6f},
                                                  Quaternion::Identity, Vector3::One * 0.3f);
             placement(3, 0) = 1;
             renderer.GetPropertyBlock().SetMatrixArray(ShaderProperty("_BATCHED_TRANSFORMS"),
                                                        std::span<const Matrix4x4>(&placement, 1));
         };
     },
     false},
    // It fades out under the glass and comes back, drawn among the see-through things while it is faded.
    {"OneFadesOutAndBack",
     [](PictureTest&) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         thing.GetComponent<Renderer>()->ShadowCasting = ShadowCastingMode::Off;
         return [&thing](int frame) {
             const float fade = 1 - 0.12f * static_cast<float>(frame % 6);
             thing.GetComponent<Renderer>()->GetPropertyBlock().SetFloat("_Trans", fade);
         };
     },
     true, 0, 6},
    {"APictureOnACardChanges",
     [](PictureTest&) {
         Renderer& card = PartlyChangedPictureTest::AddCard({0.4f, 0.3f, -0.6f}, Color::White);
         card.GetTransform().SetLocalScale(Vector3::One * 0.3f);
         card.ShadowCasting = ShadowCastingMode::Off;
         const Ref<Texture2D> picture = MakePicture(Color::Red);
         card.GetMaterial().SetMainTexture(picture);
         return [picture](int frame) {
             picture->SetPixels(std::vector<Color>(16, Color{0.08f * static_cast<float>(frame), 0.5f, 0, 1}));
             picture->Apply();
         };
     }},
    // What a camera draws into a texture may be shown anywhere: the screen is drawn whole.
    {"AMonitorsPictureChanges",
     [](PictureTest&) {
         Camera& monitor = PartlyChangedPictureTest::AddCamera({0, 50, 0}, {0, 50, 1});
         monitor.TargetTexture = Make<RenderTexture>(32, 32);
         Renderer& card = PartlyChangedPictureTest::AddCard({0.4f, 0.3f, -0.6f}, Color::White);
         card.GetTransform().SetLocalScale(Vector3::One * 0.3f);
         card.ShadowCasting = ShadowCastingMode::Off;
         card.GetMaterial().SetMainTexture(monitor.TargetTexture);
         return [&monitor](int frame) { monitor.BackgroundColor = Color{0.08f * static_cast<float>(frame), 0, 1, 1}; };
     },
     false},
    // Particles that neither move, grow nor fade stand still as any other thing does, and draw no frame of themselves.
    {"OnePulsesBesideParticlesThatStandStill",
     [](PictureTest&) {
         AddParticles({0.5f, 0.4f, -0.6f}, 0.2f, false);
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         return [&thing](int frame) { Pulse(thing, frame); };
     }},
    // Turned particles reach past a box of their size.
    {"TurnedParticlesMove",
     [](PictureTest&) {
         ParticleSystem& particles = AddParticles({-0.4f, 0, -0.6f}, 0.3f, true);
         return [&particles](int frame) {
             particles.GetTransform().SetPosition({-0.4f + 0.03f * static_cast<float>(frame), 0, -0.6f});
         };
     },
     true, 0, 0, true},
    // A window made wider and back has a new screen, which keeps no picture of the old one.
    {"OnePulsesWhileTheWindowIsResized",
     [](PictureTest& test) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         const int width = Screen::GetWidth();
         const int height = Screen::GetHeight();
         return [&thing, &test, width, height](int frame) {
             Pulse(thing, frame);
             if (frame == 5 || frame == 9) {
                 test.GetWindow().Resize(frame == 5 ? width + 64 : width, height);
             }
         };
     },
     true, 0, 2},
    // The frame after a whole one, drawn for a view that moved, is drawn in part again.
    {"OnePulsesWhileTheViewMovesOnce",
     [](PictureTest& test) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         return [&thing, &test](int frame) {
             Pulse(thing, frame);
             if (frame == 5) {
                 Transform& view = test.GetCamera().GetTransform();
                 view.SetPosition(view.GetPosition() + Vector3{0.05f, 0, 0});
             }
         };
     },
     true, 0, 1},
    // The overlay changes as the tablet comes up or goes down, once with a thing pulsing under it and once as the view
    // moves too: both frames are shown whole.
    {"TheOverlayChangesWithTheView",
     [](PictureTest& test) {
         GameObject& thing = AddPulsing({-0.3f, 0.1f, 0});
         Veil& veil = GameObject::Create("Veil").AddComponent<Veil>();
         veil.Place = {200, 10, 40, 30};
         return [&thing, &test, &veil](int frame) {
             Pulse(thing, frame);
             if (frame == 5) {
                 veil.Place = {60, 90, 120, 60};
             }
             if (frame == 9) {
                 veil.Place = {100, 40, 80, 80};
                 Transform& view = test.GetCamera().GetTransform();
                 view.SetPosition(view.GetPosition() + Vector3{0.05f, 0, 0});
             }
         };
     },
     true, 0, 1},
    // Its shadow may fall anywhere.
    {"OneThatCastsAShadowSlides", [](PictureTest&) { return Slide(true); }, false},
    // A screen of several samples to a pixel is drawn whole.
    {"OneSlidesUnderTheGlassWithSamples", [](PictureTest&) { return Slide(false); }, false, 4},
    {"OneCoversTheView",
     [](PictureTest&) {
         GameObject& thing =
             PartlyChangedPictureTest::AddShape(PrimitiveType::Cube, {0, 0, 0.5f}, {5, 5, 0.1f}, Color::Green);
         return [&thing](int frame) { Pulse(thing, frame); };
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Changes, PartlyChangedPictureTest, testing::ValuesIn(ChangesInPart),
                         [](const auto& info) { return std::string(info.param.Name); });

/// A frame in which only some things changed is drawn within a box around them, the picture it leaves is the one that
/// drawing the whole gives, pixel for pixel, and a change over most of the screen is drawn whole.
TEST_P(PartlyChangedPictureTest, OnlyTheBoxAroundWhatChangedIsDrawnAgainAndThePictureIsWhole) {
    const std::function<void(int)> change = GetParam().Build(*this);
    RunIdle(0.3);
    ASSERT_TRUE(GetParam().AnimatesOfItself || RunIdle(0.3).Drawn == 0) << "the scene does not stand still";
    const FrameRenderer::FrameCounts before = FrameRenderer::Find()->GetFrameCounts();
    constexpr int Frames = 12;
    for (int frame = 1; frame <= Frames; ++frame) {
        change(frame);
        RunIdle(FrameLength);
    }
    const FrameRenderer::FrameCounts after = FrameRenderer::Find()->GetFrameCounts();
    const int64_t screen = int64_t{Screen::GetWidth()} * Screen::GetHeight();
    EXPECT_GE(after.Drawn - before.Drawn, Frames);
    EXPECT_TRUE(GetParam().AnimatesOfItself || after.Drawn - before.Drawn == Frames);
    if (GetParam().IsInPart) {
        EXPECT_EQ(after.DrawnInPart - before.DrawnInPart, Frames - GetParam().WholeFrames);
        const int whole = GetParam().WholeFrames;
        EXPECT_LT(after.PixelsDrawn - before.PixelsDrawn, screen * whole + screen * (Frames - whole) / 2);
    } else {
        EXPECT_EQ(after.DrawnInPart - before.DrawnInPart, 0);
    }
    const Image inPart = Graphics::CaptureScreen().value();
    DrawWholeAgain();
    EXPECT_EQ(CountDiffering(inPart, Graphics::CaptureScreen().value()), 0)
        << "pixels that the drawings in part left otherwise than a whole drawing";
}

/// The same scenes in a window that the display shows, as the program's is.
class DisplayedPictureTest : private Testing::OnAVirtualScreen, public PartlyChangedPictureTest {
protected:
    /// As wide as a window of the desktop may be at the least.
    DisplayedPictureTest() : OnAVirtualScreen("640x480"), PartlyChangedPictureTest(false, 320) {}

    void ExpectTheDisplayToShowThePictureThroughWhatTheDesktopDoes(bool canShowPart);
};

/// The words of a list parted by spaces but one.
std::string WithoutWord(std::string_view words, std::string_view word) {
    std::string kept;
    for (size_t start = 0; start < words.size();) {
        const size_t end = std::min(words.find(' ', start), words.size());
        if (const std::string_view each = words.substr(start, end - start); !each.empty() && each != word) {
            kept += kept.empty() ? "" : " ";
            kept += each;
        }
        start = end + 1;
    }
    return kept;
}

/// The window opens on a GLX driver that has no call to show a part of a window, as its list of extensions tells,
/// though the library exports the call: one that asks it to show a part all the same fails the test.
class OnADriverWithoutPartialCopy {
protected:
    OnADriverWithoutPartialCopy() {
        GlxDriver::Use([](GlxDriver loaded) {
            static const char* (*listed)(void* display, int screen) = nullptr;
            listed = loaded.QueryExtensionsString;
            loaded.QueryExtensionsString = [](void* display, int screen) -> const char* {
                static std::string without;
                const char* all = listed(display, screen);
                without = WithoutWord(all ? all : "", "GLX_MESA_copy_sub_buffer");
                return without.c_str();
            };
            loaded.CopySubBufferMESA = [](void*, unsigned long, int, int, int, int) {
                ADD_FAILURE() << "a part of the window was shown through a driver that cannot show one";
            };
            return loaded;
        });
    }
};

class DisplayedWithoutPartialCopyPictureTest : private OnADriverWithoutPartialCopy, public DisplayedPictureTest {};

/// While only a box of each frame is shown to the window, what the display shows of it is at every frame the picture
/// drawn, pixel for pixel, through a stream of what the desktop does to the window meanwhile, in an order that a seed
/// chooses: another window comes over a part of it and goes, something draws over a part and the window system asks
/// for it again (in a frame in which the scene changes or in one in which it stands still), the focus goes and comes
/// back, the user gives the window another size, as the program waits for a frame or while it draws one, or one and
/// its own again before the program hears of it, minimizes it and restores it, moves it half off the screen and back.
/// In the end the display shows what a whole drawing shows.
TEST_P(DisplayedPictureTest, WhatTheDisplayShowsIsThePictureThroughExposesResizesCoversAndFocus) {
    ExpectTheDisplayToShowThePictureThroughWhatTheDesktopDoes(true);
}

/// Through a driver that cannot show a part of a window, every frame is shown whole, and the display shows the picture
/// as where frames are shown in part, through the same stream of what the desktop does.
TEST_P(DisplayedWithoutPartialCopyPictureTest, WhatTheDisplayShowsIsThePictureThroughExposesResizesCoversAndFocus) {
    ExpectTheDisplayToShowThePictureThroughWhatTheDesktopDoes(false);
}

void DisplayedPictureTest::ExpectTheDisplayToShowThePictureThroughWhatTheDesktopDoes(bool canShowPart) {
    const std::function<void(int)> change = GetParam().Build(*this);
    Testing::DisplayedWindow display;
    RunIdle(0.3);
    const int width = Screen::GetWidth();
    const int height = Screen::GetHeight();
    std::mt19937 seeded(static_cast<unsigned>(std::hash<std::string_view>{}(GetParam().Name)));
    const auto below = [&seeded](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(seeded); };
    // What keeps the window from being read: another over it, its being minimized or half off the screen.
    enum class Away { No, Covered, Hidden, PartlyOff };
    Away away = Away::No;
    const auto comeBack = [&display, &away] {
        switch (away) {
        case Away::Covered:
            display.Uncover();
            break;
        case Away::Hidden:
            display.ShowAgain();
            break;
        case Away::PartlyOff:
            display.PutBack();
            break;
        case Away::No:
            break;
        }
        away = Away::No;
    };
    auto& during = GameObject::Create().AddComponent<Testing::DuringTheFrame>();
    bool isFocused = true;
    int compared = 0;
    const FrameRenderer::FrameCounts before = FrameRenderer::Find()->GetFrameCounts();
    constexpr int Frames = 60;
    for (int frame = 1; frame <= Frames; ++frame) {
        std::string done = "nothing";
        bool standsStill = false;
        if (away != Away::No && below(3) == 0) {
            comeBack();
            done = "brought the window back";
        } else {
            switch (below(20)) {
            case 0:
                if (away == Away::No) {
                    display.Cover(below(Screen::GetWidth() / 2), below(Screen::GetHeight() / 2), 20 + below(100),
                                  20 + below(100));
                    away = Away::Covered;
                    done = "covered";
                }
                break;
            case 1:
                standsStill = below(2) == 0;
                display.Spoil(below(Screen::GetWidth() / 2), below(Screen::GetHeight() / 2), 10 + below(80),
                              10 + below(80));
                done = standsStill ? "spoiled, the scene standing still" : "spoiled";
                break;
            case 2:
                if (away == Away::Hidden) {
                    break;
                }
                isFocused = !isFocused;
                display.MoveFocus(!isFocused);
                done = isFocused ? "focused" : "unfocused";
                break;
            case 3:
                if (below(3) == 0) {
                    display.Resize(width - 32 + below(64), height - 32 + below(64));
                    done = "resized";
                }
                break;
            case 4:
                display.ResizeAndBack(Screen::GetWidth() + 16 + below(64), Screen::GetHeight() + below(64));
                done = "resized and back";
                break;
            case 7:
                // The user makes the window smaller after the program heard what the window system had to tell.
                during.Do = [&display, width, height, smaller = below(32)] {
                    display.Resize(width - 40 + smaller, height - 80 + smaller);
                };
                done = "resized";
                break;
            case 5:
                if (away == Away::No) {
                    display.Hide();
                    away = Away::Hidden;
                    done = "minimized";
                }
                break;
            case 6:
                if (away == Away::No) {
                    display.PutPartlyOff();
                    away = Away::PartlyOff;
                    done = "moved half off";
                }
                break;
            default:
                break;
            }
        }
        if (!standsStill) {
            change(frame);
        }
        RunIdle(FrameLength);
        // The window system's buffer of the window takes its new size at the swap after the first whole frame.
        if (away == Away::No && done != "resized") {
            const Image shown = display.ReadShown();
            ++compared;
            ASSERT_EQ(CountDiffering(shown, Graphics::CaptureScreen().value()), 0)
                << "pixels that the display shows otherwise than the picture, at frame " << frame << " after the "
                << "desktop " << done;
        }
    }
    comeBack();
    RunIdle(FrameLength);
    const FrameRenderer::FrameCounts after = FrameRenderer::Find()->GetFrameCounts();
    EXPECT_GT(compared, Frames / 3);
    // Where frames are drawn in part, many are shown in part too, but for those that the desktop spoiled.
    if (canShowPart && GetParam().IsInPart && GetParam().Samples == 0) {
        EXPECT_GT(after.ShownInPart - before.ShownInPart, Frames * (12 - GetParam().WholeFrames) / 12 / 4);
    } else {
        EXPECT_EQ(after.ShownInPart - before.ShownInPart, 0);
    }
    const Image inPart = display.ReadShown();
    DrawWholeAgain();
    const Image whole = display.ReadShown();
    EXPECT_EQ(CountDiffering(whole, Graphics::CaptureScreen().value()), 0) << "the display does not show the picture";
    EXPECT_EQ(CountDiffering(inPart, whole), 0) << "pixels that the frames shown in part left otherwise than a whole "
                                                   "drawing";
}

INSTANTIATE_TEST_SUITE_P(Changes, DisplayedPictureTest, testing::ValuesIn(ChangesInPart),
                         [](const auto& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Changes, DisplayedWithoutPartialCopyPictureTest, testing::ValuesIn(ChangesInPart),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(StillPictureTest, IsDrawnAgainWhenWhatItShowsChanges) {
    const std::function<void()> change = GetParam().Build();
    RunIdle(0.3);
    ASSERT_EQ(RunIdle(0.3).Drawn, 0) << "the scene does not stand still";
    change();
    RunIdle(0.2);
    Draw();
    EXPECT_TRUE(GetParam().ShowsTheChange(*this));
}

INSTANTIATE_TEST_SUITE_P(Changes, StillPictureTest, testing::ValuesIn(StillChanges),
                         [](const auto& info) { return std::string(info.param.Name); });
