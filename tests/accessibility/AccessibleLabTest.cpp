/*
 * Builds a small lab for the accessibility tests and runs it in accessibility mode. The
 * constructor prepares a loopback server that answers for speech and progress, and registers
 * drivers and views. StartLab turns a list of placed elements into a scene file and a lab document
 * and passes the document to OpenLab, which packs the bundles, loads them and starts the engine.
 * ResumeLab closes that lab and opens a saved document over the same scene file, so it needs a
 * StartLab before it. From then on Selected and Clicked collect the ids that navigation reports,
 * for tests to compare.
 */
#include "accessibility/AccessibleLabTest.h"

#include "accessibility/KeyboardNavigationController.h"
#include "audio/voiceovers/SpokenClip.h"
#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/BundlePacker.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/Font.h"
#include "support/ContentMesh.h"
#include "support/Downloads.h"
#include "support/HandStates.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/common/SceneRoots.h"
#include "views/player/hands/SixenseHandController.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/player/LabViewTypes.h"

namespace Testing {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;

AccessibleLabTest::AccessibleLabTest() {
    IsKelvoAvailable = true;
    // The hands move as they do for a learner, so that a pick-up ends after the click that asked for it.
    AreHandsInstant = false;
    SettingsDocument = ServerSettings();
    Server.Serve("/audio.mp3", SpokenClip());
    Server.Serve("/progress", "{}");
    AnswerSpeech();
    RegisterViewlessDrivers(GetRegistry(), Playback);
    Views::RegisterSceneViewMappings(GetRegistry());
    Views::RegisterLabViewMappings(GetRegistry());
}

// Replies with one address for each text of the request, in the same order. All lead to the same
// clip, and the query tells them apart: "Red flask" gets the address of /audio.mp3 followed by
// "?Red_flask".
void AccessibleLabTest::AnswerSpeech() {
    Server.Respond("/tts", [this](const LoopbackServer::Request& request) -> LoopbackServer::Reply {
        std::vector<std::string> urls;
        const Json body = ParseJson(request.Body);
        for (const auto& text : body["text"]) {
            // Only spaces are replaced and the result is pasted into JSON as it is, so a spoken
            // text should hold no quotation mark or backslash.
            const std::string query = Kit::Text::Replace(text.get<std::string>(), " ", "_");
            urls.push_back(Format(R"({{"url": "{0}?{1}"}})", Server.UrlOf("/audio.mp3"), query));
        }
        return {.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
    });
}

// The text in moreApis is put unchanged inside the Server element, so it has to be complete
// ServerAPI elements or empty. The doubled quotes of a C++ string are not needed in the raw
// literal, but the numbered places are filled by Format.
std::string AccessibleLabTest::ServerSettings(std::string_view moreApis) const {
    return Format(R"(<Settings Language="en_US" IsAccessibilityMode="true"><Server Url="{0}" Token="t">
        <ServerAPI Id="Tts" Path="tts" CatchError="false"/><ServerAPI Id="GameProgress" Path="progress"/>{1}
        </Server></Settings>)",
                  Server.UrlOf(), moreApis);
}

void AccessibleLabTest::StartLab(const std::vector<Placed>& placed, std::string_view elements,
                                 std::string_view inLeftHand, std::string_view rest) {
    // The bundles are packed below and handed to their assets; no manifest lists them.
    for (const char* path : {"lab", "templates", "glassware", "tablets"}) {
        Testing::ExpectLogged(Format(R"(AssetPath="{0}" is not in Assets.manifest)", path));
    }
    std::string nodes;
    std::string displays;
    std::string children;
    // glTF counts z towards the viewer; the lab counts it away. Each element has a "Display" for a screen.
    const int first = 2;
    // Nodes are referred to by their index in the file. The scene root is 0, the camera 1, the
    // elements follow from 2 and their displays come after the last element: three elements take 2
    // to 4, and their displays 5 to 7.
    const int firstDisplay = first + static_cast<int>(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& each = placed[i];
        std::string own = Format("{0}", firstDisplay + static_cast<int>(i));
        float x = each.X;
        float y = 1.6f;
        float z = each.Z;
        // One pass finds both the children of this element and its parent. Placed positions are
        // those in the lab, whereas glTF wants them relative to the parent: with a parent at X 1,
        // Z 2, a child at X 1.5, Z 2 is written with 0.5 and 0. Its y becomes 0, because the
        // height of 1.6 already comes from the parent.
        for (size_t j = 0; j < placed.size(); ++j) {
            if (placed[j].Parent == each.Id) {
                own += Format(",{0}", first + static_cast<int>(j));
            }
            if (placed[j].Id == each.Parent) {
                x -= placed[j].X;
                y = 0;
                z -= placed[j].Z;
            }
        }
        // An element at X 0, Z 2 is written with the translation 0, 1.6, -2. The collider is a
        // cube of the element's size, except for the id "Wall", which gives a plate 1.6 wide and
        // high and 0.1 thick.
        nodes +=
            Format(R"(,{{"name":"{0}","translation":[{1},{6},{2}],"children":[{5}],"extras":{{"components":[
            {{"type":"QuintorElement","Type":"Element"}},{{"type":"BoxCollider","Size":[{3},{3},{4}]}}]}}}})",
                   each.Id, x, -z, each.Id == "Wall" ? 1.6f : each.Size, each.Id == "Wall" ? 0.1f : each.Size, own, y);
        displays += R"(,{"name":"Display","extras":{"components":[{"type":"BoxCollider","Size":[0.2,0.001,0.15]}]}})";
        // Only elements without a parent hang on the scene root. The others are listed by their
        // parent, and a glTF node may have no more than one. A parent's id that is not in the list
        // would leave the element out of the scene.
        if (each.Parent.empty()) {
            children += Format(",{0}", first + static_cast<int>(i));
        }
    }
    // The displays are joined on only now, so that they stand behind all elements, as the indices
    // counted on.
    nodes += displays;
    WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
    WriteTempFile("lab/Lab.gltf", Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[
        {{"name":"SceneRoot","children":[1{0}]}},
        {{"name":"MainCamera","translation":[0,1.6,0],"extras":{{"components":[{{"type":"Camera"}}]}}}}{1}]}})",
                                         children, nodes));
    // The elements, the content of the left hand and the rest are pasted in as markup. The three
    // assets and the scene "Lab" have to be there, because OpenLab looks them up by these ids.
    const std::string document =
        Format(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>{0}</Elements></Scene></Scenes>
        <Assets><Asset Id="Templates" AssetPath="templates"/><Asset Id="Glassware" AssetPath="glassware"/>
            <Asset Id="Tablets" AssetPath="tablets"/></Assets>
        <Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
            <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary">{1}</Hand></Hands></Player>{2})",
               elements, inLeftHand, rest);
    OpenLab(document);
}

