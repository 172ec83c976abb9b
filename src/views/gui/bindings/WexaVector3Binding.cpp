/*
 * Carries vectors between a view model and the scene, converting between their two vector types on
 * the way. Model changes arrive through OnChange and end in ApplyNewValue; scene changes are found
 * by comparing the current value with the remembered one in OnUpdate. The ignore flag stops the
 * echo of a write to the model, and the remembered value stops the echo of a write to the scene.
 */
#include "views/gui/bindings/WexaVector3Binding.h"

#include "core/bindings/Binding.h"
#include "platform/scene/Transform.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Helpers::Ploma {

// View models keep their vectors in the model's type, the scene in its own.
Kelvo::Vector3 WexaVector3Binding::GetVector3Value() const {
    const Value value = GetBoundValue();
    if (const std::optional<Model::Vector3> vector = value.TryAs<Model::Vector3>()) {
        return Extensions::JvdModelExtensions::ToKelvoVector3(*vector);
    }
    return value.As<Kelvo::Vector3>();
}

void WexaVector3Binding::SetVector3Value(Kelvo::Vector3 value) {
    _ignoreChanges = true;
    const Finally reset([this] { _ignoreChanges = false; });
    const Ptr<Core::MarkupExtensions::Bindings::Binding> binding = GetBinding();
    // The binding's declared type decides the conversion, so a property of the model's vector type
    // never receives a scene vector.
    if (binding && binding->IsOfType(TypeOf<Model::Vector3>())) {
        SetBoundValue(Extensions::JvdModelExtensions::ToModelVector3(value));
    } else {
        SetBoundValue(value);
    }
}

void WexaVector3Binding::OnChange() {
    if (!GetBinding() || _ignoreChanges) {
        return;
    }
    ApplyNewValue(GetVector3Value());
}

void WexaPollingVector3Binding::Describe(TypeBuilder<WexaPollingVector3Binding>& type) {
    type.Field("Direction", &WexaPollingVector3Binding::Direction)
        .Field("InitialValue", &WexaPollingVector3Binding::InitialValue);
}

void WexaPollingVector3Binding::OnStart() {
    // The base starts first; a model value arriving until then is dropped by ApplyNewValue when
    // the view is to supply the initial value.
    WexaVector3Binding::OnStart();
    if (InitialValue == WexaBindingInitialValue::TakeFromView) {
        TakeFromView();
    }
}

void WexaPollingVector3Binding::TakeFromView() {
    // From here on ApplyNewValue lets later model changes through.
    _inited = true;
    _prevValue = GetValue();
    SetVector3Value(_prevValue);
}

void WexaPollingVector3Binding::ApplyNewValue(Kelvo::Vector3 newValue) {
    // Otherwise the model's value would overwrite the scene's before TakeFromView has read it.
    if (!_inited && InitialValue == WexaBindingInitialValue::TakeFromView) {
        return;
    }
    _inited = true;
    if (Direction != WexaBindingDirection::ViewToModelOnly) {
        // Remembered before it is applied, so that OnUpdate does not take the model's own value
        // for a change in the scene.
        _prevValue = newValue;
        SetValue(newValue);
    }
}

void WexaPollingVector3Binding::OnUpdate() {
    if (Direction == WexaBindingDirection::ModelToViewOnly || !GetBinding()) {
        return;
    }
    const Kelvo::Vector3 value = GetValue();
    if (value != _prevValue) {
        _prevValue = value;
        SetVector3Value(value);
    }
}

Kelvo::Vector3 WexaLocalEulerAnglesBinding::GetValue() const {
    return GetTransform().GetLocalEulerAngles();
}

void WexaLocalEulerAnglesBinding::SetValue(Kelvo::Vector3 value) {
    GetTransform().SetLocalEulerAngles(value);
}

} // namespace Zemra::Zarar::Helpers::Ploma
