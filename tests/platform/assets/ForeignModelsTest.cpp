/*
 * Packs glTF models from Debian's assimp-testmodels, a few fixtures and some files written on the
 * spot into asset bundles, loads them back and checks what comes out. Most tests take the same
 * path: a temporary folder is filled, the packer turns it into bytes, a bundle is read from those
 * bytes, and an instance of its asset is inspected or drawn. The drawing tests put a camera and a
 * sun around the model and then judge single colours or the share of lit pixels. Messages that a
 * load should log are announced before that load. Two tests walk the whole package against tables
 * of expected refusals and mesh digests, so a file added to it may need an entry there.
 */
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "platform/animation/Animation.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "support/DrawingTest.h"

using namespace Kelvo;

namespace {

/// Files that nobody here wrote, from Debian's assimp-testmodels.
const std::string Models = "/usr/share/assimp/models/glTF2/";

// Helpers shared by the tests below. They are static and keep no state of their own, but Pack and
// the digest test both use the temporary folder "Models", which each of them empties before use.
class ForeignModelsTest : public Testing::DrawingTest {
protected:
    // GoogleTest builds a new fixture object for each test, so the registration runs before each
    // test body loads anything.
    ForeignModelsTest() { RegisterRenderTypes(); }

    /// Packed by the packer, as an author would, from a folder of the file and the plain files beside it.
    static Ref<AssetBundle> Pack(const std::string& path) {
        const std::string folder = (Testing::TempFolder() / "Models").string();
        // The folder is the same at each call; without this the files of the model packed before
        // would go into this bundle too.
        std::filesystem::remove_all(folder);
        Directory::Create(folder);
        for (const std::string& file : Directory::GetFiles(Path::GetDirectoryName(Models + path))) {
            // Other glTF files in the same directory stay out, as a broken or unsupported
            // neighbour would otherwise decide the outcome for this one. Buffers, images and the
            // like are copied under their bare names, straight into the folder.
            if (!BundleIndex::IsGltf(file) || Path::GetFileName(file) == Path::GetFileName(path)) {
                File::Copy(file, Path::Combine(folder, Path::GetFileName(file)));
            }
        }
        return AssetBundle::LoadFromMemory(BundlePacker::Pack(folder), path);
    }

    // The handle to the bundle is a temporary that ends with this statement, so the caller is left
    // with a reference to the instance alone. The asset is looked up by its file name with the
    // extension.
    static GameObject& Load(const std::string& path) {
        return Pack(path)->LoadAsset<GameObject>(Path::GetFileName(path))->Instantiate();
    }

    // The union of the bounds of the model's renderers. It starts from a real renderer, so nothing
    // but the model is in it; the loop meets that renderer again, which leaves the union as it
    // was. The model needs at least one renderer, because the first one found is dereferenced.
    static Bounds BoundsOf(const GameObject& model) {
        Bounds bounds = model.GetComponentInChildren<Renderer>()->GetBounds();
        for (const Ptr<Renderer> renderer : model.GetComponentsInChildren<Renderer>()) {
            bounds.Encapsulate(renderer->GetBounds());
        }
        return bounds;
    }

    // Call this once the model is in its pose, as the camera is placed by the bounds of that
    // moment and does not follow later changes.
    static void Frame(const GameObject& model) {
        const Bounds bounds = BoundsOf(model);
        const float size = bounds.Size.Magnitude();
        // The offset has a length of about 0.995, so the camera stands nearly one diagonal from
        // the centre, in front of the model and slightly above and to the side. The model reaches
        // at most half a diagonal from its centre and so lies between about 0.5 and 1.5 diagonals
        // away, well within the clip planes. A cube of side 1 has a diagonal of 1.73 and gets
        // planes at 0.173 and 17.3.
        Camera& camera = AddCamera(bounds.Center + Vector3{0.3f, 0.3f, -0.9f} * size, bounds.Center);
        camera.NearClipPlane = size / 10;
        camera.FarClipPlane = size * 10;
        AddSun({0.3f, -1, 0.8f});
    }

