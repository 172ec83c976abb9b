#include "core/IoCContainer.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IPauseManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/BundlePacker.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Loop.h"
#include "support/ChemistryDocument.h"
#include "support/ContentMesh.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/HandStates.h"
#include "support/RunningLab.h"
#include "support/SceneTest.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/player/hands/SixenseHandController.h"
#include "views/player/input/Crosshair.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/player/input/HandClickArgs.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/LabViewTypes.h"
#include "views/scene/player/PlayerView.h"

namespace Testing {
namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Model::HandType;
using ::testing::ElementsAre;

/// Hears the messages of the pointer that reach its object.
class ClickedMessages : public Kelvo::Component {
    OBJECT(ClickedMessages, Kelvo::Component)

public:
    void OnClick(HandType hand) { Heard.push_back(Format("OnClick {0}", hand)); }
    void OnDoubleClick() { Heard.emplace_back("OnDoubleClick"); }
    void OnHover(bool isOver) { Heard.push_back(Format("OnHover {0}", isOver)); }
    void OnHoverHand(Ptr<Components::HandClickArgs> args) {
        Heard.push_back(Format("OnHover_Hand {0} {1}", args->Hand, args->IsOver));
    }

    void OnPress(bool isPressed) { Heard.push_back(Format("OnPress {0}", isPressed)); }
    void OnPressHand(Ptr<Components::HandClickArgs> args) {
        Heard.push_back(Format("OnPress_Hand {0} {1}", args->Hand, args->IsOver));
    }

    /// Only the clicks of what was heard.
    std::vector<std::string> Clicks() const { return Only("OnClick", "OnDoubleClick"); }
    std::vector<std::string> Presses() const { return Only("OnPress", "OnPress"); }

    std::vector<std::string> Only(std::string_view prefix, std::string_view other) const {
        std::vector<std::string> kept;
        std::ranges::copy_if(Heard, std::back_inserter(kept), [&](const std::string& message) {
            return message.starts_with(prefix) || message.starts_with(other);
        });
        return kept;
    }

    std::vector<std::string> Heard;
};

void ClickedMessages::Describe(TypeBuilder<ClickedMessages>& type) {
    type.Method("OnClick", &ClickedMessages::OnClick)
        .Method("OnDoubleClick", &ClickedMessages::OnDoubleClick)
        .Method("OnHover", &ClickedMessages::OnHover)
        .Method("OnHover_Hand", &ClickedMessages::OnHoverHand)
        .Method("OnPress", &ClickedMessages::OnPress)
        .Method("OnPress_Hand", &ClickedMessages::OnPressHand);
}

/// A walking learner in a lab whose scene comes from a bundle, with hands rigged as the artists rig them, and a
/// flask on a bench straight ahead.
class LabClickTest : public EngineFixture {
protected:
    LabClickTest() {
        AreHandsInstant = false;
        SettingsAttributes = R"(NavigationMode="Walking")";
        RegisterType<ClickedMessages>();
        // Scene views over the drivers that stand in for the rest of the presentation.
        RegisterViewlessDrivers(GetRegistry(), Playback);
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
    }

