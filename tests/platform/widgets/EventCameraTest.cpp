#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Loop.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "support/Testing.h"
#include "support/WidgetTest.h"

#include <memory>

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
    /// As the lab's camera tells it: within the click distance, not at it.
    bool IsTargetWithinReach(Ptr<GameObject>) override { return Distance < GetClickDistance(); }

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
    /// In place of the overlay's event camera, one with a reach.
    ReachingCamera& UseReachingCamera() {
        OverlayCamera->GetComponent<UICamera>()->DestroyImmediate();
        return OverlayCamera->GetGameObject().AddComponent<ReachingCamera>();
    }

    static Camera& AddSceneCamera() {
        auto& camera = GameObject::Create("Player").AddComponent<Camera>();
        camera.CullingMask = ~Layers::MaskOf(Layers::GUI);
        camera.GetGameObject().AddComponent<UICamera>().EventType = CameraEventType::World;
        return camera;
    }
    /// A thing of the room `distance` along the ray that `camera` casts through `spot`, which hears what reaches it.
    static Recorder& AddThingAt(Camera& camera, Vector2 spot, float distance, const std::string& name) {
        GameObject& thing = GameObject::Create(name);
        thing.GetTransform().SetPosition(camera.ScreenPointToRay(spot).GetPoint(distance));
        thing.AddComponent<BoxCollider>();
        return thing.AddComponent<Recorder>();
    }
    /// The pointer comes to `spot` from a pixel beside it and rests there.
    static void RestThePointerAt(Vector2 spot) {
        Pointer::MoveTo(spot + Vector2{0, 1});
        Pointer::MoveTo(spot);
        RunSeconds(0.5);
    }
    /// A press and release where the pointer rests.
    static void ClickInPlace() {
        InputFeed::SetMouseButton(0, true);
        RunFrames();
        InputFeed::SetMouseButton(0, false);
        RunFrames(2);
    }
    /// Four clicks in place, a third of a second apart, as a learner's clicks go on where a widget went.
    static void ClickOnInPlace() {
        for (int click = 0; click < 4; ++click) {
            ClickInPlace();
            RunSeconds(0.3);
        }
    }
    /// The pointer moves two pixels from `spot`, onto what lies there, and clicks.
    static void MoveAndClick(Vector2 spot) {
        Pointer::MoveTo(spot + Vector2{2, 0});
        RunFrames(2);
        ClickInPlace();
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
    // Back where it was, the pointer aims again once it moves on the screen.
    Pointer::MoveTo(OnScreen({}));
    Pointer::Click(OnScreen({1, 0}));
    EXPECT_THAT(target.Take(), Contains("click"));
}

/// A learner clicking at one spot, or only resting the pointer there, reaches nothing of a widget that comes up under
/// it, however it comes: the pointer must move onto it first, or the view turn, as a deliberate aim does. A touch, a
/// key and a thing of the scene need no aim.
TEST_F(EventCamera, AWidgetThatComesUnderTheRestingPointerTakesNoClickUntilThePointerMoves) {
    const Vector2 spot = OnScreen({});
    const struct {
        const char* How;
        std::function<Recorder&()> Bring;
    } ways[] = {
        {"shown",
         [this]() -> Recorder& {
             Recorder& target = AddTarget({});
             target.GetGameObject().SetActive(false);
             RunFrames(2);
             target.GetGameObject().SetActive(true);
             return target;
         }},
        {"made", [this]() -> Recorder& { return AddTarget({}); }},
        {"risen from below the screen",
         [this]() -> Recorder& {
             Recorder& target = AddTarget({0, -600});
             for (int step = 1; step <= 12; ++step) {
                 target.GetTransform().SetLocalPosition({0, -600 + step * 50.0f, 0});
                 RunFrames();
             }
             return target;
         }},
        {"swapped in for the widget clicked",
         [this]() -> Recorder& {
             Recorder& before = AddTarget({});
             Pointer::Click(OnScreen({1, 0}));
             Pointer::MoveTo(OnScreen({}));
             before.GetGameObject().Destroy();
             return AddTarget({});
         }},
        {"uncovered by a panel that faded",
         [this]() -> Recorder& {
             Recorder& target = AddTarget({});
             GameObject& cover = GameObject::Create("Cover");
             cover.SetLayer(Layers::GUI);
             cover.GetTransform().SetParent(Root->GetTransform(), false);
             UIPanel& panel = cover.AddComponent<UIPanel>();
             panel.SetDepth(10);
             AddHitArea(cover, {}, 300, 300);
             RunFrames(2);
             cover.SetActive(false);
             return target;
         }},
    };
    for (const auto& [how, bring] : ways) {
        Pointer::MoveTo(spot + Vector2{0, 200});
        Pointer::MoveTo(spot);
        Recorder& target = bring();
        for (int click = 0; click < 10; ++click) {
            InputFeed::SetMouseButton(0, true);
            RunFrames();
            InputFeed::SetMouseButton(0, false);
            RunSeconds(0.3);
        }
        EXPECT_THAT(target.Take(), ElementsAre()) << "a widget " << how << " under the resting pointer";

        Pointer::MoveTo(spot + Vector2{1, 0});
        EXPECT_THAT(target.Take(), Contains("over")) << how;
        Pointer::Click(spot + Vector2{1, 0});
        EXPECT_THAT(target.Take(), Contains("click")) << how;
        target.GetGameObject().Destroy();
        RunFrames(2);
    }
}

