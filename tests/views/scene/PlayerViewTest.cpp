#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "support/Downloads.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/player/hands/IHandController.h"
#include "views/player/settings/IPlayerSetting.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/LabViewTypes.h"
#include "views/scene/player/PlayerView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Model::HandType;
using Testing::IsNear;
using ViewModels::Player;
using Views::HandView;
using Views::PlayerView;

/// Notes each request that a hand view passes on, and answers at once, as a hand that has already got there.
class RecordingHandController : public Kelvo::Component, public virtual Interfaces::IHandController {
    PLAIN_OBJECT(RecordingHandController, Kelvo::Component)

public:
    std::vector<std::string> Requests;
    Weak<Interfaces::IHandController> LastTargetHand;

    bool IsTriggerPressed() const override { return false; }
    bool IsTriggerUnpressed() const override { return false; }
    void SetIsTriggerUnpressed(bool) override {}
    Ptr<Views::HandView> GetHandView() const override { return _handView; }
    void SetHandView(Ptr<Views::HandView> view) override { _handView = view; }
    Ptr<Views::PlayerView> GetPlayerView() const override { return _playerView; }
    void SetPlayerView(Ptr<Views::PlayerView> view) override { _playerView = view; }
    Ptr<Kelvo::Collider> GetPointerFingerCollider() const override { return nullptr; }
    bool IsHoldingObject() const override { return false; }
    Ptr<GameObject> GetHoldingObject() const override { return nullptr; }
    void SetHoldingObject(Ptr<GameObject>) override {}
    GameObject& GetSceneObject() const override { return GetGameObject(); }
    Ptr<Kelvo::Transform> GetOrigin() const override { return _origin; }
    void SetOrigin(Ptr<Kelvo::Transform> origin) override { _origin = origin; }

    void DropObject(Ptr<GameObject> target, bool isTrashing, const Callback& onDropped,
                    const Callback& onDone) override {
        Note("Drop", target, onDropped, onDone);
    }
    void PickupObject(Ptr<GameObject> target, const Callback& onPickup, const Callback& onDone) override {
        Note("PickUp", target, onPickup, onDone);
    }
    void ReverseHand(const Callback& onReversed) override { Note("Reverse", nullptr, nullptr, onReversed); }
    void PourContent(Ptr<GameObject> target, Ptr<IHandController> targetHand, const Callback& onPoured,
                     const Callback& onDone) override {
        LastTargetHand = targetHand;
        Note("Pour", target, onPoured, onDone);
    }
    void PrepareToPourContent(Ptr<GameObject> target, const Callback& onReady, const Callback& onDone) override {
        Note("PrepareToPour", target, onReady, onDone);
    }
    void MoveToObject(Ptr<GameObject> target, const std::string& state, float, const Callback& onDone) override {
        Note("MoveTo " + state, target, nullptr, onDone);
    }
    void SetHandAs(Views::HandSide, HandType) override {}
    void AnimateHandStreaking(Ptr<GameObject> element, Vector3) override { Note("Streak", element, nullptr, nullptr); }
    void CancelHandAnimation(const Callback& onFinish) override { Note("Cancel", nullptr, nullptr, onFinish); }
    void SetGestureVariant(const std::string& variant, bool, Ptr<GameObject>, float, const Callback&) override {
        Requests.push_back("Gesture " + variant);
    }

private:
    void Note(const std::string& what, Ptr<GameObject> target, const Callback& atContact, const Callback& atEnd) {
        Requests.push_back(what + (target ? " " + target->GetName() : ""));
        if (atContact) {
            atContact();
        }
        if (atEnd) {
            atEnd();
        }
    }

    Weak<Views::HandView> _handView;
    Weak<Views::PlayerView> _playerView;
    Weak<Kelvo::Transform> _origin;
};

/// A lab whose scene comes from a bundle with cameras, and whose hands are a template of the asset "Templates".
class PlayerViewTest : public Testing::SceneViewFixture {
protected:
    PlayerViewTest() {
        RegisterType<RecordingHandController>();
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
    }