    /// `inRightHand` is what the right hand holds, `rest` more of the document.
    void StartLab(std::string_view elements, std::string_view inRightHand = {}, std::string_view rest = {}) {
        std::string otherRooms;
        for (const std::string& room : OtherRooms) {
            otherRooms += Format(R"(<Scene Id="{0}" AssetPath="{0}"><Elements>
                <Placeholder Id="{0}Shelf" GameObjectId="Shelf"/></Elements></Scene>)",
                                 room);
        }
        StartLabFrom(Format(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>{0}</Elements></Scene>{3}</Scenes>
            <Assets><Asset Id="Templates" AssetPath="templates"/><Asset Id="Glassware" AssetPath="glassware"/>
                <Asset Id="Beakers" AssetPath="beakers"/></Assets>
            <Player {4}><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary">{1}</Hand>
                <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>{2})",
                            elements, inRightHand, rest, otherRooms, PlayerAttributes));
    }

    /// Starts the lab of a whole document, as `StartLab` makes it or a save holds it.
    void StartLabFrom(std::string_view document) {
        Load(document);
        for (const std::string& room : OtherRooms) {
            WriteTempFile(room + "/index.json", Format(R"({{"scenes":["{0}.gltf"]}})", room));
            WriteTempFile(room + "/" + room + ".gltf",
                          R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[
                {"name":"SceneRoot","children":[1,2,3]},
                {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
                {"name":"SceneCamera","translation":[0,2,1]},
                {"name":"Shelf","extras":{"components":[{"type":"QuintorElement","Type":"Placeholder"},
                    {"type":"BoxCollider","Size":[0.3,0.02,0.3]}]}}]})");
            auto& scene = Find<ViewModels::Scene>(room);
            scene.SetUrl(WriteTempFile(room + ".kelvo3d", Kelvo::BundlePacker::Pack((TempFolder() / room).string())));
            scene.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                            return DownloadQueue().Add(url, onCompleted);
                                        }};
        }
        WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
        // The glass of each flask and beaker is the one mesh that a test's document can carry.
        for (const char* folder : {"lab", "glassware"}) {
            WriteContentMesh(folder);
        }
        WriteTempFile("lab/Lab.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)" +
                                          std::string(ContentMesh) + R"(,"nodes":[
            {"name":"SceneRoot","children":[1,2,3,4,6]},
            {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
            {"name":"SceneCamera","translation":[0,2,1]},
            {"name":"Bench","extras":{"components":[{"type":"QuintorElement","Type":"Placeholder"},
                {"type":"BoxCollider","Size":[0.3,0.02,0.3]}]}},
            {"name":"Flask","children":[5,8],"extras":{"components":[{"type":"QuintorElement","Type":"Element"},
                {"type":"BoxCollider","Size":[0.1,0.2,0.1],"Center":[0,0.1,0]}]}},
            {"name":"Grip","translation":[0,0.1,0]},
            {"name":"Microscope","translation":[0.5,1,-1.5],"children":[7],"extras":{"components":[
                {"type":"QuintorElement","Type":"Element"},{"type":"BoxCollider","Size":[0.3,0.4,0.3]}]}},
            {"name":"HandPlacement","translation":[0.1,0.1,0.2]},{"name":"Mesh","mesh":0,"scale":[0.1,0.2,0.1]}]})");
        auto& scene = Find<ViewModels::Scene>("Lab");
        scene.SetUrl(WriteTempFile("Lab.kelvo3d", Kelvo::BundlePacker::Pack((TempFolder() / "lab").string())));
        scene.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return DownloadQueue().Add(url, onCompleted);
                                    }};
        WriteTempFile("glassware/Flask.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)" +
                                                  std::string(ContentMesh) + R"(,
            "nodes":[{"name":"Flask","children":[1,2],"extras":{"components":[
                {"type":"QuintorElement","Type":"Element"},{"type":"BoxCollider","Size":[0.1,0.2,0.1],"Center":[0,0.1,0]}]}},
            {"name":"Grip","translation":[0,0.1,0]},
            {"name":"Mesh","mesh":0,"scale":[0.1,0.2,0.1],
                "extras":{"components":[{"type":"BoxCollider","Size":[1,1,1],"Center":[0,0.5,0]}]}}]})");
        WriteBeaker("beakers");
        WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
            "nodes":[{"name":"Hands","children":[1,2,7]},
            {"name":"RightHand","translation":[0.2,-0.3,0.4],"children":[3,4,5,6]},
            {"name":"LeftHand","translation":[-0.2,-0.3,0.4]},
            {"name":"Hand"},{"name":"PickupCollider","extras":{"components":[{"type":"BoxCollider"}]}},
            {"name":"JNT_PointerTip","extras":{"components":[{"type":"SphereCollider"}]}},
            {"name":"Container","translation":[0,0,0.05]},
            {"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
        for (const auto& [id, folder] : {std::pair{"Templates", "templates"}, std::pair{"Glassware", "glassware"},
                                         std::pair{"Beakers", "beakers"}}) {
            auto& asset = Find<ViewModels::Asset>(id);
            asset.SetUrl(WriteTempFile(std::string(folder) + ".kelvo3d",
                                       Kelvo::BundlePacker::Pack((TempFolder() / folder).string())));
            asset.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                            return DownloadQueue().Add(url, onCompleted);
                                        }};
            asset.Download(false);
            ASSERT_TRUE(RunUntil([&] { return asset.IsReady(); }));
        }
        for (const char* name : {"RightHand", "LeftHand"}) {
            GameObject& hand = GetEngine().FindAsset("Hands")->GetTransform().Find(name)->GetGameObject();
            hand.AddComponent<Kelvo::Animator>().SetController(Testing::HandGripStates());
            hand.AddComponent<SixenseHandController>();
        }
        Initialize();
    }

    /// More attributes of the player, as `IsFreeLook="true"`.
    std::string PlayerAttributes;

    /// The ids of more rooms, each with cameras and an empty shelf, beside the lab.
    std::vector<std::string> OtherRooms;

    /// The right hand holds a jug of water over a cup on a bench beyond the learner's reach, so that a click on it
    /// is only a click; pouring mode has begun, and the hand is on its way.
    Interfaces::IPouringManager& StartPouringTheJugIntoTheCup(std::string_view rest = {}) {
        StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Cup"
                     GameObjectId="Beaker" MaxAmount="1000"/></Placeholder>)",
                 Format(R"(<CurrentElement xsi:type="ContainerModel" Id="Jug" GameObjectId="Beaker"
                     IsPouringMode="true" MaxAmount="200"><Mixtures>{0}</Mixtures></CurrentElement>)",
                        Chemistry::Mixture({Chemistry::Water(0.1)})),
                 Chemistry::SubstanceTypes() + std::string(rest));
        PlaceAhead(*CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Bench").GetView()).GetGameObject(),
                   3.5f);
        Step(3);
        Interfaces::IPouringManager& pouring = *GetEngine().GetPouringManager();
        pouring.EnterPouringMode(Find<ViewModels::Container>("Jug"), Find<ViewModels::Container>("Cup"));
        return pouring;
    }

    /// Presses the button with the pointer at the height the drags keep.
    void PressAt(float x) {
        Kelvo::InputFeed::MoveMouse({x, 300});
        Step();
        Kelvo::InputFeed::SetMouseButton(0, true);
        Step();
    }

    /// With the button held, moves the pointer to the left by 50 pixels a frame from `fromX`, at the height of 300.
    void DragLeftInSteps(float fromX, int steps) {
        for (int step = 1; step <= steps; ++step) {
            Kelvo::InputFeed::MoveMouse({fromX - 50.0f * static_cast<float>(step), 300});
            Step();
        }
    }

    Views::PlayerView& GetPlayerView() const { return *Views::PlayerView::Of(GetEngine()); }
    Ptr<Components::ExtendedUICamera> Events() const {
        return Cast<Components::ExtendedUICamera>(Kelvo::UICamera::GetEventHandler());
    }

    GameObject& ObjectOf(const std::string& id) const {
        return *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>(id).GetView()).GetGameObject();
    }

    /// Puts the bench and then the flask on it on the line of sight, within reach.
    void PutTheFlaskAhead() {
        PlaceAhead(ObjectOf("Bench"), 2);
        Step(3);
        PlaceAhead(ObjectOf("Flask"), 2);
        Step(3);
    }

    /// Puts the object `distance` from the player's object, its colliders' middle on the line of sight, or its place
    /// where it is not `isCentred`, as a bench that what stands on it is to be seen over. A thing nearer
    /// the feet than the eye stands above them cannot lie on a level line of sight: it goes `distance` from the eye.
    void PlaceAhead(GameObject& object, float distance, bool isCentred = true) const {
        const Kelvo::Camera& camera = *GetPlayerView().GetCamera();
        const Vector3 eye = camera.GetTransform().GetPosition();
        const Vector3 player = GetPlayerView().GetGameObject()->GetTransform().GetPosition();
        const Vector3 forward = camera.GetTransform().GetForward();
        // How far the middle of its colliders lies from its place.
        const std::optional<Kelvo::Bounds> bounds = Testing::CollidersBoundsOf(object);
        const Vector3 middle =
            bounds && isCentred ? bounds->Center - object.GetTransform().GetPosition() : Vector3::Zero;
        // Solve |eye + forward * s - middle - player| = distance for the step s along the line of sight.
        const Vector3 offset = eye - middle - player;
        const float b = Vector3::Dot(offset, forward);
        const float square = b * b - offset.SqrMagnitude() + distance * distance;
        const float s = square >= 0 ? -b + std::sqrt(square) : distance;
        object.GetTransform().SetPosition(eye + forward * s - middle);
    }

    void Click() {
        Kelvo::InputFeed::SetMouseButton(0, true);
        Step();
        Kelvo::InputFeed::SetMouseButton(0, false);
        Step();
    }
};

TEST_F(LabClickTest, AClickReachesOnlyAsFarAsTheLearner) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)");
    GameObject& flask = *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Flask").GetView()).GetGameObject();
    ClickedMessages& messages = flask.AddComponent<ClickedMessages>();
    std::vector<Ptr<GameObject>> announced;
    ASSERT_TRUE(Events());
    Events()->OnClick += {Owner(), [&](Ptr<GameObject> clicked) { announced.push_back(clicked); }};
    EXPECT_EQ(Events()->GetClickDistance(), 3);

    PlaceAhead(flask, 2.9f);
    Step(3);
    Click();
    EXPECT_THAT(messages.Clicks(), ElementsAre("OnClick Primary"));
    RunFor(0.3);
    Click();
    EXPECT_THAT(messages.Clicks(), ElementsAre("OnClick Primary", "OnClick Primary", "OnDoubleClick"));
    RunFor(0.4);
    Click();
    EXPECT_EQ(messages.Clicks().size(), 4U) << "0.4 s later it is a single click";

    messages.Heard.clear();
    announced.clear();
    PlaceAhead(flask, 3.01f);
    Step(3);
    Click();
    EXPECT_THAT(announced, ElementsAre(&flask));
    EXPECT_TRUE(messages.Clicks().empty());
}

TEST_F(LabClickTest, WalkingIntoReachHoversForTheHandAndWalkingAwayLetsGo) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)");
    GameObject& flask = *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Flask").GetView()).GetGameObject();
    PlaceAhead(flask, 3.5f);
    Step(3);
    ClickedMessages& messages = flask.AddComponent<ClickedMessages>();
    Step(3);
    EXPECT_TRUE(messages.Heard.empty());

    // The pointer stays where it is; the learner steps forward, and back.
    Kelvo::Transform& player = GetPlayerView().GetGameObject()->GetTransform();
    const Vector3 forward = GetPlayerView().GetCamera()->GetTransform().GetForward().WithY(0).Normalized();
    player.SetPosition(player.GetPosition() + forward * 1);
    Step(3);
    EXPECT_THAT(messages.Heard, ElementsAre("OnHover True", "OnHover_Hand Primary True"));
    messages.Heard.clear();
    player.SetPosition(player.GetPosition() - forward * 1);
    Step(3);
    EXPECT_THAT(messages.Heard, ElementsAre("OnHover False", "OnHover True"));
}