/// A widget that changes its meaning in place, as a button whose DOWNLOAD turns into START, takes a click only once the
/// pointer has moved onto it again, at whatever step of a click the change comes; a change of another widget, or of a
/// window beside the pointer, takes nothing of a click aimed meanwhile. A move or a finger's landing that the frame of
/// the change reads after the change was made before it, as a move onto CANCEL in the frame whose fixed step ends the
/// download: the learner aimed at what was there.
TEST_F(EventCamera, AWidgetRenewedInPlaceTakesNoClickUntilThePointerMovesAndOneElsewhereLeavesTheAim) {
    const Vector2 spot = OnScreen({});
    Recorder& aimed = AddTarget({});
    GameObject& window = GameObject::Create("Window");
    window.SetLayer(Layers::GUI);
    window.GetTransform().SetParent(Root->GetTransform(), false);
    Recorder& other = AddHitArea(window, {300, 0}, 100, 100).AddComponent<Recorder>();
    // What a frame does before it reads the input fed for it, in its first phase.
    const auto atTheFrameStart = std::make_shared<std::function<void()>>();
    Loop::Subscribe(Loop::Phase::BeginFrame, {Testing::Owner(), [atTheFrameStart] {
                                                  if (*atTheFrameStart) {
                                                      std::exchange(*atTheFrameStart, {})();
                                                  }
                                              }});
    const auto pressAndLetGo = [] {
        InputFeed::SetMouseButton(0, true);
        RunFrames();
        InputFeed::SetMouseButton(0, false);
        RunFrames();
    };
    const struct {
        const char* Moment;
        /// Runs the step of the click at which the change comes.
        std::function<void(const std::function<void()>&)> Click;
    } moments[] = {
        {"in the frame that reads the move onto it, from elsewhere",
         [&](const std::function<void()>& change) {
             Pointer::MoveTo(spot + Vector2{0, 200});
             InputFeed::MoveMouse(spot);
             *atTheFrameStart = change;
             RunFrames();
             pressAndLetGo();
         }},
        {"in the frame that reads a move within it",
         [&](const std::function<void()>& change) {
             InputFeed::MoveMouse(spot + Vector2{0, 2});
             *atTheFrameStart = change;
             RunFrames();
             pressAndLetGo();
         }},
        {"in the frame that reads a finger landing on it",
         [&](const std::function<void()>& change) {
             InputFeed::SetTouch(0, spot, TouchPhase::Began);
             *atTheFrameStart = change;
             RunFrames();
             InputFeed::SetTouch(0, spot, TouchPhase::Ended);
             RunFrames(3);
         }},
        {"in the frame that reads the move onto it and the press",
         [&](const std::function<void()>& change) {
             Pointer::MoveTo(spot + Vector2{0, 200});
             InputFeed::MoveMouse(spot);
             InputFeed::SetMouseButton(0, true);
             *atTheFrameStart = change;
             RunFrames();
             InputFeed::SetMouseButton(0, false);
             RunFrames();
         }},
        {"as the pointer comes to rest",
         [&](const std::function<void()>& change) {
             change();
             RunFrames(3);
             InputFeed::SetMouseButton(0, true);
             RunFrames();
             InputFeed::SetMouseButton(0, false);
             RunFrames();
         }},
        {"with the button held",
         [&](const std::function<void()>& change) {
             InputFeed::SetMouseButton(0, true);
             RunFrames();
             change();
             RunFrames(3);
             InputFeed::SetMouseButton(0, false);
             RunFrames();
         }},
    };
    const struct {
        const char* What;
        std::function<void()> Change;
        bool IsClickKept;
    } changes[] = {
        {"the widget under the pointer", [&] { UICamera::RenewAim(aimed.GetGameObject()); }, false},
        {"a parent of it", [&] { UICamera::RenewAim(*Root); }, false},
        {"another widget", [&] { UICamera::RenewAim(other.GetGameObject()); }, true},
        {"a window beside it", [&] { UICamera::RenewAim(window); }, true},
    };
    for (const auto& [moment, click] : moments) {
        for (const auto& [what, change, isClickKept] : changes) {
            Pointer::MoveTo(spot + Vector2{0, 200});
            Pointer::MoveTo(spot);
            (void)aimed.Take();
            click(change);
            EXPECT_EQ(testing::Matches(Contains("click"))(aimed.Take()), isClickKept) << what << " changed " << moment;

            Pointer::Click(spot + Vector2{1, 0});
            EXPECT_THAT(aimed.Take(), Contains("click"))
                << "a click aimed anew after " << what << " changed " << moment;
        }
    }
    EXPECT_THAT(other.Take(), ElementsAre());
}

