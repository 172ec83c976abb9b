/*
 * Writes small asset folders below a temporary folder, packs them into bundles, loads these and
 * checks the objects, pictures, scenes and messages that come out. Most tests go through Write and
 * Load of the fixture, with Gltf and Holding supplying the JSON around the part under test. The
 * tests on preparing ahead replace the runner of FilePreparation to decide when, and on which
 * thread, the work is done, and set it back to null at the end. The last ones cover the packer's
 * links, truncated bundles, the manifest and the built-in effects.
 */
#include "kit/io/Digest.h"
#include "kit/io/Encoding.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "platform/animation/Animation.h"
#include "platform/assets/AssetImporters.h"
#include "platform/assets/BundlePacker.h"
#include "platform/assets/FilePreparation.h"
#include "platform/assets/Resources.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/Eyes.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/text/Font.h"
#include "support/Pictures.h"
#include "support/SceneTest.h"
#include "support/SlowBundle.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace Kelvo;
using testing::AllOf;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;

namespace {

class BundleTest : public Testing::SceneTest {
protected:
    // Content names its component types by text, so these have to be registered before a bundle is
    // loaded. Tests that use UIAtlas or Font register the widget types themselves.
    BundleTest() { RegisterRenderTypes(); }

    // An empty argument gives the source folder itself, which one test clears and another packs
    // whole. Output goes to "out" beside it, so that it is never packed as a source.
    static std::string PathOf(std::string_view relative) { return Testing::TempFolder() / "source" / relative; }
    static std::chrono::steady_clock::duration TimeOf(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }
    // The members follow a comma, so at least one is needed for valid JSON.
    static std::string Gltf(const std::string& members) { return R"({"asset": {"version": "2.0"}, )" + members + "}"; }
    // One node, "Root", with the given component or comma-separated components. An empty string
    // gives an empty list, which is still valid.
    static std::string Holding(const std::string& component) {
        return Gltf(R"("nodes": [{"name": "Root", "extras": {"components": [)" + component + "]}}]");
    }
    static void Write(std::string_view path, ByteView content) { File::Write(PathOf(path), content); }
    // The folder's name serves as the bundle's name too, so "shared:Looks.lib.gltf#Paper" finds
    // what Load("shared") has loaded.
    static Ref<AssetBundle> Load(std::string_view name) {
        return AssetBundle::LoadFromMemory(BundlePacker::Pack(PathOf(name)), name);
    }
};

TEST_F(BundleTest, ATemplateCarriesItsComponentsAndOutlivesItsBundle) {
    // The first node has no name and takes that of the file, "Robot". Its layer is expected on the
    // child as well, which states none. "Jetpack" and "Blink" are unknown on purpose: they should
    // cost a warning each and leave the rest of the file usable.
    Write("robot/Robot.gltf", Gltf(R"("nodes": [
        {"children": [1], "extras": {"tag": "Sound", "layer": "Dynamics", "components": [
            {"type": "ObjectFollowingEyes", "Bones": ["#Eye"], "MaxAngle": 12, "Blink": true}, {"type": "Jetpack"}]}},
        {"name": "Eye", "translation": [1, 2, 3], "extras": {"active": false, "components": [
            {"type": "MeshFilter", "Mesh": "builtin:Sphere"}, {"type": "Light", "Kind": "Spot", "Tint": "#ff0000"}]}}])"));
    const Ref<AssetBundle> bundle = Load("robot");
    EXPECT_THAT(bundle->GetAssetNames(), ElementsAre("Robot.gltf"));
    const Ref<GameObject> original = bundle->LoadAsset<GameObject>("robot");
    // ElementsAre checks the order too: the unknown type is reported first, though the unknown
    // field stands before it in the file.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Jetpack"), HasSubstr("Blink")));
    // A loaded template is not part of the scene; only its instances can be found there.
    EXPECT_FALSE(GameObject::Find("Robot"));
    // Unloading with false leaves loaded assets alive. The frame that follows gives any delayed
    // clean-up the chance to run before the template is used.
    bundle->Unload(false);
    RunFrames();

    GameObject& robot = original->Instantiate();
    Transform& eye = *robot.GetTransform().Find("Eye");
    EXPECT_EQ(original->GetName(), "Robot");
    EXPECT_EQ(robot.GetTag(), "Sound");
    EXPECT_EQ(eye.GetGameObject().GetLayer(), Layers::Dynamics);
    EXPECT_FALSE(eye.GetGameObject().IsActiveSelf());
    // z changes its sign, as glTF is right-handed and the scene is left-handed: 3 becomes -3.
    EXPECT_EQ(eye.GetPosition(), (Vector3{1, 2, -3}));
    // The reference must lead to the Eye of this instance and not to the one inside the template.
    EXPECT_TRUE(robot.GetComponent<Eyes>()->Bones.at(0) == &eye);
    EXPECT_EQ(robot.GetComponent<Eyes>()->MaxAngle, 12);
    EXPECT_EQ(eye.GetComponent<Light>()->Tint, Color::Red);
    EXPECT_EQ(eye.GetComponent<MeshFilter>()->GetSharedMesh()->GetName(), "Sphere");
}

TEST_F(BundleTest, BundlesShareTheAssetsOfADependency) {
    // The index sets fields on an asset that has no place for them in its own file, here the wrap
    // mode of a PNG.
    Write("shared/index.json", R"({"fields": {"art/label.png": {"Wrap": "Clamp"}}})");
    Write("shared/art/label.png", Image(4, 2).EncodePng());
    Write("shared/Looks.lib.gltf",
          Gltf(R"("materials": [{"name": "Paper", "extras": {"_MainTex": "art/label.png"}}])"));
    for (const char* name : {"A", "B"}) {
        Write(Format("jars/{0}.gltf", name),
              Holding(R"({"type": "MeshRenderer", "Materials": ["shared:Looks.lib.gltf#Paper"]})"));
    }
    // "jars" loads without its dependency. The missing bundle is noticed once an asset that refers
    // to it is asked for, and loading works after "shared" has come, in spite of the earlier
    // failure.
    const Ref<AssetBundle> jars = Load("jars");
    EXPECT_THAT(FailureOf([&] { jars->LoadAsset("A"); }), HasSubstr("\"shared\" is not loaded"));

    const Ref<AssetBundle> shared = Load("shared");
    // A ".lib.gltf" holds parts for other files to use and does not count as a template.
    EXPECT_FALSE(std::ranges::any_of(shared->GetAssetNames(), AssetBundle::IsTemplateName));
    const std::vector<Ptr<Renderer>> renderers = jars->LoadAllAssets<Renderer>();
    ASSERT_EQ(renderers.size(), 2);
    // Compares identity, not content: both files must get the very same material, and that the
    // same texture, instead of a copy each.
    EXPECT_TRUE(renderers[0]->GetSharedMaterial() == renderers[1]->GetSharedMaterial());
    EXPECT_TRUE(renderers[0]->GetSharedMaterial()->GetMainTexture() == shared->LoadAsset<Texture>("label"));
    EXPECT_EQ(shared->LoadAsset<Texture>("label")->Wrap, TextureWrapMode::Clamp);

    const Weak<Renderer> loaded = renderers[0];
    // Unloading with true destroys the loaded objects too. The weak reference turns empty although
    // the vector still holds its Ptr.
    jars->Unload(true);
    EXPECT_FALSE(loaded);
}

TEST_F(BundleTest, ASceneLoadsByItsFileNameWhileItsBundleIsLoaded) {
    // The index tells scenes from templates. The scene is listed with its folder and loaded by its
    // bare name, "Lab".
    Write("lab/index.json", R"({"scenes": ["rooms/Lab.gltf"]})");
    Write("lab/rooms/Lab.gltf", Gltf(R"("nodes": [{"name": "SceneRoot"}], "scenes": [{"nodes": [0], "extras": {
        "renderSettings": {"HasFog": true}, "lightProbes": {"Positions": [[0, 0, 0]], "Colors": [[1, 0, 0]]}}}])"));
    const Ref<AssetBundle> bundle = Load("lab");
    EXPECT_THAT(bundle->GetScenePaths(), ElementsAre("rooms/Lab.gltf"));
    SceneManager::LoadSceneAsync("Lab", LoadSceneMode::Additive);
    // The load is asynchronous and needs frames to finish. It must be done before the unload,
    // after which the scene's objects and settings stay but the scene cannot be loaded again.
    RunFrames(3);
    bundle->Unload(false);
    EXPECT_EQ(GameObject::Find("SceneRoot")->GetScene()->GetName(), "Lab");
    EXPECT_TRUE(RenderSettings::Current().HasFog);
    // The only probe sits at the origin, so its red is also what a point 1 away from it gets.
    EXPECT_NEAR(LightmapSettings::Current().Probes->Sample({1, 0, 0})->r, 1, 1e-3f);
    EXPECT_FALSE(SceneManager::CanLoadScene("Lab"));
}

TEST_F(BundleTest, ExtrasGiveAClipFieldTracksAndEvents) {
    // The clip has no channels of its own; the track and the event come from the extras alone. The
    // file lists only a Light, so the Animation fetched below is added by the import.
    Write("lamp/Lamp.gltf", Gltf(R"("nodes": [{"extras": {"components": [{"type": "Light"}]}}],
        "animations": [{"name": "Dim", "channels": [], "samplers": [], "extras": {
            "tracks": [{"component": "Light", "field": "Intensity", "times": [0, 2], "values": [1, 0]}],
            "events": [{"time": 1, "method": "Say", "argument": "half"}]}}])"));
    GameObject& lamp = Load("lamp")->LoadAsset<GameObject>("Lamp")->Instantiate();
    Animation& player = *lamp.GetComponent<Animation>();
    EXPECT_EQ(player.GetClip("Dim")->GetEvents().at(0).Argument, Value("half"));
    player.Play("Dim");
    RunSeconds(1);
    // Intensity falls from 1 to 0 in 2 s and is 0.5 after one. The tolerance leaves room for about
    // two hundredths of a second.
    EXPECT_NEAR(lamp.GetComponent<Light>()->Intensity, 0.5f, 0.02f);
}

TEST_F(BundleTest, FaultyContentIsRefusedWithItsPlace) {
    // The file lies next to the folder "bad" and really exists, with the 4 bytes the buffer asks
    // for. A refusal is therefore about its place and not about a missing or short file.
    Write("secret.bin", "1234");
    const auto withBuffer = [](const std::string& uri) {
        return Gltf(R"("buffers": [{"byteLength": 4, "uri": ")" + uri + "\"}]");
    };
    // "%2e%2e" is ".." in percent-encoding, so the path has to be judged after decoding. A plain
    // absolute path is looked up among the bundle's own files, where there is none.
    const std::pair<std::string, std::string> cases[] = {
        {withBuffer("../secret.bin"), "outside the bundle"},
        {withBuffer("%2e%2e/secret.bin"), "outside the bundle"},
        {withBuffer("file://" + PathOf("secret.bin")), "outside the bundle"},
        {withBuffer(PathOf("secret.bin")), "has no file"},
        {Holding(R"({"type": "Light", "Range": "far"})"), "Light.Range"},
        {Holding(R"({"type": "MeshFilter", "Mesh": "#Missing"})"), "names no Mesh"},
        {Holding(R"({"type": "MeshRenderer", "Materials": ["Loop.material"]})"), "needs itself"},
    };
    // Only the last case refers to this material, whose map is the material itself. The loader has
    // to notice the circle instead of following it without end.
    Write("bad/Loop.material", R"({"_MainTex": "Loop.material"})");
    for (const auto& [content, complaint] : cases) {
        Write("bad/Thing.gltf", content);
        EXPECT_THAT(FailureOf([] { Load("bad")->LoadAsset("Thing"); }),
                    AllOf(HasSubstr("Thing.gltf"), HasSubstr(complaint)));
    }
}

/// A picture is measured by its header before any decoder allocates for it, whether a file of the bundle names it
/// or a glTF image is it.
TEST_F(BundleTest, APictureThatClaimsTooManyPixelsIsRefusedWithItsName) {
    RegisterWidgetTypes();
    using namespace Testing::Pictures;
    // The claims break the limit in different ways. The JPEG has only 4 * 60000 = 240,000 pixels
    // and is too tall all the same, so a small area does not excuse a long side; the BMP is too
    // long in its width alone.
    const std::pair<std::string, Bytes> pictures[] = {
        {"huge.png", PngClaiming(60000, 60000)},
        {"wide.png", PngClaiming(60000, 12000)},
        {"tall.jpg", JpegClaiming(4, 60000)},
        {"wide.bmp", BmpClaiming(60000, 2)},
    };
    const auto atlas = [](const std::string& texture) {
        return R"({"type": "UIAtlas", "Texture": ")" + texture + "\"}";
    };
    for (const auto& [name, file] : pictures) {
        // Packing takes the whole folder, so the picture of the round before must not lie there
        // any more.
        std::filesystem::remove_all(PathOf(""));
        Write("sheet/art/" + name, file);
        Write("sheet/Sheet.gltf", Holding(atlas("art/" + name)));
        EXPECT_THAT(FailureOf([] { Load("sheet")->LoadAsset("Sheet"); }),
                    AllOf(HasSubstr("art/" + name), HasSubstr("pixels"), HasSubstr("16384")));

        // The same picture again, now as an image of the glTF that the atlas reaches through the
        // texture "Label". The message has to name both the glTF and the picture.
        Write("model/art/" + name, file);
        Write("model/Thing.gltf", Gltf(R"("images": [{"uri": "art/)" + name + R"("}],
            "textures": [{"source": 0, "name": "Label"}],
            "nodes": [{"name": "Root", "extras": {"components": [)" +
                                       atlas("#Label") + "]}}]"));
        EXPECT_THAT(FailureOf([] { Load("model")->LoadAsset("Thing"); }),
                    AllOf(HasSubstr("Thing.gltf"), HasSubstr("art/" + name), HasSubstr("16384")));
    }
    // The fuzzers keep such pictures among their cases, behind a material's map.
    for (const std::string kept : {"Bundle/widepicture.kelvo3d", "Gltf/hugepicture.gltf"}) {
        Bytes content = File::ReadAllBytes(QUINTOR_SOURCE_DIR "/fuzz/cases/" + kept);
        // A case that is a bare glTF is wrapped in a bundle by hand, under the name Sheet.gltf, so
        // that both cases can be asked for "Sheet".
        if (kept.ends_with(".gltf")) {
            content = ZipWriter()
                          .Add("Sheet.gltf", content)
                          .Add(std::string(BundleIndex::FileName), R"({"assets": ["Sheet.gltf"]})")
                          .ToBytes();
        }
        EXPECT_THAT(FailureOf([&] { AssetBundle::LoadFromMemory(content, kept)->LoadAsset("Sheet"); }),
                    AllOf(HasSubstr("Sheet.gltf"), HasSubstr("60000 by"), HasSubstr("16384")));
    }
    // What the decoder warns of is logged with the picture, whether a file of the bundle or a glTF image is it.
    const Bytes inflating = PngInflatingBeyond(64, 64, std::size_t{16} << 20);
    // The expectation has to be set before the load that logs the line. The picture still loads,
    // 64 wide: the surplus data is worth a warning but no failure.
    Testing::ExpectLogged("'art/inflating.png': the PNG decoder warns: ");
    Write("warned/art/inflating.png", inflating);
    Write("warned/Sheet.gltf", Holding(atlas("art/inflating.png")));
    EXPECT_EQ(Load("warned")->LoadAsset<GameObject>("Sheet")->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 64);
    // An image inside a data URI has no path, so the message gives its number and its name
    // instead.
    Testing::ExpectLogged("Thing.gltf, image 0 (\"Inline\")': the PNG decoder warns: ");
    Write("inline/Thing.gltf", Gltf(R"("images": [{"name": "Inline", "uri": "data:image/png;base64,)" +
                                    Kit::Base64::Encode(PngInflatingBeyond(64, 64, std::size_t{8} << 20)) + R"("}],
        "textures": [{"source": 0, "name": "Label"}],
        "nodes": [{"name": "Root", "extras": {"components": [)" +
                                    atlas("#Label") + "]}}]"));
    EXPECT_EQ(Load("inline")->LoadAsset<GameObject>("Thing")->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 64);
    // The counterpart to the refusals: from the same helper, a picture that claims 64 by 1 loads.
    // What was refused above was the size and not the way these files are made.
    Write("fine/art/small.png", PngClaiming(64, 1));
    Write("fine/Sheet.gltf", Holding(atlas("art/small.png")));
    const Ptr<UIAtlas> loaded = Load("fine")->LoadAsset<GameObject>("Sheet")->GetComponent<UIAtlas>();
    EXPECT_EQ(loaded->GetTexture()->GetWidth(), 64);
}

/// A bundle's glTF files may be unpacked, parsed, their pictures decoded and their meshes read on another thread
/// ahead of their import. Whether that thread has finished, is at work, or never began, a file loads as it does in
/// place, and a faulty one fails with the same words.
TEST_F(BundleTest, FilesPreparedAheadLoadAndFailAsThosePreparedInPlace) {
    RegisterWidgetTypes();
    using namespace Testing::Pictures;
    const auto atlas = R"({"type": "UIAtlas", "Texture": "#Label"})";
    const auto withPicture = [&](const std::string& uri) {
        return Gltf(R"("images": [{"uri": ")" + uri + R"("}], "textures": [{"source": 0, "name": "Label"}],
            "nodes": [{"name": "Root", "extras": {"components": [)" +
                    atlas + "]}}]");
    };
    // By hand, as the packer would refuse the faulty files.
    ZipWriter bundle;
    bundle.Add("art/fine.png", PngClaiming(64, 1))
        .Add("art/huge.png", PngClaiming(60000, 60000))
        .Add("art/noise.png", "not a picture at all")
        .Add("Fine.gltf", withPicture("art/fine.png"))
        .Add("Huge.gltf", withPicture("art/huge.png"))
        .Add("Noise.gltf", withPicture("art/noise.png"))
        .Add("Lost.gltf", withPicture("art/lost.png"))
        .Add("Twice.gltf", Gltf(R"("nodes": [{"name": "A", "children": [1]}, {"name": "B"}, {"children": [1]}])"))
        .Add("Broken.gltf", R"({"asset": {"version": "2.0"}, "nodes": [)");
    // A triangle, and one whose last corner names a vertex that is not there.
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (const auto& [name, last] : {std::pair{"Triangle", 2}, {"Astray", 7}}) {
        // The fourth index is padding: 36 bytes of corners and 4 * 2 of indices make the 44 of the
        // buffer, of which the index view reads 6. "Astray" points to vertex 7 where only 0 to 2
        // exist.
        const uint16_t indices[] = {0, 1, static_cast<uint16_t>(last), 0};
        std::string buffer(sizeof corners + sizeof indices, '\0');
        std::memcpy(buffer.data(), corners, sizeof corners);
        std::memcpy(buffer.data() + sizeof corners, indices, sizeof indices);
        // Format fills in {0}, so each brace of the JSON itself is doubled.
        bundle.Add(Format("art/{0}.bin", name), buffer)
            .Add(Format("{0}.gltf", name), Gltf(Format(R"("buffers": [{{"uri": "art/{0}.bin", "byteLength": 44}}],
                    "bufferViews": [{{"buffer": 0, "byteLength": 36}}, {{"buffer": 0, "byteOffset": 36, "byteLength": 6}}],
                    "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}},
                                  {{"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}}],
                    "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}, "indices": 1}}]}}],
                    "nodes": [{{"name": "Root", "mesh": 0}}])",
                                                       name)));
    }
    // The checks below pick outcomes by position, so a new name belongs at the end.
    const std::string names[] = {"Fine", "Huge", "Noise", "Lost", "Twice", "Broken", "Triangle", "Astray"};
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back("\"" + name + ".gltf\"");
    }
    const Bytes packed = bundle
                             .Add(std::string(BundleIndex::FileName),
                                  R"({"name": "sheet", "assets": [)" + Text::Join(", ", files) + "]}")
                             .ToBytes();

    // Loads the bundle afresh, asks for every file and puts each result into words: the mesh's
    // counts, the picture's width or the failure's message. Two runs can then be compared as a
    // whole, messages included. The unload at the end makes the next run start from nothing.
    const auto loadAll = [&] {
        std::vector<std::string> outcomes;
        const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(packed, "sheet");
        for (const std::string& name : names) {
            try {
                const Ptr<GameObject> loaded = bundle->LoadAsset<GameObject>(name);
                if (const Ptr<MeshFilter> filter = loaded->GetComponent<MeshFilter>()) {
                    const Mesh& mesh = *filter->GetSharedMesh();
                    outcomes.push_back(
                        Format("{0} vertices, {1} corners", mesh.GetVertexCount(), mesh.GetTriangles(0).size()));
                } else {
                    outcomes.push_back(
                        Format("{0} pixels wide", loaded->GetComponent<UIAtlas>()->GetTexture()->GetWidth()));
                }
            } catch (const std::exception& failure) {
                outcomes.emplace_back(failure.what());
            }
        }
        bundle->Unload(true);
        return outcomes;
    };
    // No runner is set yet, so this run does its work in place and is the measure for all later
    // ones.
    const std::vector<std::string> inPlace = loadAll();
    EXPECT_EQ(inPlace[0], "64 pixels wide");
    EXPECT_THAT(inPlace[1], AllOf(HasSubstr("Huge.gltf"), HasSubstr("art/huge.png"), HasSubstr("16384")));
    EXPECT_THAT(inPlace[2], AllOf(HasSubstr("Noise.gltf"), HasSubstr("no PNG, JPEG or BMP picture")));
    EXPECT_THAT(inPlace[3], AllOf(HasSubstr("Lost.gltf"), HasSubstr("art/lost.png")));
    EXPECT_THAT(inPlace[4], AllOf(HasSubstr("Twice.gltf"), HasSubstr("two parents")));
    EXPECT_THAT(inPlace[5], HasSubstr("Broken.gltf"));
    EXPECT_EQ(inPlace[6], "3 vertices, 3 corners");
    EXPECT_THAT(inPlace[7], AllOf(HasSubstr("Astray.gltf"), HasSubstr("out of range")));

    std::vector<std::function<void()>> heldBack;
    std::vector<std::thread> threads;
    // The first runner does the work before it returns, the second keeps it until the bundle is
    // gone, and the third lets it race with the import.
    const std::pair<const char*, FilePreparation::Runner> runners[] = {
        {"a thread that finished before the import", [](std::function<void()> work) { work(); }},
        {"a thread that never began", [&](std::function<void()> work) { heldBack.push_back(std::move(work)); }},
        {"a thread at work beside the import", [&](std::function<void()> work) { threads.emplace_back(work); }},
    };
    for (const auto& [runner, run] : runners) {
        FilePreparation::SetRunner(run);
        EXPECT_EQ(loadAll(), inPlace) << runner;
        // A std::thread must be joined before it is destroyed, or the program ends. Taking the
        // vector's content also leaves it empty for the next runner.
        for (std::thread& thread : std::exchange(threads, {})) {
            thread.join();
        }
        // Work that begins after the bundle is gone finds every file taken, and touches nothing of the bundle's.
        for (const std::function<void()>& work : std::exchange(heldBack, {})) {
            work();
        }
    }

    // A bundle file read ahead, before anybody asks for it, is taken as it was read by the first load of the very
    // same bytes, which then hands the thread no work of its own; a load of other bytes reads those.
    const std::string path = PathOf("sheet.kelvo3d");
    File::Write(path, packed);
    int works = 0;
    // Counts the pieces of work handed out and does each at once, so the number tells whether a
    // load had to prepare anything itself.
    FilePreparation::SetRunner([&](std::function<void()> work) {
        works++;
        work();
    });
    AssetBundle::PrepareAhead(path);
    // The reading ahead was the first piece of work. This load finds everything ready and adds
    // none; the next one finds nothing left and brings the count to 2.
    EXPECT_EQ(loadAll(), inPlace) << "read ahead";
    EXPECT_EQ(works, 1) << "the load took the bundle as it was read ahead";
    EXPECT_EQ(loadAll(), inPlace) << "read ahead and taken before";
    EXPECT_EQ(works, 2) << "what was read ahead is taken once";
    // A file that is no bundle does not hide what is wrong with it.
    const std::string cut = PathOf("cut.kelvo3d");
    File::Write(cut, packed.substr(0, packed.size() / 2));
    // The failed reading ahead is silent. The error has to come from the load itself, with the
    // file's name in it.
    AssetBundle::PrepareAhead(cut);
    EXPECT_THAT(FailureOf([&] { AssetBundle::LoadFromFile(cut); }), HasSubstr("cut.kelvo3d"));
    // Something read ahead is waiting here while a bundle with other bytes is loaded, which must
    // get its own picture, 512 wide.
    AssetBundle::PrepareAhead(path);
    const Ref<AssetBundle> other = AssetBundle::LoadFromMemory(Testing::SlowBundle(1), "sheets");
    EXPECT_EQ(other->LoadAsset<GameObject>("Sheet0")->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 512);
    other->Unload(true);
    // The runner refers to locals of this test, so it has to go before they do.
    FilePreparation::SetRunner(nullptr);
}

/// The thread that prepares a bundle's files ahead gives up once nobody will take them: when the bundle's loader is
/// let go of (an unload, a reload, a start that failed), and when the program takes its thread back at exit. It then
/// touches nothing of the bundle's, and a file that is still imported loads as it would have.
TEST_F(BundleTest, PreparingAheadStopsWhenNobodyWillTakeTheFiles) {
    RegisterWidgetTypes();
    constexpr int FileCount = 24;
    const Bytes packed = Testing::SlowBundle(FileCount);

    std::vector<std::function<void()>> heldBack;
    FilePreparation::SetRunner([&](std::function<void()> work) { heldBack.push_back(std::move(work)); });
    const Ref<AssetBundle> kept = AssetBundle::LoadFromMemory(packed, "sheets");
    // All 24 files make one piece of work. The check also guards front(), which must not be called
    // on an empty vector.
    ASSERT_EQ(heldBack.size(), 1u);
    // Done in full while the bundle is still loaded, this is the time the shortened runs are
    // compared with. A ratio holds on slow and fast machines alike, where a fixed limit would not.
    const auto everyFile = TimeOf(heldBack.front());
    kept->Unload(true);

    heldBack.clear();
    const Ref<AssetBundle> letGo = AssetBundle::LoadFromMemory(packed, "sheets");
    // The unload comes before the work has begun, and letGo still holds its reference: the unload
    // alone has to stop the preparation.
    letGo->Unload(true);
    ASSERT_EQ(heldBack.size(), 1u);
    EXPECT_LT(TimeOf(heldBack.front()) * 4, everyFile) << "after an unload";
    heldBack.clear();

    std::thread worker;
    FilePreparation::SetRunner([&](std::function<void()> work) { worker = std::thread(std::move(work)); });
    const Ref<AssetBundle> loaded = AssetBundle::LoadFromMemory(packed, "sheets");
    // Taking the runner away while the thread is at work is what happens at exit. The thread then
    // has to finish in under a quarter of the full time.
    FilePreparation::SetRunner(nullptr);
    EXPECT_LT(TimeOf([&] { worker.join(); }) * 4, everyFile) << "at exit";
    // The step of 23 visits just the files 0 and 23, the two ends of the line: one the thread may
    // have reached, and one it most likely had not.
    for (int file = 0; file < FileCount; file += FileCount - 1) {
        const Ptr<GameObject> sheet = loaded->LoadAsset<GameObject>(Format("Sheet{0}", file));
        EXPECT_EQ(sheet->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 512) << file;
    }
    loaded->Unload(true);
}

/// The lent threads take their work from one line: a thread that has begun goes on through the files of every bundle
/// loaded meanwhile, and then through the bundles read ahead, without resting between them as it rests between one
/// piece of the program's work and the next. Each file is prepared once, and loads as it would in place.
TEST_F(BundleTest, ALentThreadThatHasBegunGoesOnThroughEveryBundleInLine) {
    RegisterWidgetTypes();
    std::vector<std::function<void()>> heldBack;
    FilePreparation::SetRunner([&](std::function<void()> work) { heldBack.push_back(std::move(work)); });
    const std::string aheadPath = PathOf("ahead.kelvo3d");
    Write("ahead.kelvo3d", Testing::SlowBundle(2));
    // The reading ahead is asked for first and the two loads follow, which makes three pieces of
    // work. None has begun yet, so all the bundles are in line when the first piece runs.
    AssetBundle::PrepareAhead(aheadPath);
    const Ref<AssetBundle> first = AssetBundle::LoadFromMemory(Testing::SlowBundle(3), "first");
    const Ref<AssetBundle> second = AssetBundle::LoadFromMemory(Testing::SlowBundle(4), "second");
    ASSERT_EQ(heldBack.size(), 3u);

    // This one call should deal with all 2 + 3 + 4 = 9 files, which leaves the other two pieces
    // next to nothing to do.
    const auto everything = TimeOf(heldBack.front());
    for (size_t later = 1; later < heldBack.size(); later++) {
        EXPECT_LT(TimeOf(heldBack[later]) * 4, everything) << "the first piece of work left nothing to the " << later;
    }
    const Ref<AssetBundle> ahead = AssetBundle::LoadFromFile(aheadPath);
    // A load that had to prepare its own files would have handed out a fourth piece of work.
    EXPECT_EQ(heldBack.size(), 3u) << "the bundle read ahead was taken as it was read";
    for (const auto& [bundle, fileCount] : {std::pair{first, 3}, {second, 4}, {ahead, 2}}) {
        for (int file = 0; file < fileCount; file++) {
            const Ptr<GameObject> sheet = bundle->LoadAsset<GameObject>(Format("Sheet{0}", file));
            EXPECT_EQ(sheet->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 512) << file;
        }
        bundle->Unload(true);
    }
    FilePreparation::SetRunner(nullptr);
}

/// A bundle that a load reads for itself before any lent thread has begun to read it ahead is not read ahead after
/// all: nobody would take what that reading prepared. Its files load as they would in place.
TEST_F(BundleTest, ABundleLoadedBeforeItsReadingAheadBeganIsNotReadAheadAfterAll) {
    RegisterWidgetTypes();
    std::vector<std::function<void()>> heldBack;
    FilePreparation::SetRunner([&](std::function<void()> work) { heldBack.push_back(std::move(work)); });
    const Bytes packed = Testing::SlowBundle(3);
    const std::string path = PathOf("early.kelvo3d");
    Write("early.kelvo3d", packed);
    AssetBundle::PrepareAhead(path);
    // The same bytes are loaded from memory while the reading ahead still waits in heldBack, so
    // the load prepares its files itself.
    const Ref<AssetBundle> early = AssetBundle::LoadFromMemory(packed, "early");
    ASSERT_EQ(heldBack.size(), 2u) << "the reading ahead, and the load's own files";
    // Runs the late reading ahead along with the load's own work. The vector is emptied first, so
    // that the count below covers the next load alone.
    for (const std::function<void()>& work : std::exchange(heldBack, {})) {
        work();
    }
    early->Unload(true);

    const Ref<AssetBundle> again = AssetBundle::LoadFromMemory(packed, "again");
    // Had the late reading gone through, this load would have taken its result and handed out no
    // work, and the count would be 0.
    EXPECT_EQ(heldBack.size(), 1u) << "the bundle was read ahead after its load, and prepared for nobody";
    for (const std::function<void()>& work : std::exchange(heldBack, {})) {
        work();
    }
    for (int file = 0; file < 3; file++) {
        const Ptr<GameObject> sheet = again->LoadAsset<GameObject>(Format("Sheet{0}", file));
        EXPECT_EQ(sheet->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 512) << file;
    }
    again->Unload(true);
    FilePreparation::SetRunner(nullptr);
}

/// The digest that the manifest's hash is checked against is worked out by the lent thread that reads a bundle ahead,
/// for exactly the bytes it read: a load of other bytes, even of the same size, works out its own.
TEST_F(BundleTest, ABundleReadAheadGivesTheDigestOfExactlyItsBytes) {
    RegisterWidgetTypes();
    FilePreparation::SetRunner([](std::function<void()> work) { work(); });
    const Bytes packed = Testing::SlowBundle(2);
    Bytes changed = packed;
    // Flips a single bit in the middle: the size stays the same and only the content can tell the
    // two apart.
    changed[changed.size() / 2] ^= 1;
    Write("sheets.kelvo3d", packed);
    Write("sounds.kelvo3d", "not even a bundle");
    Write("plain/notes.txt", "no files to prepare");
    const Bytes plain = BundlePacker::Pack(PathOf("plain"));
    // The packed file lies beside the folder "plain" and not in it, so it is no part of what was
    // packed.
    Write("plain.kelvo3d", plain);

    for (const char* name : {"sheets.kelvo3d", "sounds.kelvo3d", "plain.kelvo3d"}) {
        AssetBundle::PrepareAhead(PathOf(name));
    }
    // Asking with the wrong bytes must not use up what is kept, as the right ones are asked for
    // next.
    EXPECT_EQ(AssetBundle::TakeDigestAhead(changed), std::nullopt) << "other bytes of the same size";
    EXPECT_EQ(AssetBundle::TakeDigestAhead(packed), Digest::Md5(packed));
    EXPECT_EQ(AssetBundle::TakeDigestAhead("not even a bundle"), std::nullopt) << "what is no bundle is not kept";
    EXPECT_EQ(AssetBundle::TakeDigestAhead(plain), Digest::Md5(plain)) << "a bundle without files to prepare";
    EXPECT_EQ(AssetBundle::TakeDigestAhead(plain), std::nullopt) << "which is not kept after that";
    // Taking the digest left the prepared files where they were, so the bundle still loads. The
    // plain bundle had nothing but its digest to keep and was dropped with it.
    const Ref<AssetBundle> sheets = AssetBundle::LoadFromMemory(packed, "sheets");
    EXPECT_EQ(sheets->LoadAsset<GameObject>("Sheet1")->GetComponent<UIAtlas>()->GetTexture()->GetWidth(), 512);
    sheets->Unload(true);
    FilePreparation::SetRunner(nullptr);
}

/// A bundle without files to prepare is read ahead for its digest alone. A load that checks no digest, as one outside
/// the manifest's hashes does, takes that copy of its bytes away with it: it stayed beside the loaded bundle until the
/// engine's bundles all went.
TEST_F(BundleTest, ABundleReadAheadForItsDigestAloneKeepsNoCopyOnceLoaded) {
    FilePreparation::SetRunner([](std::function<void()> work) { work(); });
    Write("plain/notes.txt", "no files to prepare");
    const Bytes plain = BundlePacker::Pack(PathOf("plain"));
    Write("plain.kelvo3d", plain);
    Write("other/notes.txt", "nor here");
    const Bytes other = BundlePacker::Pack(PathOf("other"));
    Write("other.kelvo3d", other);
    // Two bundles are read ahead and one is loaded, to show that the load drops the copy of its
    // own bytes and no other.
    AssetBundle::PrepareAhead(PathOf("plain.kelvo3d"));
    AssetBundle::PrepareAhead(PathOf("other.kelvo3d"));

    const Ref<AssetBundle> loaded = AssetBundle::LoadFromMemory(plain, "plain");
    EXPECT_EQ(AssetBundle::TakeDigestAhead(plain), std::nullopt) << "the copy read ahead outlived the load";
    EXPECT_EQ(AssetBundle::TakeDigestAhead(other), Digest::Md5(other)) << "a bundle not loaded yet keeps its own";
    loaded->Unload(true);
    FilePreparation::SetRunner(nullptr);
}

/// What lies outside the folder never comes into a bundle, however a link inside it leads there.
TEST_F(BundleTest, ThePackerRefusesLinksThatLeadOutOfTheFolder) {
    Write("secret.txt", "password");
    Write("Jar/note.txt", "text");
    // A relative link counts from the folder it lies in. This one stays inside, so the bundle gets
    // the content of note.txt under the second name.
    std::filesystem::create_symlink("note.txt", PathOf("Jar/same.txt"));
    const Ref<AssetBundle> inside = Load("Jar");
    EXPECT_EQ(inside->LoadAsset<DataAsset>("same")->GetText(), "text");

    std::filesystem::create_symlink(PathOf("secret.txt"), PathOf("Jar/stolen.txt"));
    EXPECT_THAT(FailureOf([] { Load("Jar"); }), AllOf(HasSubstr("stolen.txt"), HasSubstr("outside")));
    // Each link is removed before the next is tried, so that every refusal belongs to its own
    // link.
    std::filesystem::remove(PathOf("Jar/stolen.txt"));
    std::filesystem::create_directories(PathOf("Jar/art"));
    // From Jar/art, two steps up lead to the source folder, where secret.txt lies.
    std::filesystem::create_symlink("../../secret.txt", PathOf("Jar/art/stolen.txt"));
    EXPECT_THAT(FailureOf([] { Load("Jar"); }), AllOf(HasSubstr("art/stolen.txt"), HasSubstr("outside")));
    std::filesystem::remove(PathOf("Jar/art/stolen.txt"));
    // A link to a folder is named wherever it leads, since the files below it would else be left out unseen.
    Write("elsewhere/Secrets/key.txt", "password");
    // The first two lead out of the bundle, the second by a relative path. The other two stay
    // inside but lead to a folder that contains the link, so following them would never end; they
    // are refused as links to a folder.
    const std::pair<std::filesystem::path, const char*> folderLinks[] = {{PathOf("elsewhere/Secrets"), "outside"},
                                                                         {"../../elsewhere", "outside"},
                                                                         {"..", "link to a folder"},
                                                                         {PathOf("Jar/art"), "link to a folder"}};
    for (const auto& [linkTarget, refusal] : folderLinks) {
        std::filesystem::create_directory_symlink(linkTarget, PathOf("Jar/art/linked"));
        EXPECT_THAT(FailureOf([] { Load("Jar"); }), AllOf(HasSubstr("art/linked"), HasSubstr(refusal))) << linkTarget;
        // Removes the link and not the folder it leads to, which later rounds still need.
        std::filesystem::remove(PathOf("Jar/art/linked"));
    }

    std::filesystem::create_directories(PathOf("all"));
    // With PackAll every subfolder becomes a bundle, so here the link stands in the place of a
    // whole bundle.
    std::filesystem::create_directory_symlink(PathOf("elsewhere/Secrets"), PathOf("all/Secrets"));
    const std::string target = Testing::TempFolder() / "out";
    EXPECT_THAT(FailureOf([&] { BundlePacker::PackAll(PathOf("all"), target); }),
                AllOf(HasSubstr("Secrets"), HasSubstr("outside")));
}

TEST_F(BundleTest, AFontFileBecomesAFont) {
    RegisterWidgetTypes();
    // Needs the DejaVu fonts installed under this path. The font takes its name from the file,
    // "Body", and not from the typeface, and is found without regard to case.
    Write("fonts/Body.ttf", File::ReadAllBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_EQ(Load("fonts")->LoadAsset<Font>("body")->GetName(), "Body");
}

TEST_F(BundleTest, ATruncatedBundleIsNamed) {
    Write("jar/Jar.gltf", Holding(""));
    const Bytes whole = BundlePacker::Pack(PathOf("jar"));
    // From nothing at all to a single missing byte. A zip has its directory at the end, so even
    // the shortest cut damages what a reader looks for first.
    for (const size_t length : {size_t{0}, size_t{10}, whole.size() / 2, whole.size() - 1}) {
        EXPECT_THAT(FailureOf([&] { AssetBundle::LoadFromMemory(whole.substr(0, length), "jar.kelvo3d"); }),
                    HasSubstr("jar.kelvo3d"));
    }
}

TEST_F(BundleTest, TheManifestListsHashSizeAndDependencies) {
    Write("Jar/index.json", R"({"dependencies": ["Shared"]})");
    const std::string target = Testing::TempFolder() / "out";
    // Jar depends on a bundle that has no folder yet, so packing fails and names it. The same call
    // succeeds once Shared exists.
    EXPECT_THAT(FailureOf([&] { BundlePacker::PackAll(PathOf(""), target); }), HasSubstr("Shared"));
    Write("Shared/note.txt", "text");
    BundlePacker::PackAll(PathOf(""), target);

    const XmlDocument manifest = XmlDocument::Parse(File::ReadAllText(target + "/Assets.manifest"));
    const std::vector<XmlElementPtr> entries = manifest.GetRoot().FindElement("Assets")->GetElements("Asset");
    // Stops the test here if an entry is missing, as the next lines index both.
    ASSERT_EQ(entries.size(), 2);
    // By the alphabet "jar" would come before "shared". The names are in lower case although the
    // folders are not.
    EXPECT_EQ(entries[0]->GetAttribute("Name"), "shared.kelvo3d") << "a dependency comes first";
    const XmlElement& entry = *entries[1];
    // Hash and size are compared with the file as it was written, found through the entry's own
    // path.
    const Bytes bundle = File::ReadAllBytes(target + "/" + entry.GetAttribute("Path"));
    EXPECT_EQ(entry.GetAttribute("Name"), "jar.kelvo3d");
    EXPECT_EQ(entry.GetAttribute("Hash"), Digest::Md5(bundle));
    EXPECT_EQ(entry.GetAttribute("Size"), std::to_string(bundle.size()));
    EXPECT_EQ(entry.GetDescendants("Dependency").at(0)->GetAttribute("Name"), "shared.kelvo3d");
}

TEST_F(BundleTest, TheEffectsAmongTheResourcesEmit) {
    // The number is that of the particle systems in the effect's whole tree.
    const std::pair<const char*, size_t> effects[] = {
        {"WhiteSmoke", 1},
        {"Impacts/BlackSmoke", 1},
        {"Impacts/SteamingPrefab", 1},
        {"Impacts/FlamingPrefab", 2},
        {"Impacts/StirringPrefab", 2},
        {"Impacts/SplashingPrefab", 3},
        {"Impacts/ExplodingPrefab", 3},
    };
    for (const auto& [path, count] : effects) {
        const auto systems = Resources::Load<GameObject>(path)->Instantiate().GetComponentsInChildren<ParticleSystem>();
        // Ends the test on a wrong count, since back() needs at least one system.
        ASSERT_EQ(systems.size(), count) << path;
        // Looks at the last system alone and gives it one second to bring out its first particle.
        EXPECT_TRUE(RunUntil([&] { return systems.back()->GetParticleCount() > 0; }, 1)) << path;
    }
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    // An unknown path gives an empty result and does not throw.
    EXPECT_FALSE(Resources::Load("Impacts/Nothing"));
}

} // namespace