TEST_F(LabClickTest, TheFirstTwoFingersPressForTheHandsAndAThirdOnlyPresses) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)");
    GameObject& flask = *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Flask").GetView()).GetGameObject();
    PlaceAhead(flask, 2);
    Step(3);
    ClickedMessages& messages = flask.AddComponent<ClickedMessages>();
    const Kelvo::Vector3 middle =
        GetPlayerView().GetCamera()->WorldToScreenPoint(flask.GetTransform().GetPosition() + Vector3{0, 0.1f, 0});
    for (int finger = 0; finger < 3; ++finger) {
        Kelvo::InputFeed::SetTouch(finger, middle.XY() + Kelvo::Vector2{float(finger), 0}, Kelvo::TouchPhase::Began);
        Step();
    }
    EXPECT_THAT(messages.Presses(), ElementsAre("OnPress True", "OnPress_Hand Primary True", "OnPress True",
                                                "OnPress_Hand Secondary True", "OnPress True"));
    for (int finger = 0; finger < 3; ++finger) {
        Kelvo::InputFeed::SetTouch(finger, middle.XY(), Kelvo::TouchPhase::Ended);
    }
    Step(2);
}

TEST_F(LabClickTest, AClickOnAFlaskOnTheBenchPutsItIntoTheHand) {
    StartLab(
        R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"/></Placeholder>)");
    const auto objectOf = [this](const std::string& id) -> GameObject& {
        return *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>(id).GetView()).GetGameObject();
    };
    GameObject& bench = objectOf("Bench");
    GameObject& flask = objectOf("Flask");
    PlaceAhead(bench, 2, false);
    Step(3);
    ASSERT_EQ(flask.GetTransform().GetParent()->GetGameObject().GetName(), "Container") << "on the bench's anchor";
    PlaceAhead(flask, 2);
    Step(3);

    ViewModels::Player& player = GetPlayerView().GetPlayerViewModel();
    int animatingChanges = 0;
    player.IsHandAnimatingChanged += {Owner(), [&] { ++animatingChanges; }};
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    Click();
    double elapsed = 2 * FixedStep;
    std::optional<double> gripped;
    std::optional<double> held;
    std::optional<double> idle;
    for (; elapsed < 1.5; elapsed += FixedStep) {
        if (!gripped && hand.GetAnimator()->GetNextStateInfo(0).Name == "Fist_PickUp") {
            gripped = elapsed;
        }
        if (!held && Find<ViewModels::Placeholder>("RightHand").GetCurrentElement()) {
            held = elapsed;
        }
        if (held && !idle && !player.IsHandsAnimating()) {
            idle = elapsed;
        }
        Step();
    }
    ASSERT_TRUE(gripped && held && idle);
    // Each wait ends on a frame, so the hand takes hold a frame or two after half a second.
    EXPECT_NEAR(*gripped, 0.35, 0.06);
    EXPECT_NEAR(*held, 0.5, 0.1);
    EXPECT_NEAR(*idle, 1.0, 0.15) << "back at rest, a few frames of waiting later";
    EXPECT_FALSE(player.IsHandsAnimating());
    EXPECT_EQ(animatingChanges, 2);
    EXPECT_FALSE(Find<ViewModels::Placeholder>("Bench").GetCurrentElement());
    EXPECT_EQ(flask.GetTransform().GetParent(), &hand.GetHoldingContainer()->GetTransform());
    EXPECT_THAT(flask.GetTransform().Find("Grip")->GetPosition(),
                IsNear(hand.GetHoldingContainer()->GetTransform().GetPosition()));
}

/// A script fills the bench while the hand brings the flask to it: the hand comes back with what the script put there.
TEST_F(LabClickTest, WhatAScriptPutsOnTheBenchAsTheHandBringsTheFlaskComesBackInTheHand) {
    // The microscope was not made to be held.
    ExpectLogged("The target object 'Microscope' has no 'Grip' defined.");
    StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"/>
        </Placeholder><Element Id="Microscope" GameObjectId="Microscope"/>)");
    PutTheFlaskAhead();
    ViewModels::Player& player = GetPlayerView().GetPlayerViewModel();
    Click();
    ASSERT_TRUE(RunUntil([&] { return Find<ViewModels::Placeholder>("RightHand").HasElement(); }));
    ASSERT_TRUE(RunUntil([&] { return !player.IsHandsAnimating(); }));
    auto& bench = Find<ViewModels::Placeholder>("Bench");
    ASSERT_TRUE(bench.IsHologramVisible());

    Click();
    ASSERT_TRUE(player.IsHandsAnimating());
    bench.SetCurrentElement(Find<ViewModels::Element>("Microscope"));
    ASSERT_TRUE(RunUntil([&] { return !player.IsHandsAnimating(); }));
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    EXPECT_EQ(bench.GetCurrentElement()->GetId(), "Flask");
    EXPECT_EQ(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement()->GetId(), "Microscope");
    EXPECT_EQ(hand.GetHoldingObject(), &ObjectOf("Microscope"));
    EXPECT_EQ(ObjectOf("Microscope").GetTransform().GetParent(), &hand.GetHoldingContainer()->GetTransform());
    EXPECT_EQ(ObjectOf("Flask").GetTransform().GetParent()->GetGameObject().GetName(), "Container");
    EXPECT_EQ(&ObjectOf("Flask").GetTransform().GetParent()->GetParent()->GetGameObject(), &ObjectOf("Bench"));
}

/// A click on what the left hand holds, with the right hand free, passes it to the right hand, which reaches for it.
TEST_F(LabClickTest, AClickOnTheFlaskInTheLeftHandPassesItToTheRightHand) {
    StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"/>
        </Placeholder>)");
    auto& flask = Find<ViewModels::Element>("Flask");
    Find<ViewModels::Placeholder>("LeftHand").SetCurrentElement(flask);
    Step(3);
    auto& right =
        CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    auto& left =
        CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Secondary).GetHandController());
    ASSERT_EQ(left.GetHoldingObject(), &ObjectOf("Flask"));

    flask.OnGameObjectClick(HandType::Primary, true);
    ViewModels::Player& player = GetPlayerView().GetPlayerViewModel();
    EXPECT_TRUE(player.IsHandsAnimating());
    ASSERT_TRUE(RunUntil([&] { return !player.IsHandsAnimating(); }));
    EXPECT_EQ(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement(), &flask);
    EXPECT_FALSE(Find<ViewModels::Placeholder>("LeftHand").GetCurrentElement());
    EXPECT_EQ(right.GetHoldingObject(), &ObjectOf("Flask"));
    EXPECT_FALSE(left.GetHoldingObject());
    EXPECT_EQ(ObjectOf("Flask").GetTransform().GetParent(), &right.GetHoldingContainer()->GetTransform());
}

/// Content may take the learner to another room while a hand is on its way: as it sets out for what was clicked, or
/// on its way back with it. The change of room stops every motion; the hand comes to rest all the same and is free
/// in the next room, holding what it had taken hold of before the room changed.
struct RoomChange {
    const char* Bench;
    bool IsFlaskTaken;
};

class RoomChangeWhileTheHandMovesTest : public LabClickTest, public ::testing::WithParamInterface<RoomChange> {};

INSTANTIATE_TEST_SUITE_P(
    Moments, RoomChangeWhileTheHandMovesTest,
    ::testing::Values(
        // The flask's own click changes the room as the hand sets out: the flask stays behind.
        RoomChange{R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask">
            <Triggers><EventTrigger Event="Click"><Actions><Wait Duration="0.2"/><ShowScene SceneId="Hall"/>
            </Actions></EventTrigger></Triggers></CurrentElement></Placeholder>)",
                   false},
        // The bench changes it a moment after the hand took hold, as it comes back with the flask.
        RoomChange{R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"/>
            <Triggers><EventTrigger Event="ItemPickup"><Actions><Wait Duration="0.2"/><ShowScene SceneId="Hall"/>
            </Actions></EventTrigger></Triggers></Placeholder>)",
                   true}));

