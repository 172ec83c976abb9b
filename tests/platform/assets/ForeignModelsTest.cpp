#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "platform/animation/Animation.h"
#include "platform/assets/AssetBundle.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "support/DrawingTest.h"

using namespace Kelvo;

namespace {

/// Files that nobody here wrote, from Debian's assimp-testmodels.
const std::string Models = "/usr/share/assimp/models/glTF2/";

class ForeignModelsTest : public Testing::DrawingTest {
protected:
    ForeignModelsTest() { RegisterRenderTypes(); }

    /// Bundled by hand, because the packer would refuse the broken files before the player saw them.
    static GameObject& Load(const std::string& path) {
        ZipWriter archive;
        for (const std::string& file : Directory::GetFiles(Path::GetDirectoryName(Models + path))) {
            archive.Add(Path::GetFileName(file), File::ReadAllBytes(file));
        }
        const std::string name = Path::GetFileName(path);
        archive.Add("index.json", BundleIndex{.Name = "models", .Assets = {name}}.Write());
        return AssetBundle::LoadFromMemory(archive.ToBytes(), path)->LoadAsset<GameObject>(name)->Instantiate();
    }

    static Bounds BoundsOf(const GameObject& model) {
        Bounds bounds = model.GetComponentInChildren<Renderer>()->GetBounds();
        for (const Ptr<Renderer> renderer : model.GetComponentsInChildren<Renderer>()) {
            bounds.Encapsulate(renderer->GetBounds());
        }
        return bounds;
    }

    static void Frame(const GameObject& model) {
        const Bounds bounds = BoundsOf(model);
        const float size = bounds.Size.Magnitude();
        Camera& camera = AddCamera(bounds.Center + Vector3{0.3f, 0.3f, -0.9f} * size, bounds.Center);
        camera.NearClipPlane = size / 10;
        camera.FarClipPlane = size * 10;
        AddSun({0.3f, -1, 0.8f});
    }

    static double LitShareOf(const Image& picture) {
        const auto lit =
            std::ranges::count_if(picture.Pixels, [](Color32 pixel) { return pixel.r + pixel.g + pixel.b > 30; });
        return static_cast<double>(lit) / static_cast<double>(picture.Pixels.size());
    }
};

TEST_F(ForeignModelsTest, TheTexturedBoxIsTheRightWayRound) {
    // The box's u runs from right to left; only the first file's mirroring sampler turns the logo's sun back.
    const std::pair<const char*, float> boxes[] = {
        {"BoxTextured-glTF/BoxTextured.gltf", 1},
        {"BoxTextured-glTF-Binary/BoxTextured.glb", -1},
        {"BoxTextured-glTF-Embedded/BoxTextured.gltf", -1},
    };
    for (const auto& [path, side] : boxes) {
        GameObject& box = Load(path);
        Frame(box);
        Draw();
        const Color sky = ColorAt({-0.15f * side, 0.18f, -0.5f});
        const Color ground = ColorAt({0, -0.3f, -0.5f});
        EXPECT_GT(sky.b, sky.r + 0.2f) << path;
        EXPECT_GT(ground.g, ground.b + 0.2f) << path;
        EXPECT_GT(ColorAt({0.15f * side, 0.18f, -0.5f}).r, 0.8f) << path;
        box.SetActive(false);
    }
}

TEST_F(ForeignModelsTest, TheEngineDraws) {
    GameObject& engine = Load("2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    engine.GetComponentInChildren<Camera>()->SetEnabled(false);
    Frame(engine);
    EXPECT_GT(LitShareOf(Draw()), 0.1);
}

TEST_F(ForeignModelsTest, TheSkinBendsToTheLeft) {
    GameObject& strip = Load("simple_skin/simple_skin.gltf");
    Frame(strip);
    EXPECT_GT(LitShareOf(Draw()), 0.1);
    strip.GetComponent<Animation>()->GetDefaultClip()->SampleAnimation(strip, 1);
    Draw();
    EXPECT_LT(BoundsOf(strip).Min().x, -0.4f);
}

TEST_F(ForeignModelsTest, TheMorphCubeChangesShape) {
    GameObject& cube = Load("glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf");
    Frame(cube);
    const double whole = LitShareOf(Draw());
    cube.GetComponent<Animation>()->GetDefaultClip()->SampleAnimation(cube, 1.5f);
    EXPECT_GT(cube.GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 30);
    EXPECT_LT(LitShareOf(Draw()), whole * 0.9);
}

TEST_F(ForeignModelsTest, BrokenFilesGiveAClearError) {
    const std::pair<const char*, const char*> cases[] = {
        {"IndexOutOfRange/IndexOutOfRange.gltf", "out of range"},
        {"IndexOutOfRange/AllIndicesOutOfRange.gltf", "out of range"},
        {"RecursiveNodes/RecursiveNodes.gltf", "contains itself"},
        {"MissingBin/BoxTextured.gltf", "BoxTextured0.bin"},
        {"wrongTypes/badArray.gltf", "must be"},
        {"wrongTypes/badExtension.gltf", "must be"},
        {"wrongTypes/badNumber.gltf", "must be"},
        {"wrongTypes/badObject.gltf", "must be"},
        {"wrongTypes/badString.gltf", "must be"},
        {"wrongTypes/badUint.gltf", "must be"},
        {"BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "not finite"},
        {"draco/2CylinderEngine.gltf", "not supported"},
    };
    for (const auto& [path, complaint] : cases) {
        EXPECT_THAT(Testing::FailureOf([&] { Load(path); }),
                    testing::AllOf(testing::HasSubstr(Path::GetFileName(path)), testing::HasSubstr(complaint)));
    }
}

TEST_F(ForeignModelsTest, EveryOtherFileLoadsOrIsRefusedByName) {
    for (const std::string& file : Directory::GetFiles(Models, "*.gl*", Directory::Search::Recursive)) {
        if (BundleIndex::IsGltf(file) && file.find("Engine") == std::string::npos) {
            EXPECT_THAT(Testing::FailureOf([&] { Load(file.substr(Models.size())); }),
                        testing::AnyOf("no exception", testing::HasSubstr(Path::GetFileName(file))));
        }
    }
}

} // namespace