// Takes a whole document, not the fragments that StartLab does. The request to resume is made
// between closing and opening, so that it is the new lab's start that meets it.
void AccessibleLabTest::ResumeLab(const std::string& saved) {
    CloseLab();
    ResumeNextStart();
    OpenLab(saved);
}

void AccessibleLabTest::CloseLab() {
    // As the program does to resume: the lab before is gone, with the scene objects that it left, and the roots of the
    // GUI, where a test made them, stand again for the next.
    const bool hadSceneRoots = Kelvo::GameObject::Find("UIRoot") != nullptr;
    // The engine stops while its scene objects still stand, and only then are these destroyed.
    // Whether there was a UIRoot had to be asked before that.
    Stop();
    Kelvo::SceneManager::DestroyAll();
    if (hadSceneRoots) {
        SceneRoots::Current().Prepare(false);
    }
    // OpenLab subscribes to a new navigation, so the lists start empty and hold only what happens
    // in the next lab.
    Selected.clear();
    Clicked.clear();
}

// The order is strict. Loading makes the scene and asset models, which get their addresses and
// download functions before anything is fetched. The assets must be ready before components are
// added to them, and those must be in place before Initialize puts the lab together. Navigation
// can be asked for only after that.
void AccessibleLabTest::OpenLab(const std::string& document) {
    Load(document);
    auto& scene = Find<ViewModels::Scene>("Lab");
    scene.SetUrl(WriteTempFile("Lab.kelvo3d", Kelvo::BundlePacker::Pack((TempFolder() / "lab").string())));
    // Downloads go through the test's own queue; the flag in the middle is not used.
    scene.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                    return DownloadQueue().Add(url, onCompleted);
                                }};
    // Beside the hands, the atlases that GUI documents draw with.
    WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
        "nodes":[{"name":"Hands","children":[1,2,7,8,9]},
        {"name":"RightHand","translation":[0.2,-0.3,0.4],"children":[3,4,5,6]},
        {"name":"LeftHand","translation":[-0.2,-0.3,0.4]},
        {"name":"Hand"},{"name":"PickupCollider","extras":{"components":[{"type":"BoxCollider"}]}},
        {"name":"JNT_PointerTip","extras":{"components":[{"type":"SphereCollider"}]}},
        {"name":"Container","translation":[0,0,0.05]},{"name":"_Atlas"},{"name":"MachineUIAtlas"},
        {"name":"OpenSansRegular"}]})");
    // As the artists make them: the element's collider, and a "Mesh" that is seen and has a collider of its own.
    WriteTempFile("glassware/Flask.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
        "nodes":[{"name":"Flask","children":[1,2],"extras":{"components":[
            {"type":"QuintorElement","Type":"Element"},{"type":"BoxCollider","Size":[0.1,0.2,0.1],"Center":[0,0.1,0]}]}},
        {"name":"Grip","translation":[0,0.1,0]},
        {"name":"Mesh","extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1],"Center":[0,0.1,0]}]}}]})");
    // Adds its file to the glassware folder, so it has to run before that folder is packed below.
    WriteBeaker("glassware");
    WriteTempFile(
        "tablets/Pad.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
        "nodes":[{"name":"Pad","children":[1,2,3],"extras":{"components":[{"type":"QuintorElement","Type":"Element"},
            {"type":"BoxCollider","Size":[0.2,0.3,0.02]}]}},{"name":"Grip"},
            {"name":"Display","extras":{"components":[{"type":"BoxCollider","Size":[0.18,0.001,0.26]}]}},
            {"name":")" + std::string(TabletMesh) +
                                R"(","extras":{"components":[{"type":"BoxCollider","Size":[0.2,0.3,0.02]}]}}]})");
    for (const auto& [id, folder] :
         {std::pair{"Templates", "templates"}, std::pair{"Glassware", "glassware"}, std::pair{"Tablets", "tablets"}}) {
        auto& asset = Find<ViewModels::Asset>(id);
        asset.SetUrl(WriteTempFile(std::string(folder) + ".kelvo3d",
                                   Kelvo::BundlePacker::Pack((TempFolder() / folder).string())));
        asset.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return DownloadQueue().Add(url, onCompleted);
                                    }};
        // The assets are loaded one after the other, and each is waited for. One that does not get
        // ready stops the test here with the name of its folder, and not later with a missing
        // object.
        asset.Download(false);
        if (!RunUntil([&] { return asset.IsReady(); })) {
            throw InvalidOperationException("The asset {0} did not load", folder);
        }
    }
    // These nodes come out of the bundle as bare objects, and the glTF text above gives them no
    // components. The atlas and font parts are therefore added in code.
    for (const char* atlas : {"_Atlas", "MachineUIAtlas"}) {
        GetEngine().FindAsset(atlas)->AddComponent<Kelvo::UIAtlas>();
    }
    GetEngine().FindAsset("OpenSansRegular")->AddComponent<Kelvo::UIFont>().DynamicFont = &Kelvo::Font::GetDefault();
    // The packed "Mesh" node has a collider but no geometry, so it is given the cube.
    Kelvo::GameObject& flaskMesh = GetEngine().FindAsset("Flask")->GetTransform().Find("Mesh")->GetGameObject();
    flaskMesh.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cube));
    for (const char* name : {"RightHand", "LeftHand"}) {
        // The hands get their grip states and their controller here, on the loaded template and
        // before the engine starts. The leading colons name the controller in the global
        // namespace.
        Kelvo::GameObject& hand = GetEngine().FindAsset("Hands")->GetTransform().Find(name)->GetGameObject();
        hand.AddComponent<Kelvo::Animator>().SetController(Testing::HandGripStates());
        hand.AddComponent<::SixenseHandController>();
    }
    Initialize();
    // Fails with a clear message when the document or the settings did not lead to accessibility
    // mode, since everything below uses the navigation.
    const auto navigation = KeyboardNavigationController::GetInstance();
    if (!navigation) {
        throw InvalidOperationException("Accessibility mode made no keyboard navigation");
    }
    // The learner stands at the origin and looks along z.
    Kelvo::Transform& eye = GetEngine().GetPlayerCamera()->GetTransform();
    // The eye is as high as the elements that StartLab puts on the scene root, so one at X 0 with
    // a positive Z lies straight ahead. A frame then passes with this pose before the list of
    // navigable elements is renewed.
    eye.SetPositionAndRotation({0, 1.6f, 0}, Kelvo::Quaternion::Identity);
    Step();
    navigation->UpdateNavigatables();
    // Subscribing comes last, so what may be selected while the lab starts is not recorded.
    navigation->SubscribeToSelected(
        {Owner(), [this](ViewModels::Viewable& viewable) { Selected.push_back(viewable.GetId()); }});
    navigation->SubscribeToClicked(
        {Owner(), [this](ViewModels::Viewable& viewable) { Clicked.push_back(viewable.GetId()); }});
}