TEST_P(RoomChangeWhileTheHandMovesTest, LeavesTheHandAtRestAndFreeInTheNextRoom) {
    OtherRooms = {"Hall"};
    StartLab(GetParam().Bench);
    PutTheFlaskAhead();
    Click();
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 10));
    ASSERT_TRUE(GetPlayerView().IsPlayerShown());
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    ViewModels::Player& player = GetPlayerView().GetPlayerViewModel();
    EXPECT_TRUE(RunUntil([&] { return !player.IsHandsAnimating(); }, 3)) << "the hand is still on its way";
    EXPECT_FALSE(hand.IsAnimatingMovement());
    EXPECT_THAT(hand.GetTransform().GetLocalPosition(), IsNear(hand.GetInitialPosition(), 0.01f)) << "at rest";
    auto& flask = Find<ViewModels::Element>("Flask");
    if (!GetParam().IsFlaskTaken) {
        EXPECT_EQ(Find<ViewModels::Placeholder>("Bench").GetCurrentElement(), &flask);
        EXPECT_FALSE(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement());
        return;
    }
    ASSERT_EQ(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement(), &flask);
    PlaceAhead(ObjectOf("HallShelf"), 2);
    Step(3);
    Click();
    RunFor(1.5);
    EXPECT_EQ(Find<ViewModels::Placeholder>("HallShelf").GetCurrentElement(), &flask)
        << "the click on the shelf puts the flask there";
    EXPECT_FALSE(player.IsHandsAnimating());
}

TEST_F(LabClickTest, InPouringModeADragTipsTheHeldContainerAndAClickEndsIt) {
    Interfaces::IPouringManager& pouring = StartPouringTheJugIntoTheCup();
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());

    // Two hundred pixels to the left tip it half way, which rolls the right hand by 80 degrees.
    PressAt(700);
    DragLeftInSteps(700, 4);
    EXPECT_FLOAT_EQ(pouring.GetTilt(), 0.5f);
    RunFor(0.5);
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(0, hand.GetTransform().GetLocalEulerAngles().z), 80, 1);

    // Let go, and it rights itself: from full tilt in 0.7 s.
    DragLeftInSteps(500, 4);
    ASSERT_FLOAT_EQ(pouring.GetTilt(), 1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step();
    RunFor(0.6);
    EXPECT_GT(pouring.GetTilt(), 0);
    RunFor(0.14);
    EXPECT_EQ(pouring.GetTilt(), 0);

    // A drag the other way leaves it upright at once.
    Kelvo::InputFeed::SetMouseButton(0, true);
    Step();
    Kelvo::InputFeed::MoveMouse({500, 300});
    Step();
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(pouring.GetTilt(), 0);

    Click();
    Step();
    EXPECT_FALSE(pouring.IsPouringModeActive()) << "a plain click ends pouring mode";
    ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 2));
    EXPECT_FALSE(hand.IsAnimatingMovement());
}

/// A lab that the learner has frozen or paused in the middle of a pour takes neither the click that would end the pour
/// nor the drag that would tip the container: once it plays again, the pour goes on as it was, and the hand comes to
/// rest when the learner then ends it.
TEST_F(LabClickTest, APourTakesNoPointerWhileTheLabIsNotPlaying) {
    using Helpers::PauseState;
    for (const PauseState state : {PauseState::Freeze, PauseState::Pause}) {
        for (const bool isDrag : {false, true}) {
            const std::string variant =
                std::string(state == PauseState::Freeze ? "frozen" : "paused") + (isDrag ? ", a drag" : ", a click");
            Interfaces::IPouringManager& pouring = StartPouringTheJugIntoTheCup();
            ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2)) << variant;
            Step();
            GetEngine().SetIsPlayerStart(true);
            GetEngine().GetPauseManager()->SetState(state);
            PressAt(700);
            if (isDrag) {
                DragLeftInSteps(700, 4);
            }
            Kelvo::InputFeed::SetMouseButton(0, false);
            Step(3);
            EXPECT_TRUE(pouring.IsPouringModeActive()) << variant;
            EXPECT_EQ(pouring.GetTilt(), 0) << variant;

            GetEngine().GetPauseManager()->SetState(PauseState::Play);
            Step(3);
            EXPECT_TRUE(pouring.IsPouringModeActive()) << variant << ", once it plays again";
            EXPECT_EQ(pouring.GetTilt(), 0) << variant << ", once it plays again";
            Click();
            Step();
            EXPECT_FALSE(pouring.IsPouringModeActive()) << variant << ": a click that the lab takes ends the pour";
            EXPECT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 2)) << variant;
            Stop();
        }
    }
}

/// An eager learner presses the button while the hand still brings the jug over the cup. The drag tips the jug from
/// where the pointer was when the hand arrived, as far as the pointer then travels.
TEST_F(LabClickTest, ADragPressedBeforeTheHandArrivesTipsByThePointersTravelFromThen) {
    Interfaces::IPouringManager& pouring = StartPouringTheJugIntoTheCup();
    PressAt(700);
    ASSERT_FALSE(pouring.IsReadyToPour()) << "pressed while the hand is on its way";
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
    Step();
    EXPECT_EQ(pouring.GetTilt(), 0) << "holding still tips nothing";

    DragLeftInSteps(700, 4);
    EXPECT_FLOAT_EQ(pouring.GetTilt(), 0.5f) << "two hundred pixels to the left tip it half way";
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step();
    RunFor(1);
    EXPECT_TRUE(pouring.IsPouringModeActive()) << "the end of a drag is no click";
    EXPECT_EQ(pouring.GetTilt(), 0);
}

/// The turn towards the cup's opening as pouring begins is kept as the learner's look, as a jump's is, so that a game
/// saved while pouring resumes facing the cup.
TEST_F(LabClickTest, ThePouringTurnIsKeptAsTheLearnersLook) {
    SettingsAttributes = R"(NavigationMode="Classic")";
    StartPouringTheJugIntoTheCup();
    const Kelvo::Transform& eye = GetPlayerView().GetCamera()->GetTransform();
    const Vector3 before = eye.GetEulerAngles();
    RunFor(0.6);
    const Vector3 turned = eye.GetEulerAngles();
    ASSERT_GT(std::abs(Kelvo::Mathf::DeltaAngle(before.x, turned.x)), 5) << "the view turns towards the cup";
    const Model::Vector2 kept = GetPlayerView().GetPlayerViewModel().GetCurrentLookAngle();
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(kept.X, turned.x), 0, 0.5f) << "kept " << kept.X << " for " << turned.x;
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(kept.Y, turned.y), 0, 0.5f) << "kept " << kept.Y << " for " << turned.y;
}

/// Content may change the room while the learner pours, here as the tipped jug sinks back after a drag. The pour
/// ends with the room it was in: the next room comes on screen, nothing more flows, and the hand comes to rest.
TEST_F(LabClickTest, ARoomChangeWhilePouringEndsThePourAndTheNextRoomShows) {
    OtherRooms = {"Hall"};
    Interfaces::IPouringManager& pouring = StartPouringTheJugIntoTheCup();
    auto& cup = Find<ViewModels::Container>("Cup");
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
    PressAt(700);
    DragLeftInSteps(700, 8);
    ASSERT_FLOAT_EQ(pouring.GetTilt(), 1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step(3);
    ASSERT_GT(pouring.GetTilt(), 0.5f) << "sinking back over 0.7 s";

    GetEngine().GetScenes()->ShowScene("Hall", {});
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 10));
    EXPECT_TRUE(GetPlayerView().IsPlayerShown());
    EXPECT_FALSE(pouring.IsPouringModeActive());
    const double poured = cup.GetMixtures()->GetTotalVolume();
    RunFor(1);
    EXPECT_EQ(cup.GetMixtures()->GetTotalVolume(), poured) << "still flowing";
    EXPECT_FALSE(GetPlayerView().GetPlayerViewModel().IsHandsAnimating());
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    EXPECT_THAT(hand.GetTransform().GetLocalPosition(), IsNear(hand.GetInitialPosition(), 0.01f)) << "at rest";
}