    // The share of pixels that are not almost black, from 0 to 1. A pixel counts when its channels
    // add up to more than 30, so {10, 10, 10} is still dark and {11, 10, 10} is lit. The picture
    // must have pixels, as their number is the divisor.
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
        // The probes lie on the face at z = -0.5, which looks towards the camera. With side 1 the
        // sky is read at x = -0.15 and the sun at x = 0.15; with side -1 the two change places.
        // The ground is read at x = 0 and so is the same for both.
        const Color sky = ColorAt({-0.15f * side, 0.18f, -0.5f});
        const Color ground = ColorAt({0, -0.3f, -0.5f});
        EXPECT_GT(sky.b, sky.r + 0.2f) << path;
        EXPECT_GT(ground.g, ground.b + 0.2f) << path;
        EXPECT_GT(ColorAt({0.15f * side, 0.18f, -0.5f}).r, 0.8f) << path;
        // The next box stands in the same place, so this one has to go before that one is drawn.
        box.SetActive(false);
    }
}

TEST_F(ForeignModelsTest, TheEngineDrawsBeforeTheScenesCameraAndNotItsOwn) {
    Testing::ExpectLogged("2CylinderEngine.glb: the camera of \"Node81\" stays off in a template");
    GameObject& engine = Load("2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    EXPECT_FALSE(engine.GetComponentInChildren<Camera>(true)->IsEnabled());
    // The model's own camera is off, so the picture below comes from the one added here.
    Frame(engine);
    EXPECT_GT(LitShareOf(Draw()), 0.1);
}

TEST_F(ForeignModelsTest, ATemplatesCameraLooksWhenItsExtrasSwitchItOn) {
    // Both nodes refer to the same camera 0, so the extras of "Asked" are the only thing that can
    // make the two differ.
    const std::string folder = (Testing::TempFolder() / "Lens").string();
    Directory::Create(folder);
    File::Write(Path::Combine(folder, "Lens.gltf"), R"({"asset": {"version": "2.0"},
        "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
        "nodes": [{"name": "Lens", "children": [1, 2]},
                  {"name": "Asked", "camera": 0, "extras": {"components": [{"type": "Camera", "Enabled": true}]}},
                  {"name": "Left", "camera": 0}],
        "scenes": [{"nodes": [0]}]})");
    Testing::ExpectLogged("Lens.gltf: the camera of \"Left\" stays off");
    // The asset is asked for without its extension here, whereas Load passes the whole file name.
    GameObject& lens =
        AssetBundle::LoadFromMemory(BundlePacker::Pack(folder), folder)->LoadAsset<GameObject>("Lens")->Instantiate();
    EXPECT_TRUE(lens.GetTransform().Find("Asked")->GetGameObject().GetComponent<Camera>()->IsEnabled());
    EXPECT_FALSE(lens.GetTransform().Find("Left")->GetGameObject().GetComponent<Camera>()->IsEnabled());
}

// Their clips play by themselves, over and over, as a model viewer shows them.
TEST_F(ForeignModelsTest, TheSkinBendsToTheLeftByItself) {
    GameObject& strip = Load("simple_skin/simple_skin.gltf");
    Frame(strip);
    EXPECT_GT(LitShareOf(Draw()), 0.1);
    const float length = strip.GetComponent<Animation>()->GetDefaultClip()->GetLength();
    // Two whole lengths and a second more: a clip that played once would have ended by now, and
    // IsPlaying would tell. For a clip longer than a second this is one second into the third
    // round, where the strip is expected to lean to negative x.
    RunSeconds(length * 2 + 1);
    Draw();
    EXPECT_TRUE(strip.GetComponent<Animation>()->IsPlaying());
    EXPECT_LT(BoundsOf(strip).Min().x, -0.4f);
}

TEST_F(ForeignModelsTest, TheMorphCubeChangesShapeByItself) {
    GameObject& cube = Load("glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf");
    Frame(cube);
    // Taken before time runs, as the measure for the second picture. The camera stays where it is,
    // so a smaller share later comes from the cube's shape: if 0.30 of the picture is lit here,
    // less than 0.27 may be at the end.
    const double whole = LitShareOf(Draw());
    const float length = cube.GetComponent<Animation>()->GetDefaultClip()->GetLength();
    // As with the skin, this goes beyond two rounds, so the weight read below also shows that the
    // clip repeats.
    RunSeconds(length * 2 + 1.5f);
    EXPECT_GT(cube.GetComponentInChildren<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 30);
    EXPECT_LT(LitShareOf(Draw()), whole * 0.9);
}

