#include "platform/headset/Headset.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/player/hands/HandControllerHelper.h"
#include "views/player/hands/HandRigComponents.h"
#include "views/player/hands/HandTypes.h"
#include "views/player/hands/HeldInView.h"
#include "views/player/vr/VrInfo.h"

#include <bit>
#include <map>
#include <random>

namespace Testing {
namespace {

using Kelvo::GameObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace Grips = Zemra::Zarar::Helpers::HandControllerHelper;
namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;
using Zemra::Zarar::Components::HandFollowGvrController;
using Zemra::Zarar::Helpers::OVR::VrPlatform;

class HandRigHelpersTest : public SceneTest {
protected:
    LogCapture Log;
};

/// Where a hand rests to show what it holds, asked again and again as a forearm asks at every frame, is what finding it
/// afresh gives, to the last bit, whatever changed since the last asking: the eye's pose, its field of view, shape or
/// kind, the hands' root, the hand's scale, the rest pose, and each part of the held thing, moved, its mesh edited or
/// swapped, its renderer switched off or its object put away, a part added or destroyed, and a part that is no mesh.
TEST_F(HandRigHelpersTest, TheRestThatShowsWhatAHandHoldsIsFoundAgainForEveryChangeOfWhatItIsFoundFrom) {
    namespace HeldInView = Zemra::Zarar::Helpers::HeldInView;
    using Kelvo::Quaternion;
    using Kelvo::Vector3;
    Kelvo::RegisterRenderTypes();
    auto& eye = GameObject::Create("Eye").AddComponent<Kelvo::Camera>();
    Kelvo::Transform& root = GameObject::Create("HandsRoot").GetTransform();
    GameObject& hand = GameObject::Create("Hand");
    hand.GetTransform().SetParent(root, false);
    GameObject& held = GameObject::Create("Held");
    held.GetTransform().SetParent(hand.GetTransform(), false);
    std::vector<Weak<GameObject>> parts;
    const auto addPart = [&](Kelvo::PrimitiveType type, Vector3 at) {
        GameObject& part = Kelvo::Primitives::Create(type);
        part.GetTransform().SetParent(held.GetTransform(), false);
        part.GetTransform().SetLocalPosition(at);
        part.GetTransform().SetLocalScale({0.08f, 0.3f, 0.08f});
        parts.emplace_back(part);
    };
    addPart(Kelvo::PrimitiveType::Cylinder, {0, 0.1f, 0});
    addPart(Kelvo::PrimitiveType::Sphere, {0, 0.35f, 0.02f});
    addPart(Kelvo::PrimitiveType::Cube, {0.05f, -0.1f, 0});
    GameObject& shadow = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Quad);
    shadow.SetName("Shadow");
    shadow.GetTransform().SetParent(held.GetTransform(), false);

