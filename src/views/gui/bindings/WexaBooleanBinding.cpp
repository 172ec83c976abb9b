/*
 * Turns a bound value into a truth value and hands it to ApplyNewValue, which a subclass overrides
 * to show it. Changes from the view model come in through OnChange, input from the widget goes out
 * through ApplyInputValue, and both apply the same inversion. A shared flag keeps a write by the
 * widget from being shown again. The transform variant uses the result to pick one of two numbers
 * for a single coordinate.
 */
#include "views/gui/bindings/WexaBooleanBinding.h"

#include "core/bindings/Binding.h"
#include "foundation/logging/DebugHelper.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaBooleanBinding::Describe(TypeBuilder<WexaBooleanBinding>& type) {
    type.Field("CheckType", &WexaBooleanBinding::CheckType)
        .Field("Reference", &WexaBooleanBinding::Reference)
        .Field("DefaultValue", &WexaBooleanBinding::DefaultValue)
        .Field("Invert", &WexaBooleanBinding::Invert);
}

void WexaBooleanBinding::OnChange() {
    if (!GetBinding()) {
        return;
    }
    const Value value = GetBoundValue();
    const bool isTrue = value.IsNull() ? false : value.As<bool>();
    if (_ignoreValueChange) {
        return;
    }
    // The inequality acts as an exclusive or: a bound true with Invert set gives true != true, so
    // false is applied.
    ApplyNewValue(isTrue != Invert);
}

void WexaBooleanBinding::ApplyInputValue(bool inputValue) {
    if (CheckType != CHECK_TYPE::BOOLEAN || !GetBinding()) {
        return;
    }
    _ignoreValueChange = true;
    // Clears the flag on every way out, an exception included; left set, it would mute all later
    // changes.
    const Finally reset([this] { _ignoreValueChange = false; });
    SetBoundValue(inputValue != Invert);
}

void WexaBooleanBinding::ApplyNewValue(bool /*newValue*/) {
    DebugHelper::LogError(LogCategory::General, "Not supposed to be here for " + Path);
}

void WexaTransformVariantBinding::Describe(TypeBuilder<WexaTransformVariantBinding>& type) {
    type.Field("target", &WexaTransformVariantBinding::target)
        .Field("falseValue", &WexaTransformVariantBinding::falseValue)
        .Field("trueValue", &WexaTransformVariantBinding::trueValue);
}

void WexaTransformVariantBinding::ApplyNewValue(bool newValue) {
    const float value = newValue ? trueValue : falseValue;
    Kelvo::Transform& transform = GetTransform();
    std::array<Kelvo::Vector3, 3> parts{transform.GetLocalPosition(), transform.GetLocalEulerAngles(),
                                        transform.GetLocalScale()};
    // The order of Target carries the meaning: the quotient picks position, angles or scale, the
    // remainder picks x, y or z. Ry is 4, so 4 / 3 = 1 selects the angles and 4 % 3 = 1 their y.
    const int index = static_cast<int>(target);
    Kelvo::Vector3& part = parts.at(static_cast<std::size_t>(index / 3));
    (index % 3 == 0 ? part.x : index % 3 == 1 ? part.y : part.z) = value;
    transform.SetLocalPosition(parts[0]);
    transform.SetLocalEulerAngles(parts[1]);
    transform.SetLocalScale(parts[2]);
}

} // namespace Zemra::Zarar::Helpers::Ploma