/// Every glTF file of the package: "" loads, anything else is what the packer says, beside the file's name.
TEST_F(ForeignModelsTest, EveryFilePacksAndLoadsOrIsRefusedByName) {
    // The keys are paths relative to Models; the values are parts of the message, not the whole of
    // it.
    const std::map<std::string, std::string> refusals = {
        {"IndexOutOfRange/IndexOutOfRange.gltf", "out of range"},
        {"IndexOutOfRange/AllIndicesOutOfRange.gltf", "out of range"},
        {"RecursiveNodes/RecursiveNodes.gltf", "contains itself"},
        {"TestNoRootNode/NoScene.gltf", "\"scene\" names the scene 0, but the file has 0 scenes."},
        {"MissingBin/BoxTextured.gltf", "BoxTextured0.bin"},
        {"SchemaFailures/sceneWrongType.gltf", "must be"},
        {"wrongTypes/badArray.gltf", "must be"},
        {"wrongTypes/badExtension.gltf", "must be"},
        {"wrongTypes/badNumber.gltf", "must be"},
        {"wrongTypes/badObject.gltf", "must be"},
        {"wrongTypes/badString.gltf", "must be"},
        {"wrongTypes/badUint.gltf", "must be"},
        {"BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "not finite"},
        {"IncorrectVertexArrays/Cube.gltf", "outside its buffer"},
        {"draco/2CylinderEngine.gltf", "The required extension KHR_draco_mesh_compression is not supported."},
        {"BoxTextured-glTF-techniqueWebGL/BoxTextured.gltf",
         "The required extension KHR_technique_webgl is not supported."},
    };
    // The pattern also matches names such as "a.glsl", hence the check by IsGltf.
    for (const std::string& file : Directory::GetFiles(Models, "*.gl*", Directory::Search::Recursive)) {
        if (!BundleIndex::IsGltf(file)) {
            continue;
        }
        // Models ends in a slash, so cutting off its length leaves exactly the form of the keys
        // above.
        const std::string path = file.substr(Models.size());
        const auto refusal = refusals.find(path);
        // Packing and loading are both inside the lambda, so a refusal by either is caught. The
        // bundle is unloaded at once, before the next file has its turn.
        const std::string failure = Testing::FailureOf([&] { Pack(path)->Unload(true); });
        if (refusal == refusals.end()) {
            EXPECT_EQ(failure, "no exception") << path;
        } else {
            // A file that should be refused but loads gives "no exception", which holds neither
            // the file's name nor the reason, and so fails here as well.
            EXPECT_THAT(failure, testing::AllOf(testing::HasSubstr(Path::GetFileName(path)),
                                                testing::HasSubstr(refusal->second)))
                << path;
        }
    }
}

TEST_F(ForeignModelsTest, WhatThePlayerLeavesOutIsNamedWhenPackedAndWhenLoaded) {
    const std::pair<const char*, const char*> cases[] = {
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_00.gltf", "points and lines"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_01.gltf", "points and lines"},
        {"textureTransform/TextureTransformTest.gltf", "the rotation of textures"},
        {"ClearCoat-glTF/ClearCoatTest.gltf", "the extension KHR_materials_clearcoat"},
        {"BoxTextured-glTF-pbrSpecularGlossiness/BoxTextured.gltf",
         "the extension KHR_materials_pbrSpecularGlossiness"},
    };
    for (const auto& [path, dropped] : cases) {
        // For the clear coat this gives "ClearCoatTest.gltf: the player leaves out the extension
        // KHR_materials_clearcoat".
        const std::string words = Format("{0}: the player leaves out {1}", Path::GetFileName(path), dropped);
        // The packer names the file in its folder, the loader in its bundle.
        Testing::ExpectLogged("Models/" + words);
        // The exclusion of "Models/" keeps the packer's message from answering for the loader's,
        // so each of the two has to be logged.
        Testing::ExpectLogged(testing::AllOf(testing::HasSubstr(words), testing::Not(testing::HasSubstr("Models/"))));
        Load(path);
    }
    // None of the models was switched off, so these frames run with all of them in the scene.
    RunFrames();
}