    std::mt19937 random(74);
    std::uniform_real_distribution<float> unit(-1, 1);
    Vector3 rest{0.3f, -0.25f, 0.5f};
    Quaternion turn = Quaternion::Euler(0, -20, 10);
    const auto somePart = [&]() -> Ptr<GameObject> {
        std::erase_if(parts, [](const Weak<GameObject>& part) { return !part; });
        return parts.empty() ? nullptr : parts[random() % parts.size()].Get();
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the eye turns", [&] { eye.GetTransform().Rotate({unit(random) * 3, unit(random) * 3, 0}); }},
        {"the eye moves", [&] { eye.GetTransform().Translate({unit(random) * 0.02f, 0, unit(random) * 0.02f}); }},
        {"the field of view widens or narrows", [&] { eye.FieldOfView = 40 + 30 * (unit(random) + 1); }},
        {"the picture takes another shape", [&] { eye.SetAspect(1 + (unit(random) + 1)); }},
        {"the eye sees orthographically or not",
         [&] {
             eye.IsOrthographic = !eye.IsOrthographic;
             eye.OrthographicSize = 0.3f + 0.2f * (unit(random) + 1);
         }},
        {"the hands' root moves", [&] { root.SetLocalPosition({unit(random) * 0.01f, unit(random) * 0.01f, 0}); }},
        {"the hand is scaled", [&] { hand.GetTransform().SetLocalScale(Vector3::One * (1 + unit(random) * 0.2f)); }},
        {"the hand stands elsewhere",
         [&] { hand.GetTransform().SetLocalPosition(rest + Vector3::One * unit(random) * 0.1f); }},
        {"the rest pose is another",
         [&] {
             rest = {0.3f + unit(random) * 0.1f, -0.25f + unit(random) * 0.1f, 0.5f};
             turn = Quaternion::Euler(0, unit(random) * 40, unit(random) * 20);
         }},
        {"a part moves in the hand",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetTransform().Translate({unit(random) * 0.05f, unit(random) * 0.1f, 0});
             }
         }},
        {"a part's mesh is edited",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 Kelvo::Mesh& mesh = part->GetComponent<Kelvo::MeshFilter>()->GetMesh();
                 std::vector<Vector3> vertices = mesh.GetVertices();
                 vertices[random() % vertices.size()] += Vector3::Up * (unit(random) + 1);
                 mesh.SetVertices(vertices);
             }
         }},
        {"a part's mesh is swapped",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetComponent<Kelvo::MeshFilter>()->SetSharedMesh(&Kelvo::Primitives::GetMesh(
                     random() % 2 ? Kelvo::PrimitiveType::Cube : Kelvo::PrimitiveType::Capsule));
             }
         }},
        {"a part's renderer is switched off or on",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 Kelvo::Renderer& renderer = *part->GetComponent<Kelvo::Renderer>();
                 renderer.SetEnabled(!renderer.IsEnabled());
             }
         }},
        {"a part is put away or brought back",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->SetActive(!part->IsActiveSelf());
             }
         }},
        {"a part is added",
         [&] { addPart(Kelvo::PrimitiveType::Cube, {unit(random) * 0.1f, unit(random) * 0.3f, 0}); }},
        {"a part is destroyed",
         [&] {
             if (const Ptr<GameObject> part = somePart(); part && parts.size() > 1) {
                 part->DestroyImmediate();
             }
         }},
        {"a part that is no mesh is added or moved",
         [&] {
             Ptr<Kelvo::Transform> line = held.GetTransform().Find("Line");
             if (!line) {
                 GameObject& made = GameObject::Create("Line");
                 made.AddComponent<Kelvo::LineRenderer>();
                 made.GetTransform().SetParent(held.GetTransform(), false);
                 line = made.GetTransform();
             }
             Kelvo::LineRenderer& drawn = *line->GetGameObject().GetComponent<Kelvo::LineRenderer>();
             drawn.StartWidth = drawn.EndWidth = 0.01f;
             drawn.Positions = {
                 line->GetPosition(),
                 line->GetPosition() + Vector3{unit(random) * 0.3f, 0.3f + 0.4f * (unit(random) + 1), 0}};
         }},
        {"the shadow moves", [&] { shadow.GetTransform().Translate({unit(random) * 0.5f, 0, 0}); }},
    };
    HeldInView::RestShowing asked;
    const auto bitsOf = [](Vector3 point) {
        return std::array{std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
                          std::bit_cast<std::uint32_t>(point.z)};
    };
    std::map<std::string, int> moved;
    Vector3 before = HeldInView::RestPositionShowing(eye, hand.GetTransform(), held, rest, turn);
    for (int step = 0; step < 2000; ++step) {
        const auto& [name, change] = changes[random() % changes.size()];
        change();
        const Vector3 afresh = HeldInView::RestPositionShowing(eye, hand.GetTransform(), held, rest, turn);
        for (int again = 0; again < 2; ++again) {
            ASSERT_EQ(bitsOf(asked.Find(eye, hand.GetTransform(), held, rest, turn)), bitsOf(afresh))
                << "step " << step << ", after " << name;
        }
        moved[name] += bitsOf(afresh) != bitsOf(before);
        before = afresh;
    }
    // Each change but the shadow's moves the rest now and then: the table tells the memory apart from a fixed one.
    for (const auto& [name, change] : changes) {
        if (name == "the shadow moves") {
            EXPECT_EQ(moved[name], 0) << name;
        } else {
            EXPECT_GT(moved[name], 0) << name;
        }
    }
}

