/*
 * Feeds raw mouse, key and touch events to InputFeed and checks what Input reports frame by frame.
 * Events wait in the feed until RunFrames takes them up, and some must wait for a further frame so
 * that a short press or touch is not lost. ReleaseAll stands for the loss of focus. The last test
 * drives the simulated headset with the same mouse events.
 */
#include "platform/headset/SimulatedHeadset.h"
#include "platform/input/Input.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;

namespace {

using Inputs = SceneTest;

// The four events spread over three frames: move and press, then release, then the second move.
// The position therefore still reads (10, 20) in the frame of the release.
TEST_F(Inputs, AClickBetweenTwoFramesIsSeenWhereItHappened) {
    InputFeed::MoveMouse({10, 20});
    InputFeed::SetMouseButton(0, true);
    InputFeed::SetMouseButton(0, false);
    InputFeed::MoveMouse({50, 20});
    EXPECT_TRUE(InputFeed::IsPending());

    RunFrames();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(0));
    EXPECT_TRUE(InputFeed::IsPending()) << "The release waits for the next frame";
    RunFrames();
    EXPECT_TRUE(Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetMousePosition(), (Vector2{10, 20}));
    EXPECT_TRUE(InputFeed::IsPending()) << "The move after the release waits for the next frame";
    RunFrames();
    EXPECT_FALSE(InputFeed::IsPending());
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The move of 40 from x = 10 to 50 gives 4, a tenth of the distance.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4);
}

TEST_F(Inputs, KeysRepeatAndAreLetGoWithTheFocus) {
    InputFeed::SetKey(KeyCode::A, true);
    // A second press without a release is a key repeat: it counts as typed but not as a new key
    // down.
    InputFeed::SetKey(KeyCode::A, true);
    RunFrames(2);
    EXPECT_TRUE(Input::GetKeyTyped(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    InputFeed::ReleaseAll();
    RunFrames();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

/// The window lets go of a held button as it loses the focus: the press ends, and is told apart from a release, also
/// where it began in the same frame.
TEST_F(Inputs, AButtonLetGoOfWithTheFocusIsCancelledNotReleased) {
    // With 0 frames the press is still waiting when the focus goes. One frame must then show its
    // end, although an ordinary press and release take two.
    for (const int framesHeld : {0, 1, 3}) {
        InputFeed::SetMouseButton(0, true);
        RunFrames(framesHeld);
        InputFeed::ReleaseAll();
        RunFrames();
        EXPECT_TRUE(Input::GetMouseButtonUp(0)) << framesHeld;
        EXPECT_TRUE(Input::GetMouseButtonCanceled(0)) << framesHeld;
        EXPECT_FALSE(Input::GetMouseButtonReleased(0)) << framesHeld;
        EXPECT_FALSE(Input::GetMouseButton(0)) << framesHeld;
        RunFrames();
        EXPECT_FALSE(Input::GetMouseButtonCanceled(0)) << "a frame later";
        InputFeed::SetMouseButton(0, false);
        RunFrames();
        EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the learner's release after the focus went lets go of nothing";
    }
    // The ordinary click for comparison, run for two frames because its release waits for the
    // second.
    InputFeed::SetMouseButton(0, true);
    InputFeed::SetMouseButton(0, false);
    RunFrames(2);
    EXPECT_TRUE(Input::GetMouseButtonReleased(0));
    EXPECT_FALSE(Input::GetMouseButtonCanceled(0));
}

TEST_F(Inputs, ATouchGoesThroughItsPhases) {
    // The touch has the identifier 3 but is read at index 0. Its move waits a frame so that Began
    // is seen, and then gives the delta 4 - 1 = 3.
    InputFeed::SetTouch(3, {1, 1}, TouchPhase::Began);
    InputFeed::SetTouch(3, {4, 1}, TouchPhase::Moved);
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, (Vector2{3, 0}));
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    InputFeed::SetTouch(3, {4, 1}, TouchPhase::Ended);
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // An ended touch is reported for one frame and then leaves the list.
    RunFrames();
    EXPECT_EQ(Input::GetTouchCount(), 0);
}

TEST_F(Inputs, TheSimulatedHeadsetFollowsTheMouseAndRecentres) {
    EXPECT_FALSE(Headset::Current().IsPresent());
    Headset::SetCurrent(Make<SimulatedHeadset>());
    InputFeed::SetMouseButton(1, true);
    InputFeed::MoveMouse({450, 0});
    RunFrames(2);
    // The left eye sits 0.032 to the side of the head's centre. Its offset now lies along z, which
    // shows that the 450 of mouse movement made a quarter turn, 0.2 degrees for each unit.
    EXPECT_THAT(Headset::Current().GetLocalPose(TrackedNode::LeftEye).Position, IsNear({0, 0, 0.032f}));
    Headset::Current().Recenter();
    // No frame runs in between, so the new centre must apply to the pose at once.
    EXPECT_EQ(Headset::Current().GetLocalPose(TrackedNode::CenterEye).Rotation, Quaternion::Identity);
}

} // namespace