// Blender's sun of 1 W/m2 arrives as 683 lux, and its lamps of 10 W as 543.5 cd. Blender's own renderer (Cycles, no
// world, the Standard view) shows a matte surface of linear albedo 0.5 that faces that sun at 0.159, which is 0.5 / pi,
// and one 1 m below such a lamp at 0.127, which is 0.5 * 10 / (4 pi^2): the player shows them as Blender does.
TEST_F(ForeignModelsTest, BlendersLightsLightAsTheyDoInBlender) {
    const std::string folder = QUINTOR_SOURCE_DIR "/tests/platform/assets/fixtures/Lights";
    GameObject& lights =
        AssetBundle::LoadFromMemory(BundlePacker::Pack(folder), folder)->LoadAsset<GameObject>("Lights")->Instantiate();
    // Finds a light by the name of its node. Both the node and its Light must exist, since the
    // results are dereferenced unchecked.
    const auto lightOf = [&](const char* name) -> Light& {
        return *lights.GetTransform().Find(name)->GetGameObject().GetComponent<Light>();
    };
    EXPECT_EQ(lightOf("Sun").Kind, LightType::Directional);
    // 683 lux at 683 lumens per watt are 1 W/m2 again, and the player's intensity is that divided
    // by pi, 0.318.
    EXPECT_NEAR(lightOf("Sun").Intensity, 1 / Mathf::Pi, 0.001);
    for (const char* lamp : {"Lamp", "Spot"}) {
        // 543.5 cd / 683 is 0.796 W/sr, which is 10 / (4 pi); divided by pi once more it is 0.253.
        EXPECT_NEAR(lightOf(lamp).Intensity, 10 / (4 * Mathf::Pi * Mathf::Pi), 0.001) << lamp;
        // Only the sun may light the surface measured below.
        lightOf(lamp).SetEnabled(false);
    }

    // The reference value was taken without a world, so no ambient light may be added to the
    // sun's.
    RenderSettings::Current().AmbientLight = Color::Black;
    // The camera looks down from 2 m. The small step in z keeps its direction from being exactly
    // vertical, where an upward axis could not settle which way it is turned.
    AddCamera({0, 2, -0.01f}, Vector3::Zero);
    // A cube of side 1 with its centre at y = -0.5 has its top at y = 0, so the origin, where the
    // colour is read, lies on the lit face. The albedo is 0.5 in linear terms and is converted
    // because colours are given in gamma space.
    GameObject& surface = AddShape(PrimitiveType::Cube, {0, -0.5f, 0}, Vector3::One, Color{0.5f, 0.5f, 0.5f}.Gamma());
    // Full roughness keeps a highlight out of the reading, which is compared with a matte surface.
    surface.GetComponent<Renderer>()->GetMaterial().SetFloat("_Roughness", 1);
    Draw();
    const float blenders = 0.159f;
    // 0.5 times the intensity of 0.318 is 0.159 in linear light; both sides are compared after
    // conversion to gamma.
    EXPECT_THAT(ColorAt({0, 0, 0}), Testing::Looks(Color{blenders, blenders, blenders}.Gamma(), 0.02f));
}

// Whoever places a template resets its root's pose and scale; a unit that an exporter put on the model's one root node
// stays with the model, and a root that carries our components is the template's root as it stands.
TEST_F(ForeignModelsTest, AUnitOnTheRootNodeStaysWithTheModelWhereverItIsPlaced) {
    const std::string folder = (Testing::TempFolder() / "Glassware").string();
    Directory::Create(folder);
    // Writes a root node scaled to 0.12 with a cube below it. Doubled braces are literal ones for
    // Format. The extras are put in directly after the children, so they must begin with a comma,
    // or be empty, for the JSON to stay valid.
    const auto write = [&](const std::string& name, const std::string& rootExtras) {
        File::Write(Path::Combine(folder, name + ".gltf"),
                    Format(R"({{"asset": {{"version": "2.0"}}, "scenes": [{{"nodes": [0]}}],
            "nodes": [{{"name": "{0}", "scale": [0.12, 0.12, 0.12], "children": [1]{1}}},
                      {{"name": "Body", "extras": {{"components": [{{"type": "MeshFilter", "Mesh": "builtin:Cube"}},
                                                                  {{"type": "MeshRenderer"}}]}}}}]}})",
                           name, rootExtras));
    };
    write("Jug", "");
    write("Marked", R"(, "extras": {"components": [{"type": "BoxCollider"}]})");
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(BundlePacker::Pack(folder), folder);
    GameObject& jug = bundle->LoadAsset<GameObject>("Jug")->Instantiate();
    // This is what placing the template does to its root. Were the 0.12 on the root itself, it
    // would be lost here and the cube would measure 1 instead of 0.12.
    jug.GetTransform().ResetLocal();
    EXPECT_NEAR(BoundsOf(jug).Size.x, 0.12f, 1e-4);
    // The node from the file sits one level down, under a root that the loader put above it.
    EXPECT_EQ(jug.GetTransform().GetChild(0).GetName(), "Jug");
    GameObject& marked = bundle->LoadAsset<GameObject>("Marked")->Instantiate();
    // The collider in the extras makes the node itself the root, so here the scale is found on the
    // root and no node is put in between.
    EXPECT_NEAR(marked.GetTransform().GetLocalScale().x, 0.12f, 1e-6);
    EXPECT_TRUE(marked.GetComponent<BoxCollider>());
}