    static constexpr std::string_view Hands = R"(<Player><Hands>
        <Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
        <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)";

    /// `more` adds glTF nodes to the scene's root, from index 3.
    void StartLab(std::string_view elements, std::string_view player = Hands, const std::string& more = {},
                  const std::string& moreIndices = {},
                  const std::vector<std::pair<std::string, std::string>>& templates = {}) {
        std::string assets = R"(<Asset Id="Templates" AssetPath="templates"/>)";
        for (const auto& [name, document] : templates) {
            assets += Format(R"(<Asset Id="{0}" AssetPath="{0}"/>)", name);
        }
        Load(Format(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>{0}</Elements></Scene></Scenes>
            <Assets>{2}</Assets>{1})",
                    elements, player, assets));
        Testing::WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
        Testing::WriteTempFile("lab/Lab.gltf",
                               Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[
                {{"name":"SceneRoot","children":[1,2{1}]}},
                {{"name":"MainCamera","translation":[0,1.6,0],"extras":{{"components":[{{"type":"Camera"}}]}}}},
                {{"name":"SceneCamera","translation":[0,2,1]}}{0}]}})",
                                      more, moreIndices));
        Serve("Lab", Kelvo::BundlePacker::Pack((Testing::TempFolder() / "lab").string()));
        Testing::WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Hands","children":[1,2]},
            {"name":"RightHand","translation":[0.2,-0.3,0.4]},{"name":"LeftHand","translation":[-0.2,-0.3,0.4]}]})");
        LoadAsset("Templates", "templates");
        for (const auto& [name, document] : templates) {
            Testing::WriteTempFile(name + "/" + name + ".gltf", document);
            LoadAsset(name, name);
        }
        for (const char* hand : {"Hands/RightHand", "Hands/LeftHand"}) {
            GetEngine()
                .FindAsset("Hands")
                ->GetTransform()
                .Find(std::string(hand).substr(6))
                ->GetGameObject()
                .AddComponent<RecordingHandController>();
        }
        Initialize();
    }

    void LoadAsset(const std::string& id, const std::string& folder) {
        auto& asset = Find<ViewModels::Asset>(id);
        asset.SetUrl(Testing::WriteTempFile(folder + ".kelvo3d",
                                            Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string())));
        asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
        asset.Download(false);
        ASSERT_TRUE(RunUntil([&] { return asset.IsReady(); }));
    }

    void Serve(const std::string& sceneId, ByteView bundle) {
        auto& scene = Find<ViewModels::Scene>(sceneId);
        scene.SetUrl(Testing::WriteTempFile(sceneId + ".kelvo3d", bundle));
        scene.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
    }

    Player& GetPlayer() const { return *GetEngine().GetPlayer(); }
    PlayerView& GetPlayerView() const { return *PlayerView::Of(GetEngine()); }
    RecordingHandController& ControllerOf(HandType hand) const {
        return CastOrThrow<RecordingHandController>(GetPlayerView().GetHandView(hand).GetHandController());
    }
};

TEST_F(PlayerViewTest, WithoutASpawnPointThePlayerStandsAtTheDefaultPlace) {
    StartLab("");
    const GameObject& player = *GetPlayerView().GetGameObject();
    EXPECT_TRUE(GetPlayerView().IsPlayerShown());
    EXPECT_THAT(player.GetTransform().GetPosition(), IsNear({-3, 0, 3}));
    EXPECT_THAT(player.GetTransform().GetLocalEulerAngles(), IsNear({0, 0, 0}));
    EXPECT_EQ(GetPlayerView().GetHandsRoot()->GetName(), "HandsRoot");
}

TEST_F(PlayerViewTest, StandsOnTheSpawnPointOfTheScene) {
    StartLab("", Hands, R"(,{"name":"PlayerSpawn","translation":[1,0,-2],"rotation":[0,0.7071068,0,0.7071068]})", ",3");
    const GameObject& player = *GetPlayerView().GetGameObject();
    EXPECT_THAT(player.GetTransform().GetPosition(), IsNear({1, 0, 2})) << "glTF is right-handed";
    EXPECT_NEAR(player.GetTransform().GetLocalEulerAngles().y, 270, 1e-2);
}

TEST_F(PlayerViewTest, HiddenItWaitsFarAwayAndShownAgainItKeepsItsHands) {
    StartLab("");
    const Ptr<GameObject> hands = GetPlayerView().GetHandsRoot();
    GetPlayer().Hide();
    EXPECT_FALSE(GetPlayerView().IsPlayerShown());
    EXPECT_THAT(GetPlayerView().GetGameObject()->GetTransform().GetPosition(), IsNear({10000, 10000, 10000}));
    GetPlayer().Show();
    EXPECT_EQ(GetPlayerView().GetHandsRoot(), hands);
    std::vector<GameObject*> handRoots;
    for (const Ptr<Kelvo::Transform> child : hands->GetTransform().GetParent()->GetChildren()) {
        if (child->GetGameObject().GetName() == "HandsRoot") {
            handRoots.push_back(&child->GetGameObject());
        }
    }
    EXPECT_EQ(handRoots.size(), 1U);
}