/// Whether the jug is thrown away once the hand is ready to pour, or while the hand still brings it over the cup.
class JugThrownAwayTest : public LabClickTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Moments, JugThrownAwayTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WhileItPours" : "OnTheWay"; });

/// Content may throw the jug away while the learner pours from it. The pour ends with it: the hand that poured comes
/// back to rest, and the lab takes clicks again.
TEST_P(JugThrownAwayTest, EndsThePourAndTheHandComesBack) {
    Interfaces::IPouringManager& pouring = StartPouringTheJugIntoTheCup(
        R"(<MessageHandlers><MessageHandler Message="Spill"><Actions><DiscardItemInHand Id="ThrowAway"/></Actions>
            </MessageHandler></MessageHandlers>)");
    auto& hand = CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    if (GetParam()) {
        ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
        PressAt(700);
        DragLeftInSteps(700, 4);
        ASSERT_FLOAT_EQ(pouring.GetTilt(), 0.5f);
    } else {
        Step(5);
        ASSERT_FALSE(pouring.IsReadyToPour()) << "the hand is on its way";
    }

    Find<ViewModels::Action>("ThrowAway").Invoke();
    ASSERT_FALSE(FindOrNull("Jug"));
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step();
    EXPECT_FALSE(pouring.IsPouringModeActive());
    EXPECT_FALSE(pouring.IsReadyToPour());
    RunFor(2);
    EXPECT_FALSE(GetEngine().GetPlayer()->IsHandsAnimating()) << "the hand stays busy";
    EXPECT_FALSE(hand.IsAnimatingMovement());
    EXPECT_THAT(hand.GetTransform().GetLocalPosition(), IsNear(hand.GetInitialPosition(), 0.01f)) << "at rest";
}

/// A jug taken up shows the crosshair's pouring look while the hand is ready to pour from it; thrown away then, the
/// look goes with the pour.
TEST_F(LabClickTest, AJugTakenUpAndThrownAwayWhileReadyToPourTakesThePouringCrosshairWithIt) {
    StartLab(Format(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Cup"
                     GameObjectId="Beaker" MaxAmount="1000"/></Placeholder>
                 <Placeholder Id="Side" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Jug"
                     GameObjectId="Beaker" IsPouringMode="true" MaxAmount="200"><Mixtures>{0}</Mixtures>
                 </CurrentElement></Placeholder>)",
                    Chemistry::Mixture({Chemistry::Water(0.1)})),
             {},
             Chemistry::SubstanceTypes() +
                 R"(<MessageHandlers><MessageHandler Message="Spill"><Actions><DiscardItemInHand Id="ThrowAway"/>
                     </Actions></MessageHandler></MessageHandlers><GUI><GUITooltip3D Id="PourTip" DisplayMode="Pouring"/>
                     </GUI>)");
    PlaceAhead(*CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Bench").GetView()).GetGameObject(), 3.5f);
    Kelvo::InputFeed::MoveMouse({5, 5});
    Step(3);
    const auto crosshair = [this] {
        const Ptr<Kelvo::GameObject> object = GetPlayerView().GetCrosshair()->GetCrosshairObject();
        const Ptr<Kelvo::Texture> texture =
            object->GetComponent<Kelvo::Renderer>()->GetPropertyBlock().GetTexture("_MainTex");
        return texture ? texture->GetName() : "";
    };
    auto& jug = Find<ViewModels::Container>("Jug");
    GetEngine().GetPlayer()->PickupElement(HandType::Primary, &jug);
    ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 3));
    ASSERT_EQ(Find<ViewModels::Hand>("RightHand").GetCurrentElement(), &jug);
    Interfaces::IPouringManager& pouring = *GetEngine().GetPouringManager();
    pouring.EnterPouringMode(jug, Find<ViewModels::Container>("Cup"));
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
    ASSERT_EQ(crosshair(), "PourIcon");

    Find<ViewModels::Action>("ThrowAway").Invoke();
    ASSERT_FALSE(FindOrNull("Jug"));
    Step();
    EXPECT_FALSE(pouring.IsReadyToPour());
    EXPECT_EQ(crosshair(), "CircleCrossHair");
}

TEST_F(LabClickTest, WhileAnElementWithAHandPlacementIsFocusedThePrimaryHandStaysThere) {
    StartLab(R"(<Element Id="Microscope" GameObjectId="Microscope" IsFocusable="true"/>)");
    auto& right =
        CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Primary).GetHandController());
    auto& left =
        CastOrThrow<SixenseHandController>(GetPlayerView().GetHandView(HandType::Secondary).GetHandController());
    const Vector3 rightAtRest = right.GetTransform().GetPosition();
    const Vector3 leftAtRest = left.GetTransform().GetPosition();
    const Kelvo::Transform& placement =
        *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Microscope").GetView())
             .GetGameObject()
             ->GetTransform()
             .Find("HandPlacement");
    Interfaces::IFocusManager& focus = *GetEngine().GetFocusManager();
    focus.Focus(&Find<ViewModels::Element>("Microscope"));
    ASSERT_TRUE(RunUntil([&] { return !focus.IsFocusInProgress(); }, 3)) << "the focus change finishes";
    RunFor(0.6);
    EXPECT_THAT(right.GetTransform().GetPosition(), IsNear(placement.GetPosition(), 0.01f));
    EXPECT_THAT(left.GetTransform().GetPosition(), IsNear(leftAtRest, 0.01f));
    RunFor(0.5);
    EXPECT_THAT(right.GetTransform().GetPosition(), IsNear(placement.GetPosition(), 0.01f)) << "and stays";

    focus.Focus(&Find<ViewModels::Scene>("Lab"));
    ASSERT_TRUE(RunUntil([&] { return !focus.IsFocusInProgress(); }, 3));
    RunFor(0.6);
    EXPECT_FALSE(right.IsUsingCustomPosition());
    EXPECT_THAT(right.GetTransform().GetPosition(), IsNear(rightAtRest, 0.01f));
}

/// The same lab on a headset, where moving the head up or down scrolls.
class HeadsetClickTest : public LabClickTest {
protected:
    HeadsetClickTest() { SettingsAttributes = R"(NavigationMode="Walking" CameraMode="OculusRift")"; }
};

TEST_F(HeadsetClickTest, AReleaseWhileScrollingIsNoClick) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)");
    GameObject& flask = *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Flask").GetView()).GetGameObject();
    ClickedMessages& messages = flask.AddComponent<ClickedMessages>();
    PlaceAhead(flask, 2);
    Step(3);
    const auto releaseMoving = [this](float pixels) {
        Kelvo::InputFeed::SetMouseButton(0, true);
        Step();
        const Kelvo::Vector2 mouse = Kelvo::Input::GetMousePosition();
        Kelvo::InputFeed::MoveMouse(mouse + Kelvo::Vector2{0, pixels});
        Kelvo::InputFeed::SetMouseButton(0, false);
        Step();
    };
    releaseMoving(5);
    EXPECT_TRUE(messages.Clicks().empty()) << "0.5 on the vertical axis scrolls by 0.125";
    RunFor(1);
    releaseMoving(4);
    EXPECT_THAT(messages.Clicks(), ElementsAre("OnClick Primary")) << "0.1 still clicks";
}