/// Every number of a mesh, in order, as bytes.
void AppendNumbersOf(std::string& bytes, const Mesh& mesh) {
    const MeshData& data = mesh.GetData();
    // The count goes before the bytes, so that numbers moving from one array to the next change
    // the result, and an empty array still leaves "0:". The items are taken as they lie in memory:
    // a new layout or number type for them changes the digests even when the values are equal.
    const auto append = [&](const auto& items) {
        bytes += std::to_string(items.size()) + ":";
        bytes.append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(items[0]));
    };
    // The name is part of the digest too, so renaming a mesh changes it as much as moving a vertex
    // does.
    bytes += mesh.GetName() + ";";
    append(data.Vertices);
    append(data.Normals);
    append(data.Colors);
    for (const std::vector<Vector2>& uvs : data.Uvs) {
        append(uvs);
    }
    for (const std::vector<int>& triangles : data.SubMeshes) {
        append(triangles);
    }
    append(data.BoneWeights);
    append(data.BindPoses);
    for (const BlendShape& shape : data.BlendShapes) {
        bytes += shape.Name + ";";
        append(shape.Positions);
        append(shape.Normals);
    }
}

// The digests of all that the meshes of these files hold, as the player read them when every number was appended one
// by one: a faster reading may not change a single bit. The patches have two parts, the first with normals, colours,
// a second set of texture coordinates and interleaved numbers, the second a strip without normals, whose triangles
// therefore share no vertices.
TEST_F(ForeignModelsTest, TheMeshesOfEveryModelHoldTheSameNumbers) {
    // Keyed like the refusals, except for the fixture, which goes by its bare file name. Files
    // that share a digest hold the same meshes under the same names, as the variants of the
    // textured box do.
    const std::map<std::string, std::string> digests = {
        {"Patches.gltf", "b2a97bd113d42607236ea2bf838fc23e"},
        {"2CylinderEngine-glTF-Binary/2CylinderEngine.glb", "933f1ae78c79ec2b788660540cd5b97c"},
        {"BoxBadNormals-glTF-Binary/BoxBadNormals.glb", "284ee6642424f1e13bb1a6daea76d4d3"},
        {"BoxTexcoords-glTF/boxTexcoords.gltf", "a98371c8ac5270b526de7e3398f125e7"},
        {"BoxTextured-glTF-Binary/BoxTextured.glb", "280e6c77983c721f1e8f8b81e6092bd5"},
        {"BoxTextured-glTF-Embedded/BoxTextured.gltf", "280e6c77983c721f1e8f8b81e6092bd5"},
        {"BoxTextured-glTF-pbrSpecularGlossiness/BoxTextured.gltf", "280e6c77983c721f1e8f8b81e6092bd5"},
        {"BoxTextured-glTF/BoxTextured.gltf", "280e6c77983c721f1e8f8b81e6092bd5"},
        {"ClearCoat-glTF/ClearCoatTest.gltf", "ccb36b523a27724df284dc202382683a"},
        {"TestNoRootNode/SceneWithoutNodes.gltf", "d41d8cd98f00b204e9800998ecf8427e"},
        {"cameras/Cameras.gltf", "c78ecd0a462437e07f9386d0b970e2cf"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_00.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_01.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_02.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_03.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_04.gltf", "19532fc431a27f36d8ad4863b00e7b12"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_05.gltf", "dcc1cce4f373f1613d3fc91df28ebe20"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_06.gltf", "530711d177984d19598ac0913730c5ec"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_07.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_08.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_09.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_10.gltf", "1e2ef7feae146b64f8f16752ae89d643"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_11.gltf", "19532fc431a27f36d8ad4863b00e7b12"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_12.gltf", "dcc1cce4f373f1613d3fc91df28ebe20"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_13.gltf", "530711d177984d19598ac0913730c5ec"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_14.gltf", "530711d177984d19598ac0913730c5ec"},
        {"glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_15.gltf", "530711d177984d19598ac0913730c5ec"},
        {"glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf", "5ff86b6bd63dbd08465353ec1594260b"},
        {"issue_3269/texcoord_crash.gltf", "a42c4976874af85029c564e698393b6c"},
        {"simple_skin/simple_skin.gltf", "e2725fbe9abe5880c2c1fe9a36dd605d"},
        {"textureTransform/TextureTransformTest.gltf", "c1b05bef9c98c44b1ce9f1ba13f1c103"},
    };
    std::vector<std::string> files = {QUINTOR_SOURCE_DIR "/tests/platform/assets/fixtures/Patches/Patches.gltf"};
    for (const std::string& file : Directory::GetFiles(Models, "*.gl*", Directory::Search::Recursive)) {
        files.push_back(file);
    }
    for (const std::string& file : files) {
        if (!BundleIndex::IsGltf(file)) {
            continue;
        }
        // The same steps as in Pack, but starting from a full path, because the fixture does not
        // lie under Models.
        const std::string folder = (Testing::TempFolder() / "Models").string();
        std::filesystem::remove_all(folder);
        Directory::Create(folder);
        for (const std::string& beside : Directory::GetFiles(Path::GetDirectoryName(file))) {
            if (!BundleIndex::IsGltf(beside) || beside == file) {
                File::Copy(beside, Path::Combine(folder, Path::GetFileName(beside)));
            }
        }
        // "/usr/share/assimp/models/glTF2/cameras/Cameras.gltf" becomes "cameras/Cameras.gltf",
        // while the fixture becomes "Patches.gltf".
        const std::string name = file.starts_with(Models) ? file.substr(Models.size()) : Path::GetFileName(file);
        const auto expected = digests.find(name);
        std::string numbers;
        try {
            const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(BundlePacker::Pack(folder), file);
            const GameObject& model = bundle->LoadAsset<GameObject>(Path::GetFileName(file))->Instantiate();
            // Plain meshes come first and skinned ones after them, each in the order the search
            // returns them. That order is part of the digest, and a mesh used by two nodes is
            // counted twice.
            for (const Ptr<MeshFilter> filter : model.GetComponentsInChildren<MeshFilter>()) {
                AppendNumbersOf(numbers, *filter->GetSharedMesh());
            }
            for (const Ptr<SkinnedMeshRenderer> renderer : model.GetComponentsInChildren<SkinnedMeshRenderer>()) {
                AppendNumbersOf(numbers, *renderer->GetSharedMesh());
            }
        } catch (const std::exception& failure) {
            // Which files are refused, and with what words, is told above; a file whose numbers are known still loads.
            EXPECT_EQ(expected, digests.end()) << name << ": " << failure.what();
            continue;
        }
        // A file that loads but is not in the table fails as "none" against its digest, and the
        // failure shows the value that an entry would need.
        EXPECT_EQ(expected == digests.end() ? "none" : expected->second, Digest::Md5(numbers)) << name;
    }
}

TEST_F(ForeignModelsTest, AFileOfTheFirstVersionIsRefusedAsSuch) {
    // This one lies under glTF, not glTF2, so neither Pack nor the walks through Models reach it.
    const std::string truck = "/usr/share/assimp/models/glTF/CesiumMilkTruck/CesiumMilkTruck.gltf";
    const std::string folder = (Testing::TempFolder() / "Truck").string();
    Directory::Create(folder);
    // Only the file itself is copied, so any buffer or image it may name is absent; the version
    // has to be what the packer reports all the same.
    File::Copy(truck, Path::Combine(folder, "CesiumMilkTruck.gltf"));
    // Packing alone must fail; no bundle is ever loaded from this folder.
    EXPECT_THAT(Testing::FailureOf([&] { BundlePacker::Pack(folder); }),
                testing::HasSubstr("CesiumMilkTruck.gltf: glTF 1.0 is not supported; export the model as glTF 2.0."));
}

} // namespace
