#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "support/WidgetTest.h"

namespace Kelvo {
namespace {

namespace Pointer = Testing::Pointer;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class Recorder : public Component {
    OBJECT(Recorder, Component)

public:
    std::vector<std::string> Take() { return std::exchange(_heard, {}); }

private:
    void Hear(std::string message) { _heard.push_back(std::move(message)); }

    std::vector<std::string> _heard;
};

void Recorder::Describe(TypeBuilder<Recorder>& type) {
    type.Method("OnHover", [](Recorder& self, bool on) { self.Hear(on ? "over" : "out"); })
        .Method("OnHover_Hand", [](Recorder& self, bool on) { self.Hear(on ? "hand over" : "hand out"); })
        .Method("OnPress", [](Recorder& self, bool on) { self.Hear(on ? "down" : "up"); })
        .Method("OnSelect", [](Recorder& self, bool on) { self.Hear(on ? "select" : "deselect"); })
        .Method("OnTooltip", [](Recorder& self, bool on) { self.Hear(on ? "tip" : "no tip"); })
        .Method("OnClick", [](Recorder& self) { self.Hear("click"); })
        .Method("OnDoubleClick", [](Recorder& self) { self.Hear("double"); })
        .Method("OnDragStart", [](Recorder& self) { self.Hear("drag"); })
        .Method("OnDrop", [](Recorder& self) { self.Hear("drop"); })
        .Method("OnScroll", [](Recorder& self, float delta) { self.Hear(Format("scroll {0:0.00}", delta)); });
}

/// Has a reach of 2, as the player's has.
class ReachingCamera : public UICamera {
    PLAIN_OBJECT(ReachingCamera, UICamera)

public:
    float Distance = 5;

    float GetClickDistance() override { return 2; }
    float DistanceToPlayer(Ptr<GameObject>) override { return Distance; }

protected:
    void NotifyUsingHand(Ptr<GameObject> target, std::string_view name, const Value& argument) override {
        Notify(Distance < 2 ? target : nullptr, name, argument);
    }
};

class TouchPad : public Object, public IPointerController {
public:
    float Y = 0;

    bool IsReady() const override { return true; }
    bool IsClickDown() const override { return false; }
    bool IsClickUp() const override { return false; }
    bool IsTouchDown() const override { return false; }
    bool IsTouchUp() const override { return false; }
    bool IsTouching() const override { return true; }
    Vector2 GetTouchPosition() const override { return {0, Y}; }
};

class EventCamera : public Testing::WidgetTest {
protected:
    Recorder& AddTarget(Vector2 center) { return AddHitArea(*Root, center, 100, 100).AddComponent<Recorder>(); }