TEST_F(HeadsetClickTest, AGazeClickPicksAFlaskUp) {
    StartLab(
        R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"/></Placeholder>)");
    GameObject& bench = *CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Bench").GetView()).GetGameObject();
    PlaceAhead(bench, 1.5f);
    Step(3);
    PlaceAhead(*CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Flask").GetView()).GetGameObject(), 1.5f);
    Step(3);
    Click();
    RunFor(1.5);
    EXPECT_EQ(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement(), &Find<ViewModels::Element>("Flask"));
    EXPECT_FALSE(GetEngine().GetPlayer()->IsHandsAnimating());
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

/// A lab of no tooltips at all: the jug taken from the bench pours as well, without a tooltip over the cup.
TEST_F(LabClickTest, AJugTakenFromTheBenchPoursInALabWithoutTooltips) {
    StartLab(Format(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Jug"
                     GameObjectId="Beaker" IsPouringMode="true" MaxAmount="0.2"><Mixtures>{0}</Mixtures></CurrentElement>
                     </Placeholder><Container Id="Cup" GameObjectId="Beaker" MaxAmount="1000"/>)",
                    Chemistry::Mixture({Chemistry::Water(0.2)})),
             {}, Chemistry::SubstanceTypes());
    PlaceAhead(*CastOrThrow<Views::ViewableView>(Find<ViewModels::Element>("Bench").GetView()).GetGameObject(), 1.5f);
    Step(3);
    auto& jug = Find<ViewModels::Container>("Jug");
    auto& cup = Find<ViewModels::Container>("Cup");
    jug.OnGameObjectClick(HandType::Primary, true);
    ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 3));
    ASSERT_EQ(Find<ViewModels::Placeholder>("RightHand").GetCurrentElement(), &jug);

    Interfaces::IPouringManager& pouring = *GetEngine().GetPouringManager();
    pouring.EnterPouringMode(jug, cup);
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 2));
    PressAt(700);
    DragLeftInSteps(700, 8);
    EXPECT_FLOAT_EQ(pouring.GetTilt(), 1);
    Step(5);
    EXPECT_GT(cup.GetMixtures()->GetTotalVolume(), 0) << "poured";
}

} // namespace
/// A hand that pours into what the other hand holds turns that hand to meet the pour, and both go back to rest as it
/// has poured. A lab saved at any frame of that way back, resumed, shows frame by frame what the lab that went on
/// shows: both hands on their way back, busy as long, and at rest where its hands rest. Either hand may pour.
class PourIntoTheOtherHandTest : public LabClickTest, public ::testing::WithParamInterface<HandType> {
protected:
    /// The hand of the parameter holds a jug of water, the other a cup: the jug is sent to pour into the cup, as a
    /// drop of it on the cup sends it.
    void StartThePour() {
        StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Cup"
                     GameObjectId="Beaker" MaxAmount="1000" InheritTemperature="false"/></Placeholder>)",
                 Format(R"(<CurrentElement xsi:type="ContainerModel" Id="Jug" GameObjectId="Beaker"
                     MaxAmount="0.2" InheritTemperature="false"><Mixtures>{0}</Mixtures></CurrentElement>)",
                        Chemistry::Mixture({Chemistry::Water(0.1)})),
                 Chemistry::SubstanceTypes());
        auto& cup = Find<ViewModels::Container>("Cup");
        auto& jug = Find<ViewModels::Container>("Jug");
        const bool isPouringWithTheLeft = GetParam() == HandType::Secondary;
        Find<ViewModels::Placeholder>("LeftHand").SetCurrentElement(isPouringWithTheLeft ? jug : cup);
        Step(3);
        if (isPouringWithTheLeft) {
            Find<ViewModels::Placeholder>("RightHand").SetCurrentElement(cup);
            Step(3);
        }
        ASSERT_EQ(GetEngine().GetPlayer()->HandHoldingElement(jug), GetParam());
        jug.StartPour(cup, ViewModels::HandMove::PourMixtures, "", 0.05,
                      *Make<ViewModels::Triggers::DropEventArgs>(GetParam(), cup));
    }

    /// Where each hand stands and how it turns, how much the cup holds, and whether a hand is busy.
    std::string SeenNow() const {
        std::string text;
        for (const HandType side : {HandType::Primary, HandType::Secondary}) {
            const Kelvo::Transform& hand =
                GetPlayerView().GetHandView(side).GetHandController()->GetSceneObject().GetTransform();
            Kelvo::Quaternion turn = hand.GetRotation();
            if (turn.w < 0) {
                turn = {-turn.x, -turn.y, -turn.z, -turn.w};
            }
            text += Format("{0} at {1} {2} {3} turned {4} {5} {6} {7}\n", side, hand.GetPosition().x,
                           hand.GetPosition().y, hand.GetPosition().z, turn.x, turn.y, turn.z, turn.w);
        }
        const auto mixtures = Find<ViewModels::Container>("Cup").GetMixtures();
        return text + Format("the cup holds {0:G9} L; ", mixtures ? mixtures->GetTotalVolume() : 0) +
               (GetEngine().GetPlayer()->IsHandsAnimating() ? "a hand is busy" : "the hands rest");
    }
};

TEST_P(PourIntoTheOtherHandTest, BothHandsSavedAtAnyFrameOfTheirWayBackRestWithTheLabThatWentOn) {
    ASSERT_NO_FATAL_FAILURE(StartThePour());
    std::vector<std::string> wentOn;
    const std::string before = SeenNow();
    int contact = 0;
    for (int frame = 1; frame < 200 && GetEngine().GetPlayer()->IsHandsAnimating(); ++frame) {
        Step();
        wentOn.push_back(SeenNow());
        const auto mixtures = Find<ViewModels::Container>("Cup").GetMixtures();
        contact = contact == 0 && mixtures && mixtures->GetTotalVolume() > 0 ? frame : contact;
    }
    ASSERT_GT(contact, 0) << "The jug poured nothing";
    ASSERT_FALSE(GetEngine().GetPlayer()->IsHandsAnimating());
    ASSERT_GT(wentOn.size(), static_cast<std::size_t>(contact + 10));
    // The left hand turned to meet the pour, and comes back.
    const std::string holder = GetParam() == HandType::Primary ? "Secondary" : "Primary";
    const auto poseOf = [&](const std::string& seen) {
        const std::size_t at = seen.find(holder + " at");
        return seen.substr(at, seen.find('\n', at) - at);
    };
    ASSERT_NE(poseOf(wentOn[contact - 1]), poseOf(before));
    for (int frame = contact; frame <= static_cast<int>(wentOn.size()); ++frame) {
        SCOPED_TRACE(Format("saved {0} frames after the pour was sent", frame));
        ASSERT_NO_FATAL_FAILURE(StartThePour());
        Step(frame);
        const std::string saved = Save();
        ResumeNextStart();
        StartLabFrom(saved);
        ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsRemakingSavedMoves(); }, 5));
        for (std::size_t played = frame; played < wentOn.size(); ++played) {
            Step();
            ASSERT_EQ(SeenNow(), wentOn[played]) << "played " << played - frame + 1 << " frames";
        }
        for (int still = 0; still < 3; ++still) {
            Step();
            EXPECT_EQ(SeenNow(), wentOn.back()) << "at rest";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pourers, PourIntoTheOtherHandTest, ::testing::Values(HandType::Primary, HandType::Secondary),
                         [](const ::testing::TestParamInfo<HandType>& hand) {
                             return hand.param == HandType::Primary ? "TheRightHandPours" : "TheLeftHandPours";
                         });

} // namespace Testing