TEST_F(HandRigHelpersTest, AMissingGripIsReportedOnceAndReplacedByADummy) {
    GameObject& flask = GameObject::Create("Flask");
    EXPECT_EQ(&Grips::TryGetObjectGrip(flask), &flask);
    EXPECT_TRUE(Log.Errors().empty());

    Testing::ExpectLogged("The target object 'Flask' has no 'Grip' defined.");
    GameObject& grip = Grips::GetObjectGrip(flask);
    EXPECT_EQ(&Grips::GetObjectGrip(flask), &grip);
    EXPECT_EQ(grip.GetName(), "Grip");
    EXPECT_EQ(grip.GetTransform().GetParent(), &flask.GetTransform());
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("The target object 'Flask' has no 'Grip' defined.")));
    EXPECT_EQ(&Grips::TryGetObjectGrip(flask), &grip);
}

TEST_F(HandRigHelpersTest, AMissingClosureOrSurfaceGetsADummyCollider) {
    GameObject& flask = GameObject::Create("Flask");
    Testing::ExpectLogged("The target object 'Flask' has no Closure collider defined.");
    Testing::ExpectLogged("The target object 'Flask' has no Surface collider defined.");
    Kelvo::Collider& closure = Grips::GetObjectClosure(flask);
    EXPECT_EQ(&Grips::GetObjectClosure(flask), &closure);
    EXPECT_EQ(closure.GetGameObject().GetName(), "Closure");

    Kelvo::Collider& surface = Grips::GetSurfaceCollider(flask);
    EXPECT_FALSE(surface.IsEnabled());
    EXPECT_EQ(&Grips::GetSurfaceCollider(flask), &surface);
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("'Flask' has no Closure collider defined"),
                                          HasSubstr("'Flask' has no Surface collider defined")));
}

TEST_F(HandRigHelpersTest, AClosureFacesDownPastAHundredAndFortyFiveDegrees) {
    const struct {
        Kelvo::Vector3 Angles;
        bool IsFacingDown;
    } cases[] = {{{180, 0, 0}, true}, {{0, 0, 145}, false}, {{0, 0, 150}, true},
                 {{350, 0, 0}, true}, {{10, 90, 0}, false}, {{-20, 0, 0}, true}};
    for (const auto& test : cases) {
        GameObject& closure = GameObject::Create("Closure");
        closure.GetTransform().SetLocalEulerAngles(test.Angles);
        EXPECT_EQ(Grips::IsClosureFacingDown(closure.AddComponent<Kelvo::BoxCollider>()), test.IsFacingDown)
            << test.Angles.x << " " << test.Angles.z;
    }
}

TEST_F(HandRigHelpersTest, TheControllerIsFollowedOneToOneAtFirstAndLessFurtherOut) {
    EXPECT_EQ(HandFollowGvrController::EasingFormula(0, 3.2f, 60), 0);
    EXPECT_FLOAT_EQ(HandFollowGvrController::EasingFormula(180, 2, 90), 90);
    EXPECT_NEAR(HandFollowGvrController::EasingFormula(-90, 3.2f, 60), -(60 - std::pow(0.5f, 3.2f) * 60), 1e-4f);
    EXPECT_NEAR(HandFollowGvrController::EasingFormula(1, 2, 90), 1, 0.01f);
}

/// A headset whose controller is turned by 30 degrees of pitch and 40 of yaw.
class TurnedController : public Kelvo::Headset {
    PLAIN_OBJECT(TurnedController, Kelvo::Headset)

public:
    Kelvo::ControllerState GetController() const override {
        return {.IsReady = true, .Orientation = Kelvo::Quaternion::Euler(30, 40, 0)};
    }
};

TEST_F(HandRigHelpersTest, TheHandModelTurnsWithAReadyControllerScaledByItsMultiplier) {
    GameObject& hand = GameObject::Create("Hand");
    HandFollowGvrController& follower = hand.AddComponent<HandFollowGvrController>();
    RunFrames(2);
    EXPECT_EQ(hand.GetTransform().GetLocalEulerAngles(), Kelvo::Vector3::Zero) << "no controller, no turn";

    Kelvo::Headset::SetCurrent(Make<TurnedController>());
    RunFrames(1);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(),
                IsNear({HandFollowGvrController::EasingFormula(30, 3.2f, 60),
                        HandFollowGvrController::EasingFormula(40, 2, 90), 0},
                       0.01f));
    follower.Multiplier = 0;
    RunFrames(1);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(), IsNear(Kelvo::Vector3::Zero));
    follower.Multiplier = 1;
    RunFrames(1);
    follower.SetEnabled(false);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(), IsNear(Kelvo::Vector3::Zero));
    Kelvo::Headset::SetCurrent(nullptr);
}