/// A press on a widget that a window, or another widget of its panel, rises over before the button is let go clicks
/// neither, at whatever frame of the press it rises and however long the button is held: the learner lets go over
/// what nobody has read, and what it covers is out of reach. Read for a while unclicked, what rose takes a click in
/// place; a widget that rises within the one pressed, as its own label, keeps the click.
TEST_F(EventCamera, APressOnAWidgetThatSomethingRoseOverClicksNeither) {
    const Vector2 spot = OnScreen({});
    Recorder& pressed = AddTarget({});
    GameObject& window = GameObject::Create("Window");
    window.SetLayer(Layers::GUI);
    window.GetTransform().SetParent(Root->GetTransform(), false);
    window.AddComponent<UIPanel>().SetDepth(10);
    Recorder& windowButton = AddHitArea(window, {}, 300, 300).AddComponent<Recorder>();
    window.SetActive(false);
    Recorder& sibling = AddTarget({});
    sibling.GetGameObject().SetActive(false);
    Recorder& own = AddHitArea(pressed.GetGameObject(), {}, 40, 40).AddComponent<Recorder>();
    own.GetGameObject().SetActive(false);
    const struct {
        const char* What;
        GameObject& Rising;
        Recorder& Heard;
        bool IsClickKept;
    } covers[] = {
        {"a window", window, windowButton, false},
        {"a widget of the same panel", sibling.GetGameObject(), sibling, false},
        {"a widget within the one pressed", own.GetGameObject(), own, true},
    };
    const struct {
        const char* Moment;
        int FramesHeldBefore;
        int FramesHeldAfter;
    } moments[] = {
        {"let go in the next frame", 1, 1},
        {"after a few frames", 1, 5},
        {"two frames into the press, let go at once", 2, 1},
        {"held past the reading time", 1, 150},
    };
    for (const auto& [what, rising, heard, isClickKept] : covers) {
        for (const auto& [moment, before, after] : moments) {
            Pointer::MoveTo(spot + Vector2{0, 200});
            Pointer::MoveTo(spot);
            (void)pressed.Take();
            InputFeed::SetMouseButton(0, true);
            RunFrames(before);
            rising.SetActive(true);
            RunFrames(after);
            InputFeed::SetMouseButton(0, false);
            RunFrames(2);
            EXPECT_EQ(testing::Matches(Contains("click"))(pressed.Take()), isClickKept) << what << ", " << moment;
            EXPECT_THAT(heard.Take(), Not(Contains("click"))) << what << ", " << moment;

            if (!isClickKept) {
                RunSeconds(2.5);
                InputFeed::SetMouseButton(0, true);
                RunFrames();
                InputFeed::SetMouseButton(0, false);
                RunFrames(2);
                EXPECT_THAT(heard.Take(), Contains("click")) << "a click in place on " << what << " read, " << moment;
            }
            EXPECT_THAT(pressed.Take(), Not(Contains("click"))) << what << ", " << moment;
            rising.SetActive(false);
            RunFrames(2);
        }
    }
}

