/*
 * Feeds key states into a running engine and checks which navigation events come out, in what
 * order, and when none may come. The fixture subscribes to the controller's NavigationInput and
 * appends what it raises to Raised; SetKey changes a key, and the Step after it runs the frame in
 * which the controller sees the change. Modifiers are held down across several presses, because
 * what the controller remembers of them from earlier frames is part of what is tested. The last
 * test leaves the controller aside and checks the static switch for keyboard capture.
 */
#include "accessibility/KeyboardNavigationInputController.h"

#include "accessibility/KeyboardNavigationController.h"
#include "foundation/environment/KelvoHelper.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Application.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UICamera.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationInputController;
using Accessibility::KeyboardNavigationInputEventType;
using Kelvo::KeyCode;
using Kelvo::InputFeed::SetKey;
using testing::ElementsAre;
using testing::IsEmpty;
using enum KeyboardNavigationInputEventType;

/// A real engine whose frames carry the injected keys to the input controller.
class KeyboardNavigationInputControllerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene("");
        _input = Make<KeyboardNavigationInputController>(GetEngine());
        _input->NavigationInput +=
            {Testing::Owner(), [this](KeyboardNavigationInputEventType type) { Raised.push_back(type); }};
    }
    void TearDown() override { _input->Destroy(); }

    /// Presses the keys together in one frame, and lets them go in the next.
    std::vector<KeyboardNavigationInputEventType> Press(std::initializer_list<KeyCode> keys) {
        Raised.clear();
        for (const KeyCode key : keys) {
            SetKey(key, true);
        }
        Step();
        // Copied before the keys are let go, so an event raised by the release is not in the
        // result; the next clear drops it.
        auto pressed = Raised;
        for (const KeyCode key : keys) {
            SetKey(key, false);
        }
        Step();
        return pressed;
    }

    std::vector<KeyboardNavigationInputEventType> Raised;
    Ref<KeyboardNavigationInputController> _input;
};

TEST_F(KeyboardNavigationInputControllerTest, EachKeyRaisesItsEventsInOrder) {
    // Return and the keypad's Enter each raise a lab room event and then a kivtab event, and the
    // comparison is sensitive to that order. With both side arrows down in one frame only the left
    // one counts, and a key without a meaning raises nothing.
    const std::vector<std::pair<std::vector<KeyCode>, std::vector<KeyboardNavigationInputEventType>>> cases{
        {{KeyCode::Space}, {ToggleKivtab}},
        {{KeyCode::LeftArrow}, {LabRoomSelectPrevious}},
        {{KeyCode::RightArrow}, {LabRoomSelectNext}},
        {{KeyCode::Return}, {LabRoomClick, KivtabClick}},
        {{KeyCode::KeypadEnter}, {LabRoomClick, KivtabClick}},
        {{KeyCode::Backspace}, {LabRoomStepBack, KivtabSelectPrevious}},
        {{KeyCode::Tab}, {KivtabSelectNext}},
        {{KeyCode::UpArrow}, {KivtabScrollUp}},
        {{KeyCode::DownArrow}, {KivtabScrollDown}},
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, {LabRoomSelectPrevious}},
        {{KeyCode::A}, {}},
    };
    for (const auto& [keys, expected] : cases) {
        Raised.clear();
        for (const KeyCode key : keys) {
            SetKey(key, true);
        }
        Step();
        EXPECT_EQ(Raised, expected) << ToText(keys.front());
        for (const KeyCode key : keys) {
            SetKey(key, false);
        }
        Step();
    }
}

