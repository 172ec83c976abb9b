#include "app/Modules.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "support/Command.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using testing::AllOf;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::Not;

namespace {

const std::string Packer = QUINTOR_BUILD_DIR "/bin/quintor-pack";

class PackerTest : public Testing::SceneTest {
protected:
    PackerTest() { Zemra::Zarar::Modules::RegisterTypes(); }

    static std::string PathOf(std::string_view relative) { return Testing::TempFolder() / "source" / relative; }
    static void Write(std::string_view path, std::string_view content) { File::Write(PathOf(path), content); }
    static std::string Gltf(const std::string& members) { return R"({"asset": {"version": "2.0"}, )" + members + "}"; }
    /// A template whose one node holds these components, written as the JSON of `extras.components`.
    static std::string Holding(const std::string& components) {
        return Gltf(R"("nodes": [{"name": "Root", "extras": {"components": )" + components + "}}]");
    }
    /// A scene as the player needs one: its root, and a camera below it.
    static std::string PlayableScene(const std::string& rootExtras = "{}") {
        return Gltf(R"("cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
            "nodes": [{"name": "SceneRoot", "children": [1], "extras": )" +
                    rootExtras + R"(}, {"name": "MainCamera", "camera": 0}],
            "scenes": [{"nodes": [0]}])");
    }

    static Testing::CommandOutcome Pack(const std::string& source, const std::string& target) {
        return Testing::RunCommand({Packer, PathOf(source), target});
    }
    /// How the player's own load of the folder's template ends: "no exception", or what it says.
    static std::string PlayerLoadOf(const std::string& folder, const std::string& name) {
        return FailureOf([&] {
            const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(BundlePacker::Pack(PathOf(folder)), folder);
            const Finally unload([&bundle] { bundle->Unload(true); });
            bundle->LoadAsset(name);
        });
    }
    static std::string PackerCheckOf(const std::string& folder) {
        return FailureOf([&] { BundlePacker::Check(BundlePacker::Pack(PathOf(folder)), folder); });
    }
};

/// A value that no field of the type takes.
Json WrongValueFor(const Type& type) {
    if (type == TypeOf<bool>()) {
        return "maybe";
    }
    if (type == TypeOf<std::string>()) {
        return 5;
    }
    if (type.IsEnum()) {
        return "Nonesuch";
    }
    if (type == TypeOf<Object>()) {
        return Json::object({{"type", "Nonesuch"}});
    }
    if (type.GetKind() == TypeKind::Primitive || type.GetKind() == TypeKind::Struct || type.IsA(TypeOf<ListBase>())) {
        return "big";
    }
    return "#Nowhere";
}

std::vector<const Type*> AuthoredComponents() {
    std::vector<const Type*> components;
    for (const Type* type : Type::GetRegistered()) {
        // A node's transform is there already, and an entry for it or its bases sets its fields.
        if (type->IsA(TypeOf<Component>()) && type->CanCreate() && !TypeOf<Transform>().IsA(*type)) {
            components.push_back(type);
        }
    }
    return components;
}

/// Every field of every component that content can author, each given a value of the wrong kind: the packer
/// refuses each with the very words with which the player's load stops, and also each field and component that the
/// player does not know, which the player's load only warns of, with the words of that warning.
TEST_F(PackerTest, EveryComponentAndFieldIsRefusedAsThePlayerRefusesIt) {
    const std::vector<const Type*> components = AuthoredComponents();
    ASSERT_GT(components.size(), 100) << "the components of the views are registered too";
    ASSERT_TRUE(std::ranges::any_of(components, [](const Type* type) { return type->GetName() == "QuintorElement"; }));
    int fields = 0;
    for (const Type* type : components) {
        for (const Member* member : type->GetMembers()) {
            if (member->IsMethod() || !member->CanWrite() || member->Name == "type") {
                continue;
            }
            fields++;
            Json entry = Json::object({{"type", type->GetName()}, {member->Name, WrongValueFor(*member->ValueType)}});
            Write("Cases/Thing.gltf", Holding(WriteJson(Json::array({entry}))));
            const std::string player = PlayerLoadOf("Cases", "Thing");
            EXPECT_THAT(player, HasSubstr(type->GetName() + "." + member->Name))
                << "the player takes " << WriteJson(entry);
            EXPECT_EQ(PackerCheckOf("Cases"), player);
            TakeWarnings();
        }
        Write("Cases/Thing.gltf", Holding(Format(R"([{{"type": "{0}", "Sise": 1}}])", type->GetName())));
        const std::string warning = Format("Thing.gltf: {0} has no field \"Sise\".", type->GetName());
        EXPECT_EQ(PlayerLoadOf("Cases", "Thing"), "no exception");
        EXPECT_THAT(TakeWarnings(), testing::Contains(warning));
        EXPECT_THAT(PackerCheckOf("Cases"), HasSubstr(warning));
        TakeWarnings();
    }
    EXPECT_GT(fields, 300);

    Write("Cases/Thing.gltf", Holding(R"([{"type": "BoxColider", "Size": [1, 1, 1]}])"));
    const std::string unknown = "Thing.gltf: \"Root\" cannot have a component \"BoxColider\".";
    EXPECT_EQ(PlayerLoadOf("Cases", "Thing"), "no exception");
    EXPECT_THAT(TakeWarnings(), testing::Contains(unknown));
    EXPECT_THAT(PackerCheckOf("Cases"), HasSubstr(unknown));
}

/// What an author mistypes in a template, through the packer itself: each is refused, exit 1, with the place and
/// the player's words; with them mended the same folder packs.
TEST_F(PackerTest, TheProgramRefusesAMistypedTemplateAndPacksItMended) {
    const std::string target = Testing::TempFolder() / "Beaker.kelvo3d";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"([{"type": "QuintorElement", "Type": "Contianer"}])",
         {"Beaker.gltf", "QuintorElement.Type", "\"Contianer\" is no QuintorElementType", "Container"}},
        {R"([{"type": "BoxCollider", "Size": "big"}])", {"Beaker.gltf", "BoxCollider.Size"}},
        {R"([{"type": "MeshRenderer", "ShadowCasting": "Of"}])",
         {"MeshRenderer.ShadowCasting", "\"Of\" is no ShadowCastingMode", "Off"}},
        {R"([{"type": "BoxColider"}])", {"cannot have a component \"BoxColider\""}},
        {R"([{"type": "BoxCollider", "Sise": [1, 1, 1]}])", {"BoxCollider has no field \"Sise\""}},
        {R"("[{\"type\": \"QuintorElement\", \"Type\": \"Contianer\"}]")", {"QuintorElement.Type"}},
    };
    for (const auto& [components, words] : cases) {
        Write("Beaker/Beaker.gltf", Holding(components));
        const Testing::CommandOutcome outcome = Pack("Beaker", target);
        EXPECT_EQ(outcome.ExitCode, 1) << components;
        for (const std::string& word : words) {
            EXPECT_THAT(outcome.Output, HasSubstr(word)) << components;
        }
        EXPECT_FALSE(File::Exists(target)) << components;
    }
    Write("Beaker/Beaker.gltf",
          Holding(R"([{"type": "QuintorElement", "Type": "Container"}, {"type": "BoxCollider", "Size": [1, 1, 1]},
                      {"type": "MeshRenderer", "ShadowCasting": "Off"}])"));
    EXPECT_EQ(Pack("Beaker", target).ExitCode, 0);
    EXPECT_TRUE(File::Exists(target));
}

/// A file that names a scene which it lacks would show nothing; the packer and the player both refuse it. One whose
/// scene leaves out some of its nodes is packed and loaded with a word of what is left out.
TEST_F(PackerTest, AFileWhoseSceneIsMissingIsRefused) {
    const std::string target = Testing::TempFolder() / "Jar.kelvo3d";
    const std::pair<std::string, std::string> cases[] = {
        {Gltf(R"("scene": 0)"), "\"scene\" names the scene 0, but the file has 0 scenes."},
        {Gltf(R"("nodes": [{"name": "Jar"}], "scene": 1, "scenes": [{"nodes": [0]}])"),
         "\"scene\" names the scene 1, but the file has 1 scenes."},
        {Gltf(R"("nodes": [{"name": "Jar"}], "scenes": [{"nodes": [3]}])"),
         "Scene 0 names the node 3, but the file has 1 nodes."},
    };
    for (const auto& [content, refusal] : cases) {
        Write("Jar/Jar.gltf", content);
        const Testing::CommandOutcome outcome = Pack("Jar", target);
        EXPECT_EQ(outcome.ExitCode, 1) << content;
        EXPECT_THAT(outcome.Output, AllOf(HasSubstr("Jar.gltf"), HasSubstr(refusal))) << content;
        EXPECT_THAT(PlayerLoadOf("Jar", "Jar"), HasSubstr(refusal));
    }

    // Nodes that the scene shown does not reach, as those of another scene, are named as left out, and so is a
    // scene that lists none of them.
    const std::pair<std::string, std::string> unlisted[] = {
        {Gltf(R"("nodes": [{"name": "Jar"}, {"name": "Lid"}], "scenes": [{"nodes": [0]}, {"nodes": [1]}])"),
         "1 of its 2 nodes, which the scene 0 does not list"},
        {Gltf(R"("nodes": [{"name": "Jar", "children": [1]}, {"name": "Lid"}], "scene": 0, "scenes": [{}])"),
         "2 of its 2 nodes, which the scene 0 does not list"},
    };
    for (const auto& [content, words] : unlisted) {
        Write("Jar/Jar.gltf", content);
        const Testing::CommandOutcome outcome = Pack("Jar", target);
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("Jar.gltf: the player leaves out " + words));
        Testing::ExpectLogged("Jar.gltf: the player leaves out " + words);
        EXPECT_EQ(PlayerLoadOf("Jar", "Jar"), "no exception");
        Testing::VerifyLogged();
    }
}

/// Several folders at once: every one is checked, each refusal is named, and nothing at all is written unless all
/// pass, so that no half of a lab stands beside a manifest of the other half.
TEST_F(PackerTest, SeveralFoldersAreAllCheckedAndWrittenOnlyWhenAllPass) {
    const std::string target = Testing::TempFolder() / "out";
    Write("Assets/Lab/index.json", R"({"scenes": ["Lab.gltf"], "dependencies": ["Shared"]})");
    Write("Assets/Lab/Lab.gltf",
          PlayableScene(R"({"components": [{"type": "MeshRenderer", "Materials": ["Shared:Looks.lib.gltf#Paper"]}]})"));
    Write("Assets/Shared/Looks.lib.gltf", Gltf(R"("materials": [{"name": "Paper"}])"));
    Write("Assets/Beaker/Beaker.gltf", Holding(R"([{"type": "QuintorElement", "Type": "Contianer"}])"));
    Write("Assets/Jug/Jug.gltf", Holding(R"([{"type": "BoxCollider", "Sise": [1, 1, 1]}])"));

    const Testing::CommandOutcome refused = Pack("Assets", target);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_THAT(refused.Output,
                AllOf(HasSubstr("2 of 4 folders are refused, so nothing was written"), HasSubstr("Beaker.gltf"),
                      HasSubstr("QuintorElement.Type"), HasSubstr("Jug.gltf"), HasSubstr("no field \"Sise\"")));
    EXPECT_THAT(refused.Output, Not(HasSubstr("Lab.gltf")));
    EXPECT_FALSE(std::filesystem::exists(target));

    Write("Assets/Beaker/Beaker.gltf", Holding(R"([{"type": "QuintorElement", "Type": "Container"}])"));
    Write("Assets/Jug/Jug.gltf", Holding(R"([{"type": "BoxCollider", "Size": [1, 1, 1]}])"));
    Write("Assets/Shared/Looks.lib.gltf", Gltf(R"("materials": [{"name": "Ink"}])"));
    const Testing::CommandOutcome dependency = Pack("Assets", target);
    EXPECT_EQ(dependency.ExitCode, 1);
    EXPECT_THAT(dependency.Output, AllOf(HasSubstr("1 of 4"), HasSubstr("Lab.gltf"),
                                         HasSubstr("\"Shared:Looks.lib.gltf#Paper\" names no Material")));
    EXPECT_FALSE(std::filesystem::exists(target));

    Write("Assets/Shared/Looks.lib.gltf", Gltf(R"("materials": [{"name": "Paper"}])"));
    const Testing::CommandOutcome packed = Pack("Assets", target);
    EXPECT_EQ(packed.ExitCode, 0) << packed.Output;
    for (const char* file : {"Lab.kelvo3d", "Shared.kelvo3d", "Beaker.kelvo3d", "Jug.kelvo3d", "Assets.manifest"}) {
        EXPECT_TRUE(File::Exists(target + "/" + file)) << file;
    }
}

/// A scene that lacks what the player looks for is refused when it is packed, not when a learner opens it, and the
/// refusal names the export settings that leave out cameras and custom properties.
TEST_F(PackerTest, ASceneWithoutItsRootOrCameraNamesTheMissingExportSetting) {
    const std::string target = Testing::TempFolder() / "Lab.kelvo3d";
    Write("Lab/index.json", R"({"scenes": ["Lab.gltf"]})");
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {Gltf(R"("nodes": [{"name": "Cube"}, {"name": "Light"}], "scenes": [{"nodes": [0, 1]}])"),
         {"no root node \"SceneRoot\"", "no camera \"MainCamera\"", "Include, Data, Cameras",
          "Include, Data, Custom Properties"}},
        {Gltf(R"("nodes": [{"name": "SceneRoot", "extras": {"tag": "Untagged"}}], "scenes": [{"nodes": [0]}])"),
         {"no camera \"MainCamera\"", "Include, Data, Cameras"}},
        {Gltf(R"("cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
            "nodes": [{"name": "SceneRoot", "children": [1]}, {"name": "Camera", "camera": 0}],
            "scenes": [{"nodes": [0]}])"),
         {"no camera \"MainCamera\"", "Custom Properties"}},
        {Gltf(R"("nodes": [{"name": "SceneRoot", "children": [1]}, {"name": "MainCamera"}],
            "scenes": [{"nodes": [0]}])"),
         {"its \"MainCamera\" is no camera"}},
    };
    for (const auto& [content, words] : cases) {
        Write("Lab/Lab.gltf", content);
        const Testing::CommandOutcome outcome = Pack("Lab", target);
        EXPECT_EQ(outcome.ExitCode, 1) << content;
        EXPECT_THAT(outcome.Output, HasSubstr("The scene \"Lab.gltf\" cannot be played")) << content;
        for (const std::string& word : words) {
            EXPECT_THAT(outcome.Output, HasSubstr(word)) << content;
        }
    }
    Write("Lab/Lab.gltf", PlayableScene());
    EXPECT_EQ(Pack("Lab", target).ExitCode, 0);
}

/// The default export of a new scene of Blender 3.4 (a cube, a light and a camera; no custom properties, no
/// cameras), listed as a scene: refused, naming both settings.
TEST_F(PackerTest, ADefaultBlenderExportIsRefusedNamingItsExportSettings) {
    const std::string fixture = QUINTOR_SOURCE_DIR "/tests/tools/pack/fixtures/BlenderDefault";
    std::filesystem::create_directories(PathOf("Lab"));
    for (const std::string& file : Directory::GetFiles(fixture)) {
        File::Copy(file, PathOf("Lab/" + Path::GetFileName(file)));
    }
    Write("Lab/index.json", R"({"scenes": ["Lab.glb"]})");
    const Testing::CommandOutcome outcome = Pack("Lab", Testing::TempFolder() / "Lab.kelvo3d");
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_THAT(outcome.Output, AllOf(HasSubstr("Lab.glb"), HasSubstr("Include, Data, Cameras"),
                                      HasSubstr("Include, Data, Custom Properties")));
}

} // namespace