namespace Testing {
namespace {

/// What the hand goes to do: take the flask from the bench, put it down there, take it from the other hand, or pour
/// what it holds into the cup in the other hand: a jug, tipped, or a dropper, held mouth down, dipped.
enum class SentTo { PickUp, PutDown, PassOn, Pour, Drip };

/// A move and the frame, counted from the one in which the hand was sent, at which the learner starts to drag the view
/// round: as the hand sets out, as it gets there and takes hold, or as it pours or comes back.
struct TurnedMove {
    SentTo Move;
    int DragFrom;
};

/// A learner who sends a hand on its way and drags the view round while it goes. Where the hand goes is worked out
/// from where the view held it as it set out, and each step of its motion goes on from where the one before it ended;
/// a lab saved at any moment of that drag and of the hand's move, resumed, shows frame by frame what the lab that went
/// on shows, and rests where that lab's hands rest.
class HandMoveInATurnedViewTest : public LabClickTest, public ::testing::WithParamInterface<TurnedMove> {
protected:
    HandMoveInATurnedViewTest() { SettingsAttributes = R"(NavigationMode="Classic")"; }

    static constexpr int DragFrames = 8;

    SentTo Move() const { return GetParam().Move; }

    /// Opens the lab and sends the hand.
    void SendTheHand() {
        Kelvo::InputFeed::ReleaseAll();
        if (Move() == SentTo::Pour || Move() == SentTo::Drip) {
            WriteDropper();
            StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel"
                         Id="Cup" GameObjectId="Beaker" MaxAmount="1000" InheritTemperature="false"/></Placeholder>)",
                     Format(R"(<CurrentElement xsi:type="ContainerModel" Id="Jug" GameObjectId="{1}"
                         MaxAmount="0.2" InheritTemperature="false"><Mixtures>{0}</Mixtures></CurrentElement>)",
                            Chemistry::Mixture({Chemistry::Water(0.1)}), Move() == SentTo::Drip ? "Dropper" : "Beaker"),
                     Chemistry::SubstanceTypes());
            auto& cup = Find<ViewModels::Container>("Cup");
            Find<ViewModels::Placeholder>("LeftHand").SetCurrentElement(cup);
            Step(3);
            Find<ViewModels::Container>("Jug").StartPour(
                cup, ViewModels::HandMove::PourMixtures, "", 0.05,
                *Make<ViewModels::Triggers::DropEventArgs>(HandType::Primary, cup));
        } else if (Move() == SentTo::PassOn) {
            StartLab(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement Id="Flask" GameObjectId="Flask"
                         InheritTemperature="false"/></Placeholder>)");
            auto& flask = Find<ViewModels::Element>("Flask");
            Find<ViewModels::Placeholder>("LeftHand").SetCurrentElement(flask);
            Step(3);
            flask.OnGameObjectClick(HandType::Primary, true);
        } else {
            const bool isHeld = Move() == SentTo::PutDown;
            StartLab(
                Format(R"(<Placeholder Id="Bench" GameObjectId="Bench">{0}</Placeholder>)",
                       isHeld ? "" : R"(<CurrentElement Id="Flask" GameObjectId="Flask" InheritTemperature="false"/>)"),
                isHeld ? R"(<CurrentElement Id="Flask" GameObjectId="Flask" InheritTemperature="false"/>)" : "");
            PlaceAhead(ObjectOf("Bench"), 1.5f);
            Step(3);
            if (!isHeld) {
                PlaceAhead(ObjectOf("Flask"), 1.5f);
                Step(3);
            }
            _benchAt = ObjectOf("Bench").GetTransform().GetPosition();
            _flaskAt = ObjectOf("Flask").GetTransform().GetPosition();
            Find<ViewModels::Element>(isHeld ? "Bench" : "Flask").OnGameObjectClick(HandType::Primary, false);
        }
        ASSERT_TRUE(GetEngine().GetPlayer()->IsHandsAnimating());
    }

    /// A beaker whose mouth faces down as the hand holds it, as a dropper's does.
    static void WriteDropper() {
        WriteTempFile("beakers/Dropper.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)" +
                                                  std::string(ContentMesh) + R"(,
            "nodes":[{"name":"Dropper","children":[1,2,3,4],"extras":{"components":[
                {"type":"QuintorElement","Type":"Container"},{"type":"BoxCollider","Size":[0.02,0.1,0.02]}]}},
            {"name":"Grip","translation":[0,0.03,0]},
            {"name":"Closure","translation":[0,-0.05,0],"rotation":[1,0,0,0],
                "extras":{"components":[{"type":"BoxCollider","Size":[0.01,0.01,0.01]}]}},
            {"name":"Mesh","mesh":0,"scale":[0.02,0.1,0.02],
                "extras":{"components":[{"type":"BoxCollider","Size":[1,1,1],"Center":[0,0.5,0]}]}},{"name":"Content","mesh":0,"scale":[0.01,0.08,0.01]}]})");
    }

    /// Resumes the lab of `saved` with the bench, and the flask on it, where they stood as the hand was sent: the test,
    /// not the lab, placed them, so it puts them there again as soon as they show, before the hand makes its move
    /// again.
    void ResumeAsSent(const std::string& saved) {
        const auto isPlacing = std::make_shared<bool>(Move() == SentTo::PickUp || Move() == SentTo::PutDown);
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::BeginFrame,
                               {Owner(), [this, isPlacing, bench = _benchAt, flask = _flaskAt] {
                                    if (*isPlacing && PlacedAt("Bench", bench)) {
                                        *isPlacing = Move() == SentTo::PickUp && !PlacedAt("Flask", flask);
                                    }
                                }});
        ResumeNextStart();
        StartLabFrom(saved);
        *isPlacing = false;
    }

    /// Whether the object of the element `id` shows, and is put at `at`.
    bool PlacedAt(const std::string& id, Vector3 at) const {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(FindOrNull(id));
        const Ptr<Views::ViewableView> view = element ? Cast<Views::ViewableView>(element->GetView()) : nullptr;
        const Ptr<GameObject> object = view ? view->GetGameObject() : nullptr;
        if (object) {
            object->GetTransform().SetPosition(at);
        }
        return object != nullptr;
    }

    Vector3 _benchAt;
    Vector3 _flaskAt;

    /// Plays the `frame`th frame since the hand was sent, with what the learner does in it: the pointer comes to a
    /// place where nothing is, presses, drags the view round to the left and up, a step a frame, and lets go; a drag
    /// that `cutAt` breaks into lets go there.
    void PlayFrame(int frame, int cutAt) {
        const int from = GetParam().DragFrom;
        const int last = std::min(from + 1 + DragFrames, cutAt);
        if (frame == from) {
            Kelvo::InputFeed::MoveMouse({40, 40});
        } else if (frame == from + 1 && frame < last) {
            Kelvo::InputFeed::SetMouseButton(0, true);
        } else if (frame > from + 1 && frame < last) {
            const auto step = static_cast<float>(frame - from - 1);
            Kelvo::InputFeed::MoveMouse({40.0f + 45.0f * step, 40.0f + 6.0f * step});
        } else if (frame == last) {
            Kelvo::InputFeed::SetMouseButton(0, false);
        }
        Step();
    }

    /// Where each hand and the view stand and how they turn, what the cup holds, and whether a hand is busy.
    std::string SeenNow() const {
        std::string text;
        const auto poseOf = [](const Kelvo::Transform& transform) {
            Kelvo::Quaternion turn = transform.GetRotation();
            if (turn.w < 0) {
                turn = {-turn.x, -turn.y, -turn.z, -turn.w};
            }
            const Vector3 at = transform.GetPosition();
            return Format("at {0} {1} {2} turned {3} {4} {5} {6}\n", at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w);
        };
        for (const HandType side : {HandType::Primary, HandType::Secondary}) {
            text += Format("{0} ", side) +
                    poseOf(GetPlayerView().GetHandView(side).GetHandController()->GetSceneObject().GetTransform());
        }
        text += "view " + poseOf(GetPlayerView().GetCamera()->GetTransform());
        const Ptr<ViewModels::Container> cup =
            Move() == SentTo::Pour || Move() == SentTo::Drip ? &Find<ViewModels::Container>("Cup") : nullptr;
        const auto mixtures = cup ? cup->GetMixtures() : nullptr;
        const auto holder = [&](const char* hand) {
            const Ptr<ViewModels::Element> held = Find<ViewModels::Placeholder>(hand).GetCurrentElement();
            return held ? held->GetId() : std::string("nothing");
        };
        return text +
               Format("the cup holds {0:G9} L; the right hand holds {1}, the left {2}; ",
                      mixtures ? mixtures->GetTotalVolume() : 0, holder("RightHand"), holder("LeftHand")) +
               (GetEngine().GetPlayer()->IsHandsAnimating() ? "a hand is busy" : "the hands rest");
    }

    /// The lab that went on, its drag cut at `cutAt`, frame by frame from the send until a little after the hands rest.
    std::vector<std::string> WentOn(int cutAt) {
        SendTheHand();
        std::vector<std::string> seen;
        int frame = 0;
        for (; frame < 300 &&
               (frame <= GetParam().DragFrom + DragFrames + 2 || GetEngine().GetPlayer()->IsHandsAnimating());
             ++frame) {
            PlayFrame(frame, cutAt);
            seen.push_back(SeenNow());
        }
        for (int still = 0; still < 3; ++still) {
            PlayFrame(frame++, cutAt);
            seen.push_back(SeenNow());
        }
        return seen;
    }
};

