/*
 * Declares bindings for vectors in two layers: the first handles conversion and the echo of its
 * own writes, the second adds polling for scene values. A concrete class supplies just GetValue
 * and SetValue, as the one for local Euler angles does. Direction and InitialValue then decide
 * which side may write and which side wins at the start.
 */
#pragma once

#include "platform/math/Vector.h"
#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

ENUM(WexaBindingDirection, TwoWay, ModelToViewOnly, ViewToModelOnly);
ENUM(WexaBindingInitialValue, TakeFromModel, TakeFromView);

/// The base of the bindings that show a vector.
class WexaVector3Binding : public WexaBinding {
    PLAIN_OBJECT(WexaVector3Binding, WexaBinding)

public:
    Kelvo::Vector3 GetVector3Value() const;
    void SetVector3Value(Kelvo::Vector3 value);

protected:
    virtual void ApplyNewValue(Kelvo::Vector3 newValue) = 0;
    void OnChange() override;

private:
    // Set only while SetVector3Value writes, so that OnChange skips the change this binding
    // caused.
    bool _ignoreChanges = false;
};

/// For a vector of the scene that announces no changes: it is compared once in each frame.
class WexaPollingVector3Binding : public WexaVector3Binding {
    OBJECT(WexaPollingVector3Binding, WexaVector3Binding)

public:
    WexaBindingDirection Direction = WexaBindingDirection::TwoWay;
    WexaBindingInitialValue InitialValue = WexaBindingInitialValue::TakeFromModel;

protected:
    virtual Kelvo::Vector3 GetValue() const = 0;
    virtual void SetValue(Kelvo::Vector3 value) = 0;

    void ApplyNewValue(Kelvo::Vector3 newValue) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void TakeFromView();

    // The vector last read from or sent to the scene, against which OnUpdate compares.
    Kelvo::Vector3 _prevValue;
    // Stays false until a first value is accepted from either side; it matters only with
    // TakeFromView.
    bool _inited = false;
};

class WexaLocalEulerAnglesBinding : public WexaPollingVector3Binding {
    PLAIN_OBJECT(WexaLocalEulerAnglesBinding, WexaPollingVector3Binding)

protected:
    Kelvo::Vector3 GetValue() const override;
    void SetValue(Kelvo::Vector3 value) override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