TEST_F(EventCamera, ATouchAKeyAndAThingOfTheSceneThatComeUnderTheRestingPointerNeedNoAim) {
    const Vector2 spot = OnScreen({});
    Pointer::MoveTo(spot);
    Recorder& widget = AddTarget({});
    RunFrames(2);
    InputFeed::SetTouch(0, spot, TouchPhase::Began);
    RunFrames();
    InputFeed::SetTouch(0, spot, TouchPhase::Ended);
    RunFrames(3);
    EXPECT_THAT(widget.Take(), Contains("click")) << "a finger lands where it aims";

    UICamera::SetSelectedObject(widget.GetGameObject());
    Pointer::PressKey(KeyCode::Return);
    EXPECT_THAT(widget.Take(), Contains("click")) << "Return presses what the keys chose";

    widget.GetGameObject().SetActive(false);
    Camera& camera = AddSceneCamera();
    GameObject& box = GameObject::Create("Box");
    box.SetActive(false);
    box.GetTransform().SetPosition(camera.ScreenPointToRay(spot).GetPoint(3));
    box.AddComponent<BoxCollider>();
    Recorder& thing = box.AddComponent<Recorder>();
    Pointer::MoveTo(spot + Vector2{0, 1});
    Pointer::MoveTo(spot);
    box.SetActive(true);
    RunSeconds(0.5);
    InputFeed::SetMouseButton(0, true);
    RunFrames();
    InputFeed::SetMouseButton(0, false);
    RunFrames(2);
    EXPECT_THAT(thing.Take(), Contains("click")) << "a vessel put down where the learner clicks is taken up again";
}

/// A widget that goes from under the resting pointer, as a dialogue's last Continue or an answer does when clicked,
/// lays bare what lies behind it: the clicks that go on in place were meant for the widget and reach nothing behind,
/// until the pointer moves or rests unclicked for long enough to see what is there now. It goes at the click that it
/// takes, or with no click, as a window closed by the program. What it lays bare may be there at once, or come frames
/// later, over nothing or over another thing meanwhile, as a tablet's page gives way to the tablet, which turns.
TEST_F(EventCamera, WhatAWidgetLaysBareUnderTheRestingPointerTakesNoClickUntilAimedAt) {
    enum class Behind { AtOnce, AfterNothing, AfterAnotherThing };
    for (const bool goesAtItsClick : {true, false}) {
        for (const Behind behind : {Behind::AtOnce, Behind::AfterNothing, Behind::AfterAnotherThing}) {
            const std::string how = std::string(goesAtItsClick ? "went at its click" : "was closed") +
                                    (behind == Behind::AtOnce         ? ", the box behind it"
                                     : behind == Behind::AfterNothing ? ", nothing and then the box behind it"
                                                                      : ", another thing and then the box behind it");
            const Vector2 spot = OnScreen({});
            Camera& camera = AddSceneCamera();
            Recorder& thing = AddThingAt(camera, spot, 3, "Box");
            GameObject& box = thing.GetGameObject();
            Recorder& other = AddThingAt(camera, spot, 2, "Nearer");
            GameObject& nearer = other.GetGameObject();
            nearer.SetActive(behind == Behind::AfterAnotherThing);
            box.SetActive(behind != Behind::AfterNothing);
            Recorder& widget = AddTarget({});
            RestThePointerAt(spot);
            if (goesAtItsClick) {
                ClickInPlace();
                EXPECT_THAT(widget.Take(), Contains("click")) << "the widget aimed at takes its click, " << how;
            }
            widget.GetGameObject().SetActive(false);
            RunFrames(2);
            ClickInPlace();
            RunSeconds(0.3);
            nearer.SetActive(false);
            box.SetActive(true);
            RunFrames(2);
            ClickOnInPlace();
            EXPECT_THAT(thing.Take(), Not(Contains("click"))) << "clicks going on where the widget was, which " << how;
            EXPECT_THAT(other.Take(), Not(Contains("click"))) << "clicks going on where the widget was, which " << how;
            MoveAndClick(spot);
            EXPECT_THAT(thing.Take(), Contains("click")) << "a click after the pointer moved onto it, " << how;
            widget.GetGameObject().DestroyImmediate();
            box.DestroyImmediate();
            nearer.DestroyImmediate();
            camera.GetGameObject().DestroyImmediate();
            RunFrames(2);
        }
    }
}