    static Camera& AddSceneCamera() {
        auto& camera = GameObject::Create("Player").AddComponent<Camera>();
        camera.CullingMask = ~Layers::MaskOf(Layers::GUI);
        camera.GetGameObject().AddComponent<UICamera>().EventType = CameraEventType::World;
        return camera;
    }
};

TEST_F(EventCamera, ClicksSelectAndTwoQuickOnesMakeADoubleClick) {
    Recorder& target = AddTarget({});
    Pointer::MoveTo(OnScreen({}));
    EXPECT_EQ(target.Take().back(), "hand over");
    RunSeconds(1);
    EXPECT_THAT(target.Take(), ElementsAre("tip")) << "a resting pointer hovers only once";

    Pointer::Click(OnScreen({}));
    EXPECT_THAT(target.Take(), ElementsAre("no tip", "down", "up", "select", "click"));
    RunSeconds(0.24);
    Pointer::Click(OnScreen({}));
    EXPECT_THAT(target.Take(), ElementsAre("down", "up", "click", "double"));
    RunSeconds(0.4);
    UICamera::GetEventHandler()->Click();
    EXPECT_THAT(target.Take(), ElementsAre("down", "up", "click"));

    Pointer::Click(OnScreen({300, 0}));
    EXPECT_THAT(target.Take(), ElementsAre("out", "deselect"));
}

TEST_F(EventCamera, ADragDropsAndASlipStillClicksWhatWasPressed) {
    Recorder& left = AddTarget({-50, 0});
    Recorder& right = AddTarget({50, 0});
    Pointer::Drag(OnScreen({-50, 0}), OnScreen({50, 0}));
    EXPECT_THAT(left.Take(), testing::AllOf(Contains("drag"), Not(Contains("click"))));
    EXPECT_THAT(right.Take(), Contains("drop"));

    Pointer::Drag(OnScreen({-1, 0}), OnScreen({2, 0}));
    EXPECT_THAT(left.Take(), Contains("click"));
    EXPECT_THAT(right.Take(), Not(Contains("click")));
}

TEST_F(EventCamera, ATapClicksOnceAndACancelledTouchNever) {
    Recorder& target = AddTarget({});
    for (const TouchPhase end : {TouchPhase::Canceled, TouchPhase::Ended}) {
        InputFeed::SetTouch(0, OnScreen({}), TouchPhase::Began);
        RunFrames();
        InputFeed::SetTouch(0, OnScreen({30, 0}), end);
        RunFrames(3);
        EXPECT_EQ(std::ranges::count(target.Take(), "click"), end == TouchPhase::Ended ? 1 : 0);
    }
    EXPECT_EQ(UICamera::GetCurrentScheme(), ControlScheme::Touch);
}

TEST_F(EventCamera, APointerAtMinusInfinityHitsNothing) {
    Recorder& target = AddTarget({});
    Pointer::MoveTo(OnScreen({}));
    target.Take();
    Pointer::Click(Vector2::One * -Mathf::Infinity);
    EXPECT_THAT(target.Take(), ElementsAre("out"));
    Pointer::Click(OnScreen({}));
    EXPECT_THAT(target.Take(), Contains("click"));
}

TEST_F(EventCamera, TheOverlayCoversTheSceneAndTheDeeperWidgetWinsOnATurnedScreen) {
    Camera& camera = AddSceneCamera();
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<UIPanel>();
    screen.GetTransform().SetPositionAndRotation({0, 0, 1}, Quaternion::Euler(10, 40, 0));
    screen.GetTransform().SetLocalScale(Vector3::One * 0.001f);
    GameObject& front = AddHitArea(screen, {100, 0}, 50, 50);
    front.GetComponent<UIWidget>()->SetDepth(1);
    GameObject& back = AddHitArea(screen, {}, 400, 300);
    GameObject& overlay = AddHitArea(*Root, {}, 20, 20);

    const auto pick = [&](Vector3 local) {
        const Vector3 point = camera.WorldToScreenPoint(screen.GetTransform().TransformPoint(local));
        return &UICamera::GetObjectInPosition(point)->GetGameObject();
    };
    EXPECT_EQ(pick({100, 0, 0}), &front);
    EXPECT_EQ(pick({-100, 0, 0}), &back);
    EXPECT_EQ(pick({0, 0, 0}), &overlay);
    Root->GetComponent<UIPanel>()->SetAlpha(0);
    EXPECT_EQ(pick({0, 0, 0}), &back);
}

TEST_F(EventCamera, TheHandHoversOnlyWithinReach) {
    OverlayCamera->GetComponent<UICamera>()->DestroyImmediate();
    auto& camera = OverlayCamera->GetGameObject().AddComponent<ReachingCamera>();
    Recorder& target = AddTarget({});
    Pointer::MoveTo(OnScreen({}));
    RunFrames(2);
    EXPECT_THAT(target.Take(), ElementsAre("over", "out", "over"));

    camera.Distance = 1;
    RunFrames(2);
    EXPECT_THAT(target.Take(), ElementsAre("over", "hand over"));
    camera.Distance = 3;
    RunFrames(2);
    EXPECT_THAT(target.Take(), ElementsAre("out", "over"));
}

TEST_F(EventCamera, ATouchPadScrollsOnceTheSwipeIsLongEnough) {
    Recorder& target = AddTarget({});
    Pointer::MoveTo(OnScreen({}));
    RunSeconds(1);
    target.Take();
    const auto pad = Make<TouchPad>();
    UICamera::SetVrMode(true);
    UICamera::SetPointerController(pad);
    for (const float y : {0.05f, 0.1f, 0.11f}) {
        pad->Y = y;
        RunFrames();
    }
    EXPECT_THAT(target.Take(), ElementsAre("scroll 0.37", "scroll 0.04"));
}

TEST_F(EventCamera, ADraggedObjectWaitsInItsDeadZoneAndKeepsToItsAxes) {
    Camera& camera = AddSceneCamera();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 0, 3});
    box.AddComponent<BoxCollider>();
    auto& drag = box.AddComponent<UIDragObject>();
    drag.Target = box.GetTransform();
    drag.Scale = {1, 0, 0};
    drag.DragThreshold = 0.3f;
    const auto onFace = [&](float x, float y) { return camera.WorldToScreenPoint({x, y, 2.5f}).XY(); };

