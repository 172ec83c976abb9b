/*
 * Compares the current input with the position kept from the frame before and raises events that
 * ask for a move, a turn or a change of scale, leaving the object's transform alone. In each
 * update the steps read _lastPosition first and it is refreshed last, so a drag yields the
 * distance covered since the previous frame.
 */
#include "views/scene/exploration/ExplorationObjectTransform.h"

#include "foundation/environment/ExplorationInputScheme.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "settings/Setup.h"

#include <cmath>

namespace Zemra::Zarar::Components {

using Input = Services::ExplorationInputScheme;
using Function = Input::FunctionPreset;
using Kelvo::Vector3;

void ExplorationObjectTransform::Describe(TypeBuilder<ExplorationObjectTransform>& type) {
    type.Field("TranslateSpeedFactor", &ExplorationObjectTransform::TranslateSpeedFactor)
        .Field("TranslateSpeedFactorVR", &ExplorationObjectTransform::TranslateSpeedFactorVR)
        .Field("RotateSpeedFactor", &ExplorationObjectTransform::RotateSpeedFactor)
        .Field("RotateSpeedFactorVR", &ExplorationObjectTransform::RotateSpeedFactorVR)
        .Field("TranslateSpeed", &ExplorationObjectTransform::TranslateSpeed)
        .Field("RotateSpeed", &ExplorationObjectTransform::RotateSpeed)
        .Field("ScaleRate", &ExplorationObjectTransform::ScaleRate)
        .Field("MinScale", &ExplorationObjectTransform::MinScale)
        .Field("MaxScale", &ExplorationObjectTransform::MaxScale)
        .Method("OnStarted", &ExplorationObjectTransform::OnStarted);
}

bool ExplorationObjectTransform::IsHeadset() {
    return Settings::Setup::Default().IsOVRMode();
}

// The position is stored before Started is raised, so the first update measures from the real
// input position and not from the field's initial value.
void ExplorationObjectTransform::OnStart() {
    _lastPosition = Input::Default().GetInputResult(Function::GlobalPosition).Vector3;
    Started();
}

void ExplorationObjectTransform::OnUpdate() {
    const float deltaTime = Kelvo::Time::GetDeltaTime();
    Translate(deltaTime);
    Rotate(deltaTime);
    Scale(deltaTime);
    _lastPosition = Input::Default().GetInputResult(Function::GlobalPosition).Vector3;
}

// With the default factor of 0.5, a drag of 10 along x in a 0.02 second frame asks for 0.5 * 10 *
// 1 * 0.02 = 0.1.
void ExplorationObjectTransform::Translate(float deltaTime) {
    const Input::InputResult input = Input::Default().GetInputResult(Function::Translate);
    if (!input.Bool) {
        return;
    }
    const Vector3 d = input.Vector3 - _lastPosition;
    const float k = IsHeadset() ? TranslateSpeedFactorVR : TranslateSpeedFactor;
    PositionChanging(Vector3{k * d.x * TranslateSpeed.x, k * d.y * TranslateSpeed.y, k * d.z * TranslateSpeed.z} *
                     deltaTime);
}

void ExplorationObjectTransform::Rotate(float deltaTime) {
    const Input::InputResult input = Input::Default().GetInputResult(Function::Rotate);
    if (!input.Bool) {
        return;
    }
    Vector3 d = input.Vector3 - _lastPosition;
    const bool isHeadset = IsHeadset();
    // A controller never holds quite still.
    if (isHeadset && d.SqrMagnitude() < 0.002f) {
        // The limit is on the squared length: a shift of 0.04 gives 0.0016 and counts as rest,
        // while 0.05 gives 0.0025 and turns the object.
        d = Vector3::Zero;
    }
    const float k = isHeadset ? RotateSpeedFactorVR : RotateSpeedFactor;
    RotationChanging(Vector3{k * d.x * RotateSpeed.x, k * d.y * RotateSpeed.y, k * d.z * RotateSpeed.z} *
                     (deltaTime * -1));
}

void ExplorationObjectTransform::Scale(float deltaTime) {
    const float amount = Input::Default().GetInputResult(Function::Scale).Float;
    if (Kelvo::Mathf::Approximately(amount, 0)) {
        return;
    }
    // The sign tells growing from shrinking, so the range is checked on the size alone: with the
    // defaults -0.5 passes and -1.5 is dropped, not clamped.
    const float size = std::abs(amount);
    if (size < MinScale || size > MaxScale) {
        return;
    }
    ScaleChanging(amount * deltaTime * ScaleRate);
}

} // namespace Zemra::Zarar::Components
