/*
 * Places a cube before a camera with an ExtendedUICamera and checks which events and messages a
 * pointer produces, which collider a screen point finds, and how a click enables another
 * component. PointerMessages sits on the cube and logs what it hears as text, so a test can
 * compare the exact sequence. Two tests go through the camera, while the last sends its message
 * straight to the cube and so does not depend on reach.
 */
#include "views/player/input/ExtendedUICamera.h"

#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "support/WidgetTest.h"
#include "views/player/input/HandClickArgs.h"

namespace Testing {
namespace {

using Kelvo::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Zemra::Zarar::Components::EnableComponentOnWEXAClick;
using Zemra::Zarar::Components::ExtendedUICamera;
using Zemra::Zarar::Components::HandClickArgs;
using HandType = Zemra::Zarar::Model::HandType;

/// Notes the pointer's messages that reach its object.
class PointerMessages : public Kelvo::Component {
    OBJECT(PointerMessages, Kelvo::Component)

public:
    void OnClick(HandType hand) { Heard.push_back(Format("OnClick {0}", hand)); }
    void OnDoubleClick() { Heard.emplace_back("OnDoubleClick"); }
    void OnHover(bool isOver) { Heard.push_back(Format("OnHover {0}", isOver)); }
    void OnHoverHand(Ptr<HandClickArgs> args) {
        Heard.push_back(Format("OnHover_Hand {0} {1}", args->Hand, args->IsOver));
    }
    void OnPress(bool isPressed) { Heard.push_back(Format("OnPress {0}", isPressed)); }
    void OnPressHand(Ptr<HandClickArgs> args) { Heard.push_back(Format("OnPress_Hand {0}", args->IsOver)); }

    std::vector<std::string> Heard;
};

// Messages are found by these names and not by the C++ ones, so OnHoverHand answers to
// "OnHover_Hand". The names must match those that the sender uses.
void PointerMessages::Describe(TypeBuilder<PointerMessages>& type) {
    type.Method("OnClick", &PointerMessages::OnClick)
        .Method("OnDoubleClick", &PointerMessages::OnDoubleClick)
        .Method("OnHover", &PointerMessages::OnHover)
        .Method("OnHover_Hand", &PointerMessages::OnHoverHand)
        .Method("OnPress", &PointerMessages::OnPress)
        .Method("OnPress_Hand", &PointerMessages::OnPressHand);
}

/// A lab camera at the origin that looks along z at a cube 3 units away.
class ExtendedUICameraTest : public SceneTest {
protected:
    ExtendedUICameraTest() {
        RegisterType<PointerMessages, ExtendedUICamera, EnableComponentOnWEXAClick>();
        GameObject& eye = GameObject::Create("MainCamera");
        eye.AddComponent<Kelvo::Camera>();
        Events = &eye.AddComponent<ExtendedUICamera>();
        // World events suit the target, which is a plain box collider in the scene and not a
        // widget.
        Events->EventType = Kelvo::CameraEventType::World;
        Cube.GetTransform().SetPosition({0, 0, 3});
        Cube.AddComponent<Kelvo::BoxCollider>();
        RunFrames();
    }

    static constexpr Kelvo::Vector2 Middle{640, 360};

    Ptr<ExtendedUICamera> Events;
    // Members are initialised in the order of declaration, before the constructor's body runs.
    // Cube therefore has to stay above Messages, which is added to it, and both exist when the
    // body positions the cube.
    GameObject& Cube = GameObject::Create("Cube");
    PointerMessages& Messages = Cube.AddComponent<PointerMessages>();
};

TEST_F(ExtendedUICameraTest, WithoutAPlayerNothingIsInReachButTheClickIsStillAnnounced) {
    std::vector<Ptr<GameObject>> clicked;
    Events->OnClick += {Owner(), [&](Ptr<GameObject> object) { clicked.push_back(object); }};
    Pointer::Click(Middle);
    // The event names the cube, yet the log below holds no "OnClick": out of reach, the click is
    // announced by the camera but not delivered to the object.
    EXPECT_THAT(clicked, ElementsAre(&Cube));
    // The kit hovers what comes under the pointer, and the reach test leaves and enters it again; none of the
    // messages has its twin for a hand, because nothing is within reach.
    EXPECT_THAT(Messages.Heard,
                ElementsAre("OnHover True", "OnHover False", "OnHover True", "OnPress True", "OnPress False"));
    EXPECT_EQ(Events->GetClickDistance(), 0);
}

TEST_F(ExtendedUICameraTest, FindsTheColliderAtAPointOfTheScreen) {
    // A missing camera gives null, the same answer as a point with nothing under it, such as {10,
    // 10} below.
    EXPECT_EQ(ExtendedUICamera::GetObjectInPosition(nullptr, {640, 360, 0}), nullptr);
    EXPECT_EQ(ExtendedUICamera::GetObjectInPosition(Events, {640, 360, 0}), Cube.GetComponent<Kelvo::Collider>());
    EXPECT_EQ(ExtendedUICamera::GetObjectInPosition(Events, {10, 10, 0}), nullptr);
}

TEST_F(ExtendedUICameraTest, AClickEnablesTheComponentOfItsReceiver) {
    Kelvo::BoxCollider& other = GameObject::Create("Other").AddComponent<Kelvo::BoxCollider>();
    other.SetEnabled(false);
    auto& receiver = Cube.AddComponent<EnableComponentOnWEXAClick>();
    // With no target assigned yet, the click has to pass without effect. Sending it again after
    // the assignment shows that the receiver looks up its target at the time of the click.
    Cube.SendMessage("OnClick", HandType::Primary);
    EXPECT_FALSE(other.IsEnabled()) << "nothing to enable yet";
    receiver.ComponentToEnable = other;
    Cube.SendMessage("OnClick", HandType::Primary);
    EXPECT_TRUE(other.IsEnabled());
}

} // namespace
} // namespace Testing