    Pointer::Drag(onFace(0, 0), onFace(0.2f, 0));
    EXPECT_THAT(box.GetTransform().GetPosition(), Testing::IsNear({0, 0, 3}));
    Pointer::Drag(onFace(0, 0), onFace(1, 1));
    EXPECT_THAT(box.GetTransform().GetPosition(), Testing::IsNear({1, 0, 3}));
}

TEST_F(EventCamera, EventsGoToTheFirstListedOfTheDeepestCameras) {
    const auto addCamera = [](const char* name, float depth) -> UICamera& {
        auto& camera = GameObject::Create(name).AddComponent<Camera>();
        camera.Depth = depth;
        return camera.GetGameObject().AddComponent<UICamera>();
    };
    UICamera& first = addCamera("First", 100);
    UICamera& second = addCamera("Second", 100);
    UICamera& lower = addCamera("Lower", 50);
    GameObject::Create("Without a view").AddComponent<UICamera>();
    EXPECT_EQ(UICamera::GetEventHandler(), &first);
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(UICamera::GetEventHandler(), &second);
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &second);
    second.GetComponent<Camera>()->Depth = 10;
    EXPECT_EQ(UICamera::GetEventHandler()->GetName(), "Lower");
    EXPECT_EQ(UICamera::FindCameraForLayer(0)->GetName(), "Lower");
    first.GetGameObject().SetActive(true);
    first.GetComponent<Camera>()->Depth = 10;
    EXPECT_EQ(UICamera::FindCameraForLayer(0)->GetName(), "Lower");
    first.GetComponent<Camera>()->CullingMask = 0;
    second.GetComponent<Camera>()->Depth = 60;
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &second) << "one that does not see the layer is passed over";
    // Listed now: Second, Lower, Without a view, First.
    first.GetComponent<Camera>()->CullingMask = Layers::AllMask;
    first.GetComponent<Camera>()->Depth = 70;
    lower.GetComponent<Camera>()->Depth = 70;
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &lower);
}

TEST_F(EventCamera, AViewAddedToOrTakenFromAnEventObjectCountsAtOnce) {
    auto& lowerView = GameObject::Create("Lower").AddComponent<Camera>();
    lowerView.Depth = 50;
    UICamera& lower = lowerView.GetGameObject().AddComponent<UICamera>();
    UICamera& viewless = GameObject::Create("Without a view").AddComponent<UICamera>();
    EXPECT_EQ(UICamera::GetEventHandler(), &lower);
    EXPECT_EQ(viewless.GetCamera(), nullptr);

    Camera& view = viewless.GetGameObject().AddComponent<Camera>();
    view.Depth = 100;
    EXPECT_EQ(UICamera::GetEventHandler(), &viewless);
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &viewless);
    view.DestroyImmediate();
    EXPECT_EQ(UICamera::GetEventHandler(), &lower);
    EXPECT_EQ(UICamera::FindCameraForLayer(0), &lower);
}

} // namespace
} // namespace Kelvo