/// A hand asks at every frame whether a follower turns it, which is found without a search while none is made
/// anywhere: one added, one copied with its hand and each freed are seen.
TEST_F(HandRigHelpersTest, AFollowerIsKnownToBeMadeFromItsMakingOrCopyingUntilTheLastIsFreed) {
    Zemra::Zarar::Views::RegisterPlayerHandTypes();
    EXPECT_FALSE(HandFollowGvrController::IsAnyMade());
    GameObject& hand = GameObject::Create("Hand");
    GameObject& model = GameObject::Create("Model");
    model.GetTransform().SetParent(hand.GetTransform(), false);
    model.AddComponent<HandFollowGvrController>();
    EXPECT_TRUE(HandFollowGvrController::IsAnyMade());
    GameObject& copy = hand.Instantiate();
    ASSERT_TRUE(copy.GetComponentInChildren<HandFollowGvrController>(true));
    // What is destroyed is freed once the frame that destroyed it has ended.
    hand.DestroyImmediate();
    RunFrames(1);
    EXPECT_TRUE(HandFollowGvrController::IsAnyMade()) << "the copy's follower";
    copy.DestroyImmediate();
    RunFrames(1);
    EXPECT_FALSE(HandFollowGvrController::IsAnyMade());
}

/// A build that lists runtimes of its own.
class ListedRuntimes : public Kelvo::Headset {
    PLAIN_OBJECT(ListedRuntimes, Kelvo::Headset)

public:
    void Init(std::vector<std::string> devices) { Devices = std::move(devices); }
    std::vector<std::string> GetSupportedDevices() const override { return Devices; }

    std::vector<std::string> Devices;
};

struct PlatformCase {
    std::vector<std::string> Devices;
    std::optional<VrPlatform> Platform;
};

class VrPlatformTest : public SceneTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(VrPlatformTest, IsTheOneRuntimeThatTheBuildSupports) {
    Kelvo::Headset::SetCurrent(Make<ListedRuntimes>(GetParam().Devices));
    if (!GetParam().Platform) {
        for (int read = 0; read < 2; ++read) {
            EXPECT_THAT(FailureOf([] { VrInfo::GetPlatform(); }),
                        HasSubstr("More than 1 VR platform is selected. Only 1 should be chosen!"));
        }
    } else {
        EXPECT_EQ(VrInfo::GetPlatform(), *GetParam().Platform);
        EXPECT_EQ(VrInfo::IsDaydream(), GetParam().Platform == VrPlatform::Daydream);
    }
    Kelvo::Headset::SetCurrent(nullptr);
}

TEST_P(VrPlatformTest, KeepsTheDaydreamObjectsOnlyOnDaydream) {
    if (!GetParam().Platform) {
        return;
    }
    Kelvo::Headset::SetCurrent(Make<ListedRuntimes>(GetParam().Devices));
    const Weak<GameObject> group = GameObject::Create("Daydream only");
    const Weak<GameObject> pointer = GameObject::Create("Pointer", group->GetTransform());
    pointer->SetActive(false);
    group->AddComponent<Zemra::Zarar::Components::DaydreamEnabler>();
    RunFrames();
    const bool isDaydream = GetParam().Platform == VrPlatform::Daydream;
    EXPECT_EQ(IsAlive(group), isDaydream);
    EXPECT_EQ(IsAlive(pointer) && pointer->IsActiveSelf(), isDaydream);
    Kelvo::Headset::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Builds, VrPlatformTest,
                         ::testing::Values(PlatformCase{{"Oculus"}, VrPlatform::Oculus},
                                           PlatformCase{{"daydream", "cardboard"}, VrPlatform::Daydream},
                                           PlatformCase{{"oculus", "Daydream"}, VrPlatform::None},
                                           PlatformCase{{}, VrPlatform::None},
                                           PlatformCase{{"Oculus", "daydream"}, std::nullopt}));

} // namespace
} // namespace Testing