TEST_F(KeyboardNavigationInputControllerTest, ControlShiftAndADigitRaiseOnlyTheHighestShortcut) {
    // The modifiers go down in a frame of their own and stay down through the presses below. One
    // is from the left side and one from the right, so either side has to count.
    SetKey(KeyCode::LeftControl, true);
    SetKey(KeyCode::RightShift, true);
    Step();
    EXPECT_THAT(Press({KeyCode::Alpha3}), ElementsAre(GlobalShortcut3));
    EXPECT_THAT(Press({KeyCode::Keypad5}), ElementsAre(GlobalShortcut5));
    // Two digits in one frame give one event, that of the higher digit: 2 and 7 raise only
    // shortcut 7.
    EXPECT_THAT(Press({KeyCode::Alpha2, KeyCode::Alpha7}), ElementsAre(GlobalShortcut7));
    // A shortcut ends the update: Return with it does not click.
    EXPECT_THAT(Press({KeyCode::Alpha1, KeyCode::Return}), ElementsAre(GlobalShortcut1));

    SetKey(KeyCode::RightShift, false);
    Step();
    EXPECT_THAT(Press({KeyCode::Alpha3}), IsEmpty()) << "Control without Shift is no shortcut";
    EXPECT_THAT(Press({KeyCode::Space}), ElementsAre(ToggleKivtab));
    EXPECT_THAT(Press({KeyCode::RightArrow}), ElementsAre(LabRoomSelectNext));
    SetKey(KeyCode::LeftControl, false);
    Step();
    EXPECT_THAT(Press({KeyCode::RightShift, KeyCode::Alpha3}), IsEmpty());
}

TEST_F(KeyboardNavigationInputControllerTest, TypingIntoATextFieldNavigatesNowhereAndMissesTheModifiers) {
    auto& field = Kelvo::GameObject::Create("Field");
    field.AddComponent<Kelvo::UIInput>();
    SetKey(KeyCode::LeftControl, true);
    SetKey(KeyCode::LeftShift, true);
    Step();
    // Selected only after the step above, so that the controller has already seen both modifiers
    // go down. From here on the field has the keys, and neither Backspace nor Control, Shift and 4
    // raise anything.
    Kelvo::UICamera::SetSelectedObject(&field);
    EXPECT_THAT(Press({KeyCode::Backspace}), IsEmpty());
    EXPECT_THAT(Press({KeyCode::Alpha4}), IsEmpty());
    // Control comes up while the field has the keys: the controller still takes it for held.
    SetKey(KeyCode::LeftControl, false);
    Step();
    Kelvo::UICamera::SetSelectedObject(nullptr);
    EXPECT_THAT(Press({KeyCode::Alpha4}), ElementsAre(GlobalShortcut4));
    // The next transition of Control outside the field puts it right.
    EXPECT_THAT(Press({KeyCode::RightControl}), IsEmpty());
    EXPECT_THAT(Press({KeyCode::Alpha4}), IsEmpty());
    SetKey(KeyCode::LeftShift, false);
    Step();
    field.Destroy();
}

TEST_F(KeyboardNavigationInputControllerTest, NothingIsRaisedAfterDestroy) {
    // TearDown calls Destroy once more after this, so a second call has to be harmless.
    _input->Destroy();
    EXPECT_THAT(Press({KeyCode::Space}), IsEmpty());
}

TEST_F(KeyboardNavigationInputControllerTest, OnlyABrowserBuildTakesTheKeyboardFromItsPage) {
    Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    Accessibility::KeyboardNavigationController::SetWebGLKeyboard(false);
    EXPECT_TRUE(Kelvo::Input::IsKeyboardCaptured());
    // Has to be checked before the platform changes, since the calls below log this very phrase.
    // The first call differs from the second in the platform alone: outside WebGL it neither
    // changes the capture nor logs.
    EXPECT_FALSE(Log.Contains("keyboard capture"));

    Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
    Accessibility::KeyboardNavigationController::SetWebGLKeyboard(false);
    EXPECT_FALSE(Kelvo::Input::IsKeyboardCaptured());
    EXPECT_TRUE(Log.Contains("Kelvo WebGL keyboard capture set to False"));
    Accessibility::KeyboardNavigationController::SetWebGLKeyboard(true);
    EXPECT_TRUE(Kelvo::Input::IsKeyboardCaptured());
    EXPECT_TRUE(Log.Contains("Kelvo WebGL keyboard capture set to True"));
}

} // namespace
