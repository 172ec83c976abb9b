/*
 * Drives DragDropObject with a simulated mouse and checks how the cup follows, which collider the
 * drag reports, and when its start and end handlers run. A test puts a cup on the floor, turns
 * world x values into pointer positions through the fixture's camera, and runs frames so that
 * input and physics reach the component. Handlers are attached before the first frame, and the
 * button goes down only once the pointer is over the cup.
 */
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/events/UICamera.h"
#include "support/SceneTest.h"
#include "support/WidgetTest.h"
#include "views/scene/components/DragDropObject.h"

namespace {

using namespace Kelvo;
using Testing::IsNear;
using Zemra::Zarar::Components::DragDropObject;

/// A camera 5 m above the floor looks straight down, so that a pixel across the middle of the screen is about
/// 8 mm on the floor, and pointer drags carry objects across the floor.
class DraggingTest : public Testing::SceneTest {
protected:
    DraggingTest() {
        RegisterWidgetTypes();
        GameObject& eye = GameObject::Create("Eye");
        eye.GetTransform().SetPosition({0, 5, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        eye.AddComponent<Camera>();
        eye.AddComponent<UICamera>().EventType = CameraEventType::World;
    }

    // Converts a point on the floor's x axis into pixels. It takes the front of the camera list,
    // so it holds only while the fixture's eye is the first camera.
    static Vector2 OnScreen(float x) {
        const Camera& camera = *Camera::GetAll().front();
        const Vector3 point = camera.WorldToScreenPoint({x, 0, 0});
        return {point.x, point.y};
    }

    // The size goes to the collider and the transform keeps its scale, so lengths are in metres: a
    // width of 0.5 centred at x = 1 covers 0.75 to 1.25.
    static GameObject& AddBox(std::string name, Vector3 center, Vector3 size, bool isTrigger) {
        GameObject& box = GameObject::Create(std::move(name));
        box.GetTransform().SetPosition(center);
        auto& collider = box.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetTrigger(isTrigger);
        return box;
    }

    struct Cup {
        GameObject& Object;
        DragDropObject& Drag;
    };

    /// A cup on the floor's middle that drags itself at its own scale.
    static Cup AddCup() {
        GameObject& cup = AddBox("Cup", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
        auto& drag = cup.AddComponent<DragDropObject>();
        drag.Target = cup.GetTransform();
        drag.Scale = {1, 1, 1};
        return {cup, drag};
    }
};

// The holograms overlap: the left one covers x from 0.75 to 1.25, the right one from 1.05 to 1.55.
// The cup is 0.2 wide, so at 0.85 it meets only the left one, at 1.15 it overlaps both and the one
// entered last wins, and at 1.45 it meets only the right one.
TEST_F(DraggingTest, TheHologramUnderTheObjectIsTheOneItWasLastPushedInto) {
    auto [cup, drag] = AddCup();
    GameObject& left = AddBox("Hologram", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    GameObject& right = AddBox("Hologram", {1.3f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    int starts = 0;
    int ends = 0;
    drag.OnDragEventHandler += {Testing::Owner(), [&] { ++starts; }};
    drag.OnDragEndEventHandler += {Testing::Owner(), [&] {
                                       ++ends;
                                       drag.SetBackToStartPosition();
                                   }};
    RunFrames();
    // The test adds no Rigidbody itself; the component has brought one by the end of the first
    // frame.
    EXPECT_TRUE(cup.GetComponent<Rigidbody>());

    Testing::Pointer::MoveTo(OnScreen(0));
    InputFeed::SetMouseButton(0, true);
    const std::vector<std::pair<float, GameObject*>> path = {
        {0.5f, nullptr}, {0.85f, &left}, {1.15f, &right}, {1.45f, &right}};
    for (const auto& [x, touched] : path) {
        Testing::Pointer::MoveTo(OnScreen(x));
        RunFrames(2);
        EXPECT_NEAR(cup.GetTransform().GetPosition().x, x, 0.05f);
        EXPECT_EQ(drag.TouchedCollider, touched ? touched->GetComponent<BoxCollider>() : nullptr) << "at " << x;
    }
    Testing::Pointer::MoveTo(OnScreen(2.5f));
    RunFrames(2);
    EXPECT_EQ(drag.TouchedCollider, nullptr) << "no hologram is left under it";
    InputFeed::SetMouseButton(0, false);
    RunFrames();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_THAT(cup.GetTransform().GetPosition(), IsNear({0, 0, 0}));
}

/// A drag that the window ends, losing the focus with the button held over a hologram, ends as one let go of over
/// nothing: no hologram takes the object.
TEST_F(DraggingTest, ADragThatTheWindowEndsDropsNothing) {
    auto [cup, drag] = AddCup();
    GameObject& hologram = AddBox("Hologram", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    std::vector<Ptr<Collider>> releasedOver;
    // The collider is read inside the end handler, so the list records what the drag reports at
    // the moment it ends.
    drag.OnDragEndEventHandler += {Testing::Owner(), [&] { releasedOver.emplace_back(drag.TouchedCollider); }};
    RunFrames();
    // The release comes first and the cancel second, which fixes the meaning of releasedOver[0]
    // and releasedOver[1] below.
    for (const bool isCanceled : {false, true}) {
        Testing::Pointer::MoveTo(OnScreen(0));
        RunFrames(2);
        InputFeed::SetMouseButton(0, true);
        for (const float x : {0.4f, 0.8f, 1.0f}) {
            Testing::Pointer::MoveTo(OnScreen(x));
            RunFrames(2);
        }
        ASSERT_EQ(drag.TouchedCollider, hologram.GetComponent<BoxCollider>());
        if (isCanceled) {
            InputFeed::ReleaseAll();
        } else {
            InputFeed::SetMouseButton(0, false);
        }
        RunFrames(2);
        // No handler puts the cup back here, and the next pass presses at x = 0 again, so the cup
        // has to be there.
        cup.GetTransform().SetPosition({0, 0, 0});
    }
    ASSERT_EQ(releasedOver.size(), 2U);
    EXPECT_EQ(releasedOver[0], hologram.GetComponent<BoxCollider>()) << "let go of, the drag ends over the hologram";
    EXPECT_EQ(releasedOver[1], nullptr) << "ended by the window, the drag ends over nothing";
}

TEST_F(DraggingTest, APointerThatMovesLessThanTheThresholdLeavesTheObject) {
    auto [cup, drag] = AddCup();
    // The threshold is a distance on the floor: a move of 0.2 stays under 0.3 and leaves the cup
    // alone, while 0.6 exceeds it and carries the cup along.
    drag.DragThreshold = 0.3f;
    RunFrames();
    Testing::Pointer::MoveTo(OnScreen(0));
    InputFeed::SetMouseButton(0, true);
    Testing::Pointer::MoveTo(OnScreen(0.2f));
    RunFrames(2);
    EXPECT_THAT(cup.GetTransform().GetPosition(), IsNear({0, 0, 0}));
    Testing::Pointer::MoveTo(OnScreen(0.6f));
    RunFrames(2);
    EXPECT_GT(cup.GetTransform().GetPosition().x, 0.3f);
    InputFeed::SetMouseButton(0, false);
    RunFrames();
}

} // namespace