TEST_F(PlayerViewTest, PassesHandRequestsToTheHandsControllers) {
    StartLab(R"(<Element Id="Flask" GameObjectId="Flask"/>)", Hands,
             R"(,{"name":"Flask","extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}})", ",3");
    RecordingHandController& right = ControllerOf(HandType::Primary);
    EXPECT_EQ(right.GetHandView(), &GetPlayerView().GetHandView(HandType::Primary));
    EXPECT_EQ(right.GetOrigin()->GetGameObject().GetName(), "RightHandOrigin");

    auto& flask = Find<ViewModels::Element>("Flask");
    const Callback counted{Testing::Owner(), [] {}};
    GetPlayer().OnPickUpObject(HandType::Primary, &flask, counted, counted);
    EXPECT_THAT(right.Requests, testing::ElementsAre("PickUp Flask"));
    GetPlayer().OnPourContent(HandType::Primary, nullptr, HandType::Unknown, counted, counted);
    EXPECT_FALSE(right.LastTargetHand);
    GetPlayer().OnPourContent(HandType::Primary, nullptr, HandType::Secondary, counted, counted);
    EXPECT_EQ(right.LastTargetHand, &ControllerOf(HandType::Secondary));
    GetPlayer().OnReverseHand(HandType::Secondary, counted);
    EXPECT_THAT(ControllerOf(HandType::Secondary).Requests, testing::ElementsAre("Reverse"));
    EXPECT_EQ(&GetPlayerView().GetHandView(HandType::Secondary).GetOppositeHandView(),
              &GetPlayerView().GetHandView(HandType::Primary));
}

TEST_F(PlayerViewTest, ARequestForAHandThatIsNotThereFails) {
    StartLab("", "<Player/>");
    EXPECT_THAT(Testing::FailureOf([&] { GetPlayerView().GetHandView(HandType::Primary); }),
                testing::HasSubstr("Failed to find hand ViewModel of type 'Primary'"));
}

TEST_F(PlayerViewTest, WritesItsPoseIntoThePlayer) {
    StartLab("");
    GetPlayer().OnPlayerMove(Vector3{1, 2, 3});
    GetPlayer().OnPlayerRotated(Kelvo::Vector2{10, 20});
    GetPlayerView().RefreshPositionAndLookingAngle();
    EXPECT_EQ(GetPlayer().GetCurrentPosition(), (Model::Vector3{1, 2, 3}));
    EXPECT_NEAR(GetPlayer().GetCurrentLookAngle().X, 10, 1e-3);
    EXPECT_NEAR(GetPlayer().GetCurrentLookAngle().Y, 20, 1e-3);
}

using HandViewTest = PlayerViewTest;

/// A learner whose right hand holds the tablet "Pad", a copy of the template of that name.
constexpr std::string_view HoldingPad = R"(<Player KivtabTag="Tablet"><Hands>
    <Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary">
        <CurrentElement xsi:type="ElementModel" Id="Pad" SourceId="Pad" Tags="Tablet"/></Hand>
    <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)";

TEST_F(HandViewTest, TheTabletRisesToTheViewAndSinksToItsCorner) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    HandView& hand = GetPlayerView().GetHandView(HandType::Primary);
    const auto& rightHand = Find<ViewModels::Hand>("RightHand");
    ASSERT_TRUE(rightHand.IsHoldingKivtab());
    const Kelvo::Camera& camera = *GetPlayerView().GetCamera();
    const GameObject& pad = *CastOrThrow<Views::ElementView>(rightHand.GetCurrentElement()->GetView()).GetGameObject();
    const float depth = GetPlayerView().GetCameraSetting().GetKivtabScaleFactor();
    int finished = 0;
    hand.EnlargingKivtabMovementFinished += {Testing::Owner(), [&] { ++finished; }};

    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    RunFor(0.3);
    const float halfway = hand.GetKivtabPositionState();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    RunFor(0.5);
    EXPECT_EQ(hand.GetKivtabPositionState(), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(pad.GetTransform().GetPosition(), IsNear(camera.ViewportToWorldPoint({0.36f, 0.5f, depth})));

    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(false);
    RunFor(0.3);
    const float sinking = hand.GetKivtabPositionState();
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(true);
    Step();
    EXPECT_NEAR(hand.GetKivtabPositionState(), sinking, 0.1f) << "a new move starts where the last one stood";
    RunFor(1);
    Find<ViewModels::Hand>("RightHand").SetIsKivtabEnlarged(false);
    RunFor(1);
    EXPECT_EQ(hand.GetKivtabPositionState(), 0);
    // Without a "CornerGuide" the tablet's own origin goes to the corner.
    EXPECT_THAT(pad.GetTransform().GetPosition(), IsNear(camera.ViewportToWorldPoint({0, 0, depth})));
}

TEST_F(HandViewTest, PlaysTheGestureOfWhatItHolds) {
    StartLab("", HoldingPad, {}, {}, {{"Pad", ElementTemplate("Pad", {0.39f, 0.01f, 0.29f})}});
    RecordingHandController& right = ControllerOf(HandType::Primary);
    right.Requests.clear();
    Find<ViewModels::Hand>("RightHand").SetCurrentGesture("Point");
    EXPECT_THAT(right.Requests, testing::ElementsAre("Gesture Point"));
    right.Requests.clear();
    Find<ViewModels::Hand>("LeftHand").SetCurrentGesture("Point");
    EXPECT_THAT(ControllerOf(HandType::Secondary).Requests, testing::IsEmpty()) << "an empty hand makes no gesture";
}

} // namespace