TEST_F(EventCamera, WhatComesWhereAWidgetWentTakesNoClickInPlaceHoweverTheGapGoesOn) {
    // What goes on under the pointer between the widget's click and what comes where it was.
    enum class Gap { AnotherWidgetRises, PressHeldAcrossIt, AKeyPressedInIt, AClickAfterReadingTimeOnNothing };
    for (const Gap gap : {Gap::AnotherWidgetRises, Gap::PressHeldAcrossIt, Gap::AKeyPressedInIt,
                          Gap::AClickAfterReadingTimeOnNothing}) {
        const char* how = gap == Gap::AnotherWidgetRises  ? "another widget risen where the widget went"
                          : gap == Gap::PressHeldAcrossIt ? "a press held from the widget across the gap"
                          : gap == Gap::AKeyPressedInIt   ? "a key pressed in the gap"
                                                          : "a click on nothing after the reading time";
        const Vector2 spot = OnScreen({});
        Camera& camera = AddSceneCamera();
        Recorder& thing = AddThingAt(camera, spot, 3, "Box");
        GameObject& box = thing.GetGameObject();
        box.SetActive(false);
        Recorder& widget = AddTarget({});
        Recorder& risen = AddTarget({});
        risen.GetGameObject().SetActive(false);
        RestThePointerAt(spot);
        if (gap == Gap::PressHeldAcrossIt) {
            InputFeed::SetMouseButton(0, true);
            RunFrames();
        }
        widget.GetGameObject().SetActive(false);
        RunFrames(3);
        if (gap == Gap::AKeyPressedInIt) {
            InputFeed::SetKey(KeyCode::RightArrow, true);
            RunFrames();
            InputFeed::SetKey(KeyCode::RightArrow, false);
            RunFrames();
        } else if (gap == Gap::AClickAfterReadingTimeOnNothing) {
            RunSeconds(2.5);
            ClickInPlace();
        }
        Recorder& comes = gap == Gap::AnotherWidgetRises ? risen : thing;
        comes.GetGameObject().SetActive(true);
        RunFrames(2);
        if (gap == Gap::PressHeldAcrossIt) {
            InputFeed::SetMouseButton(0, false);
            RunFrames(2);
        }
        ClickOnInPlace();
        EXPECT_THAT(comes.Take(), Not(Contains("click"))) << "clicks going on where the widget was, with " << how;
        MoveAndClick(spot);
        EXPECT_THAT(comes.Take(), Contains("click")) << "a click after the pointer moved onto it, with " << how;
        widget.GetGameObject().DestroyImmediate();
        risen.GetGameObject().DestroyImmediate();
        box.DestroyImmediate();
        camera.GetGameObject().DestroyImmediate();
        RunFrames(2);
    }
}

/// Where the pointer is first found, or rests while the keys have the say, and what comes under it meanwhile.
struct RestingAim {
    const char* Name;
    bool IsByKeys;
    /// Whether the pointer is first found in the window on the widget, which was there before; else the pointer comes
    /// to rest on nothing, and the widget rises under it later.
    bool IsFoundOnTheWidget;
    /// Whether the pointer rested on the spot with the mouse's say before the keys took over.
    bool HasRestedWithTheMouse;
    /// Whether the view turned under the resting pointer while it was off the screen, as a view moved for the learner.
    bool IsTurnedWhileAway;
    bool IsClicked;
};

class EventCameraRestingAim : public EventCamera, public testing::WithParamInterface<RestingAim> {};

INSTANTIATE_TEST_SUITE_P(
    Orders, EventCameraRestingAim,
    testing::Values(RestingAim{"FoundOnAWidgetByMouse", false, true, false, false, true},
                    RestingAim{"FoundOnAWidgetByKeys", true, true, false, false, true},
                    RestingAim{"FoundOnNothingByMouseAndAWidgetRises", false, false, false, false, false},
                    RestingAim{"FoundOnNothingByKeysAndAWidgetRises", true, false, false, false, false},
                    RestingAim{"RestedOnNothingThenKeysAndAWidgetRises", true, false, true, false, false},
                    RestingAim{"RestedOnAWidgetThenKeys", true, true, true, false, true},
                    RestingAim{"RestedOnNothingThenKeysTurnTheViewAndAWidgetRises", true, false, true, true, false},
                    RestingAim{"RestedOnNothingByMouseTheViewTurnsAndAWidgetRises", false, false, true, true, false}),
    [](const testing::TestParamInfo<RestingAim>& row) { return std::string(row.param.Name); });

