/*
 * Answers a request for a function by finding its input preset and reading the controller and
 * mouse at that moment. `Initialize` has to run first, because with an empty map each request
 * returns an error. Only the right button keeps state between calls, the time of its last press.
 */
#include "foundation/environment/ExplorationInputScheme.h"

#include "foundation/scene/ValueExtensions.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Services {
namespace {

using namespace Kelvo;
using InputResult = ExplorationInputScheme::InputResult;

constexpr int LeftButton = 0;
constexpr int RightButton = 1;
/// A shorter press of the right button is a click, not the start of a move.
constexpr float HoldSeconds = 0.25f;

InputResult ReadVrPointerPosition() {
    const Vector3 angles = Helpers::Extensions::KelvoExtensions::ConvertAngleTo180(
        Headset::Current().GetController().Orientation.EulerAngles());
    InputResult result;
    // Yaw becomes the horizontal value and negated pitch the vertical one: angles of x = 10, y =
    // 30 give (30, -10, 0).
    result.Vector3 = {angles.y, -angles.x, 0};
    return result;
}

InputResult ReadLeftMouseButton() {
    InputResult result = ReadVrPointerPosition();
    result.Bool = Headset::Current().GetController().Click.IsHeld || Input::GetMouseButton(LeftButton);
    return result;
}

InputResult ReadMouseScroll() {
    InputResult result;
    result.Vector2 = Input::GetMouseScrollDelta();
    result.Float = result.Vector2.y;
    return result;
}

} // namespace

ExplorationInputScheme& ExplorationInputScheme::Default() {
    return Global<ExplorationInputScheme>();
}

void ExplorationInputScheme::Initialize() {
    _functions = {{FunctionPreset::GlobalPosition, InputPreset::VrPointerPosition},
                  {FunctionPreset::Translate, InputPreset::RightMouseButton},
                  {FunctionPreset::Rotate, InputPreset::LeftMouseButton},
                  {FunctionPreset::Scale, InputPreset::MouseScroll}};
}

InputResult ExplorationInputScheme::GetInputResult(FunctionPreset function) {
    if (const auto mapped = _functions.find(function); mapped != _functions.end()) {
        switch (mapped->second) {
        case InputPreset::VrPointerPosition:
            return ReadVrPointerPosition();
        case InputPreset::LeftMouseButton:
            return ReadLeftMouseButton();
        case InputPreset::RightMouseButton:
            return ReadRightMouseButton();
        case InputPreset::MouseScroll:
            return ReadMouseScroll();
        // Has no reader, so it ends in the same error as an unmapped function.
        case InputPreset::MousePosition:
            break;
        }
    }
    InputResult unmapped;
    // The other fields keep their defaults, so only `Error` tells this result from an idle input.
    unmapped.Error = "No input was registered.";
    return unmapped;
}

InputResult ExplorationInputScheme::ReadRightMouseButton() {
    const ControllerButton appButton = Headset::Current().GetController().App;
    // The press is stamped before the hold test, or a new press would be measured from the
    // previous one.
    if (appButton.WasPressed || Input::GetMouseButtonDown(RightButton)) {
        _tick = Time::GetTime();
    }
    InputResult result = ReadVrPointerPosition();
    // Pressed at 10.0 s, the button still reads false at 10.2 and turns true at 10.3 if held. The
    // pointer position is filled in either way.
    result.Bool = (appButton.IsHeld || Input::GetMouseButton(RightButton)) && Time::GetTime() - _tick > HoldSeconds;
    return result;
}

} // namespace Zemra::Zarar::Services