TEST_P(HandMoveInATurnedViewTest, ALabSavedAtAnyMomentOfTheMoveRestsWithTheLabThatWentOn) {
    const std::vector<std::string> whole = WentOn(std::numeric_limits<int>::max());
    const auto viewOf = [](const std::string& seen) { return seen.substr(seen.find("view ")); };
    const auto handsOf = [](const std::string& seen) { return seen.substr(0, seen.find("view ")); };
    ASSERT_NE(viewOf(whole.front()), viewOf(whole.back())) << "the view turned";
    ASSERT_NE(handsOf(whole.front()), handsOf(whole[whole.size() / 2])) << "the hands moved";
    ASSERT_NE(whole.back().find("the hands rest"), std::string::npos);
    // Saved at every other frame from the send until the hands rest: as the hand sets out, as it takes hold, lets go or
    // pours, and on its way back; inside the drag, with the button still down, and after it.
    for (int moment = 1; moment + 4 < static_cast<int>(whole.size()); moment += 2) {
        SCOPED_TRACE(Format("saved {0} frames after the hand was sent", moment));
        const std::vector<std::string> wentOn = WentOn(moment);
        if (wentOn[moment - 1].find("a hand is busy") == std::string::npos) {
            break;
        }
        ASSERT_NO_FATAL_FAILURE(SendTheHand());
        for (int frame = 0; frame < moment; ++frame) {
            PlayFrame(frame, moment);
        }
        ASSERT_EQ(SeenNow(), wentOn[moment - 1]);
        const std::string saved = Save();
        Kelvo::InputFeed::ReleaseAll();
        ResumeAsSent(saved);
        ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsRemakingSavedMoves(); }, 5));
        for (std::size_t played = moment; played < wentOn.size(); ++played) {
            Step();
            ASSERT_EQ(SeenNow(), wentOn[played]) << "played " << played - moment + 1 << " frames";
        }
    }
}

/// The save that content may take as the hand gets there, before it sets out back, as a rule that saves once the flask
/// is taken up, put down or poured: the hand that the resumed lab shows goes back from where it got to as the hand of
/// the lab that went on does, frame by frame, and rests where it rests, with the view turning or not.
TEST_P(HandMoveInATurnedViewTest, ALabSavedAsTheHandGetsThereGoesBackWithTheLabThatWentOn) {
    // Plays the lab, its drag cut at `cutAt`, and saves as the hand gets there: the frame, the save and what showed.
    struct Played {
        int ArrivedAt = -1;
        std::string Saved;
        std::vector<std::string> Seen;
    };
    const auto play = [this](int cutAt) {
        Played played;
        int frame = 0;
        const auto saveOnArrival = [&] {
            if (played.ArrivedAt < 0) {
                played.ArrivedAt = frame;
                played.Saved = Save();
            }
        };
        SendTheHand();
        if (Move() == SentTo::Pour || Move() == SentTo::Drip) {
            Find<ViewModels::Element>("Jug").Drop += {Owner(), [&](auto&, auto&) { saveOnArrival(); }};
        } else {
            Find<ViewModels::Placeholder>(Move() == SentTo::PutDown ? "Bench" : "RightHand").CurrentElementChanged +=
                {Owner(), [&] { saveOnArrival(); }};
        }
        for (; frame < 300 &&
               (frame <= GetParam().DragFrom + DragFrames + 2 || GetEngine().GetPlayer()->IsHandsAnimating());
             ++frame) {
            PlayFrame(frame, cutAt);
            played.Seen.push_back(SeenNow());
        }
        return played;
    };
    const int arrivedAt = play(std::numeric_limits<int>::max()).ArrivedAt;
    ASSERT_GT(arrivedAt, 0) << "the hand got there";
    const Played wentOn = play(arrivedAt + 1);
    ASSERT_EQ(wentOn.ArrivedAt, arrivedAt);
    ASSERT_NE(wentOn.Seen.back().find("the hands rest"), std::string::npos);
    ASSERT_GT(wentOn.Seen.size(), static_cast<std::size_t>(arrivedAt + 10)) << "the way back takes frames";
    Kelvo::InputFeed::ReleaseAll();
    ResumeAsSent(wentOn.Saved);
    ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetPlayer()->IsRemakingSavedMoves(); }, 5));
    ASSERT_NE(wentOn.Saved.find("MoveWayBackFrom="), std::string::npos) << "the save keeps the way back";
    for (std::size_t played = arrivedAt + 1; played < wentOn.Seen.size(); ++played) {
        Step();
        ASSERT_EQ(SeenNow(), wentOn.Seen[played]) << "played " << played - arrivedAt << " frames";
    }
}

constexpr std::array<TurnedMove, 13> TurnedMoves = {{{SentTo::PickUp, 0},
                                                     {SentTo::PickUp, 18},
                                                     {SentTo::PickUp, 26},
                                                     {SentTo::PutDown, 0},
                                                     {SentTo::PutDown, 20},
                                                     {SentTo::PassOn, 0},
                                                     {SentTo::PassOn, 18},
                                                     {SentTo::Pour, 0},
                                                     {SentTo::Pour, 20},
                                                     {SentTo::Pour, 44},
                                                     {SentTo::Drip, 0},
                                                     {SentTo::Drip, 20},
                                                     {SentTo::Drip, 34}}};

std::string NameOf(const ::testing::TestParamInfo<TurnedMove>& sent) {
    static constexpr std::array<const char*, 5> names = {"APickUp", "APutDown", "APassToTheOtherHand", "APour",
                                                         "ADripFromAbove"};
    return Format("{0}DraggedFromFrame{1}", names.at(static_cast<std::size_t>(sent.param.Move)), sent.param.DragFrom);
}

INSTANTIATE_TEST_SUITE_P(Moves, HandMoveInATurnedViewTest, ::testing::ValuesIn(TurnedMoves), NameOf);

} // namespace
} // namespace Testing