// The key is held for exactly one frame. The time afterwards lets the release be noticed and gives
// slower effects, such as a hand that moves, the chance to end before the test looks.
void AccessibleLabTest::Press(Kelvo::KeyCode key, double seconds) {
    Kelvo::InputFeed::SetKey(key, true);
    Step();
    Kelvo::InputFeed::SetKey(key, false);
    RunFor(seconds);
}

// Two different points are needed: the second, 6 to the right of the first and 2 further on the
// other axis, makes a movement and not just a position. Each is held for three frames.
void AccessibleLabTest::TakeOverWithThePointer() {
    GetEngine().GetPlayerCamera()->GetGameObject().AddComponent<Kelvo::UICamera>().EventType =
        Kelvo::CameraEventType::World;
    for (const Kelvo::Vector2 point : {Kelvo::Vector2{4, 4}, Kelvo::Vector2{10, 6}}) {
        Kelvo::InputFeed::MoveMouse(point);
        Step(3);
    }
}

// An element that no longer exists appears as "(gone)" and keeps its place, so a test sees a stale
// entry instead of a shorter list. Call it only while navigation exists, as the instance is used
// without a check.
std::vector<std::string> AccessibleLabTest::ListedIds() const {
    std::vector<std::string> ids;
    for (const Ptr<ViewModels::Element> element :
         KeyboardNavigationController::GetInstance()->GetNavigatableElements()) {
        ids.push_back(element ? element->GetId() : "(gone)");
    }
    return ids;
}

// Gives one entry for each text and not for each request: a request with two texts adds two, both
// with its voice, in the form "Flask / voice". The requests must carry a list of texts and a
// voice, as the speech service is asked for.
std::vector<std::string> AccessibleLabTest::AskedTexts() const {
    std::vector<std::string> texts;
    for (const auto& request : Server.RequestsTo("/tts")) {
        const Json body = ParseJson(request.Body);
        for (const auto& text : body["text"]) {
            texts.push_back(text.get<std::string>() + " / " + body["voice"].get<std::string>());
        }
    }
    return texts;
}

// The object is looked up by name on each call, so the answer is null once the reader has been
// taken down, and no pointer from an earlier lab is kept.
Ptr<Kelvo::AudioSource> AccessibleLabTest::ReaderSource() const {
    const Ptr<Kelvo::GameObject> object = Kelvo::GameObject::Find("ScreenReaderAudioSource");
    return object ? object->GetComponent<Kelvo::AudioSource>() : nullptr;
}

} // namespace Testing
