/*
 * Writes a complete lab into a temporary folder and loads it, so that tests work with real views
 * of the scene, the hands and the player. StartLab loads the document first, then packs and
 * assigns the bundles, puts a recording controller on each hand of the template and calls
 * Initialize last. Anything that changes the setup comes earlier: UseGUIViews in the constructor,
 * ExtraScenes and PrepareHands before StartLab. Afterwards GetPlayer, GetPlayerView and
 * ControllerOf reach the running player.
 */
#pragma once

#include "RecordingHandController.h"
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Primitives.h"
#include "support/Downloads.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/GUIViewTypes.h"
#include "views/player/hands/IHandController.h"
#include "views/player/settings/IPlayerSetting.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/LabViewTypes.h"
#include "views/scene/player/PlayerView.h"

namespace Testing {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Zemra::Zarar::Model::HandType;
namespace Interfaces = Zemra::Zarar::Interfaces;
namespace Model = Zemra::Zarar::Model;
namespace ViewModels = Zemra::Zarar::ViewModels;
namespace Views = Zemra::Zarar::Views;

/// A lab whose scene comes from a bundle with cameras, and whose hands are a template of the asset "Templates".
class LabRigFixture : public SceneViewFixture {
protected:
    LabRigFixture() {
        RegisterType<RecordingHandController>();
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
    }

    // The GameObjectIds match node names in the Hands.gltf that StartLab writes, so a hand has to
    // be renamed in both, and in the loop that adds the controllers.
    static constexpr std::string_view Hands = R"(<Player><Hands>
        <Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
        <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)";