/// A pointer that the window first finds on a button, by mouse or while the keys have the say, has aimed at it: its
/// first press clicks it. One that rests, wherever it was found and whoever has the say, takes no click on a button
/// that rose under it, nor on one that a view moved for the learner brought under it, until it has moved onto it.
TEST_P(EventCameraRestingAim, TheFirstPressClicksOnlyWhatThePointerAimedAt) {
    const RestingAim& row = GetParam();
    Camera& camera = AddSceneCamera();
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<UIPanel>();
    screen.GetTransform().SetPosition({0, 0, 2});
    screen.GetTransform().SetLocalScale(Vector3::One * 0.002f);
    Recorder& target = AddHitArea(screen, {}, 200, 200).AddComponent<Recorder>();
    target.GetGameObject().SetActive(row.IsFoundOnTheWidget);
    const Vector2 middle = camera.WorldToScreenPoint({0, 0, 2}).XY();
    RunFrames(2);
    if (row.HasRestedWithTheMouse) {
        Pointer::MoveTo(middle + Vector2{0, 5});
        Pointer::MoveTo(middle);
        RunFrames(3);
        (void)target.Take();
    }
    if (row.IsByKeys) {
        UICamera::YieldToKeys();
    }
    if (!row.HasRestedWithTheMouse) {
        Pointer::MoveTo(middle);
        RunFrames(3);
    }
    if (row.IsTurnedWhileAway) {
        Pointer::MoveTo(Vector2::One * -Mathf::Infinity);
        camera.GetTransform().SetRotation(Quaternion::Euler(0, 1, 0));
        RunFrames(2);
        Pointer::MoveTo(middle);
    }
    target.GetGameObject().SetActive(true);
    RunFrames(3);
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames();
    }
    EXPECT_EQ(testing::Matches(Contains("click"))(target.Take()), row.IsClicked);

    Pointer::MoveTo(middle + Vector2{1, 0});
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames();
    }
    EXPECT_THAT(target.Take(), Contains("click")) << "once moved onto it";
}

/// Under a crosshair the pointer stays in the middle of the screen and the view turns: a turn aims as a move does,
/// while a pointer that leaves the screen and comes back to the same spot has not aimed.
TEST_F(EventCamera, ATurnOfTheViewAimsTheRestingPointerAndAReturnFromOffTheScreenDoesNot) {
    Camera& camera = AddSceneCamera();
    camera.Depth = 10;
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<UIPanel>();
    screen.GetTransform().SetPosition({0, 0, 2});
    screen.GetTransform().SetLocalScale(Vector3::One * 0.002f);
    Recorder& target = AddHitArea(screen, {}, 200, 200).AddComponent<Recorder>();
    target.GetGameObject().SetActive(false);
    const Vector2 middle = camera.WorldToScreenPoint({0, 0, 2}).XY();
    Pointer::MoveTo(middle + Vector2{0, 5});
    Pointer::MoveTo(middle);
    target.GetGameObject().SetActive(true);
    RunFrames(3);
    Pointer::MoveTo(Vector2::One * -Mathf::Infinity);
    Pointer::MoveTo(middle);
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames();
    }
    EXPECT_THAT(target.Take(), ElementsAre());

    camera.GetTransform().SetRotation(Quaternion::Euler(0, 1, 0));
    RunFrames(2);
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames();
    }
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
    ReachingCamera& camera = UseReachingCamera();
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

/// The pointer rests on the target as the learner steps to it or from it: what is entered as within reach, and what
/// is told to lie beyond it, are what a click there takes and refuses, on either side of the edge and at it.
TEST_F(EventCamera, TheReachIsEnteredAndLeftWhereTheClickTakesAndRefuses) {
    ReachingCamera& camera = UseReachingCamera();
    Recorder& target = AddTarget({});
    Pointer::MoveTo(OnScreen({}));
    RunFrames(2);
    const float edge = camera.GetClickDistance();
    for (const float from : {5.0f, 1.0f}) {
        for (const float to : {1.5f, std::nextafter(edge, 0.0f), edge, std::nextafter(edge, 3.0f), 2.5f}) {
            const std::string name = Format("from {0} to {1:F7}", from, to);
            camera.Distance = from;
            RunFrames(2);
            target.Take();
            camera.Distance = to;
            RunFrames(2);
            const bool isTaken = camera.IsTargetWithinReach(&target.GetGameObject());
            const bool wasTaken = from < edge;
            EXPECT_EQ(UICamera::GetBeyondReach(), isTaken ? nullptr : &target.GetGameObject()) << name;
            // Into reach, it is entered with the hand; out of it, the plain hover is left and, a pass later, the
            // kit's hover comes back to it.
            const std::vector<std::string> expected = !wasTaken && isTaken
                                                          ? std::vector<std::string>{"over", "hand over"}
                                                      : wasTaken && !isTaken ? std::vector<std::string>{"out", "over"}
                                                                             : std::vector<std::string>{};
            EXPECT_EQ(target.Take(), expected) << name;
        }
    }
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
