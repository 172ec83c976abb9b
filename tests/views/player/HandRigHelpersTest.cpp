#include "platform/headset/Headset.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/player/hands/HandControllerHelper.h"
#include "views/player/hands/HandRigComponents.h"
#include "views/player/vr/VrInfo.h"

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