    /// A beaker as the lab's glTF node 3, its opening "Closure" and its "Content" as nodes 4 and 5.
    static constexpr std::string_view Beaker = R"(,{"name":"Beaker","children":[4,5],
            "extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}},
        {"name":"Closure","translation":[0,0.2,0],"extras":{"components":[{"type":"BoxCollider","Size":[0.03,0.01,0.03]}]}},
        {"name":"Content","mesh":0,"scale":[0.08,0.18,0.08]})";

    /// Gives the GUI its real views, on the overlay of a headless screen, with the platform on; call it in the
    /// constructor.
    void UseGUIViews() {
        IsKelvoAvailable = true;
        GameObject& root = Testing::CreateOverlay();
        GameObject& anchor = GameObject::Create("Anchor", root.GetTransform().GetChild(0));
        anchor.SetLayer(root.GetLayer());
        Zemra::Zarar::SceneRoots& roots = Zemra::Zarar::SceneRoots::Current();
        roots.GUIRoot = root;
        // Child 0 of the overlay is taken as the camera, so this relies on the order in which
        // CreateOverlay makes its children.
        roots.GUICamera = root.GetTransform().GetChild(0).GetGameObject();
        roots.GuiAnchor = anchor;
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::GUIBase>().TypeOf<Views::IView>().To<Views::GUI::BuiltInAtlasRootView>();
    }

    /// A scene beside "Lab": its document, and the glTF nodes under the root of its bundle, numbered from 1.
    struct ExtraScene {
        // For the Id "Hall" the files are hall/index.json, hall/Hall.gltf and Hall.kelvo3d.
        // Document must declare a Scene with the same Id, because Serve looks it up.
        std::string Id;
        std::string Document;
        // StartLab writes the comma before these nodes, so the text starts without one, unlike its
        // parameter `more`. Indices has no leading comma either, as in "1,2".
        std::string Nodes;
        std::string Indices;
    };
    std::vector<ExtraScene> ExtraScenes;
    /// Changes the template of the hands before the player copies it.
    std::function<void(GameObject& hands)> PrepareHands;

    /// `more` adds glTF nodes to the scene's root, from index 3.
    void StartLab(std::string_view elements, std::string_view player = Hands, const std::string& more = {},
                  const std::string& moreIndices = {},
                  const std::vector<std::pair<std::string, std::string>>& templates = {}) {
        std::string assets = R"(<Asset Id="Templates" AssetPath="templates"/>)";
        for (const auto& [name, document] : templates) {
            // A template "StickyBase" becomes the asset "StickyBaseTemplate" with the path
            // "StickyBase"; LoadAsset below uses the same two names.
            assets += Format(R"(<Asset Id="{0}Template" AssetPath="{0}"/>)", name);
        }
        std::string scenes;
        for (const ExtraScene& scene : ExtraScenes) {
            scenes += scene.Document;
        }
        // Loaded before the bundles are packed, because Serve sets its URL on a Scene that this
        // document creates. The inserted texts are not searched for placeholders again, so their
        // own braces stay single.
        Load(Format(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>{0}</Elements></Scene>{3}</Scenes>
            <Assets>{2}</Assets>{1})",
                    elements, player, assets, scenes));
        for (const ExtraScene& scene : ExtraScenes) {
            const std::string folder = Text::ToLower(scene.Id);
            WriteTempFile(folder + "/index.json", Format(R"({{"scenes":["{0}.gltf"]}})", scene.Id));
            WriteTempFile(folder + "/" + scene.Id + ".gltf",
                          Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
                "nodes":[{{"name":"SceneRoot","children":[{1}]}},{0}]}})",
                                 scene.Nodes, scene.Indices));
            Serve(scene.Id, Kelvo::BundlePacker::Pack((TempFolder() / folder).string()));
        }
        WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
        // Looks for this exact spelling: with a space after the colon the mesh would not be
        // written, and the node would refer to one that the file lacks.
        const bool hasContent = more.find(R"("mesh":0)") != std::string::npos;
        if (hasContent) {
            WriteContentMesh("lab");
        }
        // `more` and `moreIndices` continue lists and so begin with a comma. The root, MainCamera
        // and SceneCamera are nodes 0 to 2; ",3" therefore hangs the first added node under the
        // root.
        WriteTempFile("lab/Lab.gltf",
                      Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],{2}"nodes":[
                {{"name":"SceneRoot","children":[1,2{1}]}},
                {{"name":"MainCamera","translation":[0,1.6,0],"extras":{{"components":[{{"type":"Camera"}}]}}}},
                {{"name":"SceneCamera","translation":[0,2,1]}}{0}]}})",
                             more, moreIndices, hasContent ? std::string(ContentMesh) + "," : ""));
        Serve("Lab", Kelvo::BundlePacker::Pack((TempFolder() / "lab").string()));
        WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Hands","children":[1,2,3]},
            {"name":"RightHand","translation":[0.2,-0.3,0.4]},{"name":"LeftHand","translation":[-0.2,-0.3,0.4]},
            {"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
        LoadAsset("Templates", "templates");
        for (const auto& [name, document] : templates) {
            WriteTempFile(name + "/" + name + ".gltf", document);
            // A template asks for the mesh data by naming Content.bin, not by a mesh number as the
            // scene does.
            if (document.find("Content.bin") != std::string::npos) {
                WriteContentMesh(name);
            }
            LoadAsset(name + "Template", name);
            // What artists call "Mesh" is what the learner sees; a glTF document of a test carries no mesh data.
            const Ptr<GameObject> root = GetEngine().FindAsset(name);
            // A template without a child "Mesh", or whose root is not found under the template's
            // name, is left as it is.
            if (const Ptr<Kelvo::Transform> mesh = root ? root->GetTransform().Find("Mesh") : nullptr) {
                mesh->GetGameObject().AddComponent<Kelvo::MeshFilter>().SetSharedMesh(
                    &Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cube));
            }
        }
        // The controllers go onto the template, so that the player's copies have them and the cast
        // in ControllerOf succeeds. substr(6) cuts off "Hands/", since Find starts at that root.
        for (const char* hand : {"Hands/RightHand", "Hands/LeftHand"}) {
            GetEngine()
                .FindAsset("Hands")
                ->GetTransform()
                .Find(std::string(hand).substr(6))
                ->GetGameObject()
                .AddComponent<RecordingHandController>();
        }
        // Runs after the controllers are added, so a test can change them too.
        if (PrepareHands) {
            PrepareHands(*GetEngine().FindAsset("Hands"));
        }
        // Comes last, because URLs, download functions and templates must be in place before the
        // lab starts.
        Initialize();
    }

    /// A lab whose GUI loads its bundles through the engine hears that no manifest lists those that the fixture
    /// packs and hands to their assets itself.
    static void ExpectUnlistedBundles(std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            Testing::ExpectLogged(Format(R"(AssetPath="{0}" is not in Assets.manifest)", path));
        }
    }

    void Serve(const std::string& sceneId, ByteView bundle) {
        auto& scene = Find<ViewModels::Scene>(sceneId);
        scene.SetUrl(WriteTempFile(sceneId + ".kelvo3d", bundle));
        // The URL is a local file, and the bool argument is ignored.
        scene.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return DownloadQueue().Add(url, onCompleted);
                                    }};
    }

    // This accessor and the next dereference what they find, so they need a started lab whose
    // document has a player.
    ViewModels::Player& GetPlayer() const { return *GetEngine().GetPlayer(); }
    Views::PlayerView& GetPlayerView() const { return *Views::PlayerView::Of(GetEngine()); }
    RecordingHandController& ControllerOf(HandType hand) const {
        // Throws if the hand has a controller of another type, for example after PrepareHands
        // replaced it.
        return CastOrThrow<RecordingHandController>(GetPlayerView().GetHandView(hand).GetHandController());
    }
};

} // namespace Testing
