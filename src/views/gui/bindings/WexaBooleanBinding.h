#pragma once

#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// The base of the bindings that show a truth value. No value counts as false.
class WexaBooleanBinding : public WexaBinding {
    OBJECT(WexaBooleanBinding, WexaBinding)

public:
    NESTED_ENUM(CHECK_TYPE, BOOLEAN, EQUAL_TO_REFERENCE, GREATER_THAN_REFERENCE, LESS_THAN_REFERENCE, EMPTY);

    /// Only `BOOLEAN` lets the widget write back.
    CHECK_TYPE CheckType = CHECK_TYPE::BOOLEAN;
    double Reference = 0;
    bool DefaultValue = false;
    bool Invert = false;

    /// Writes the widget's value into the view model, without showing it again.
    virtual void ApplyInputValue(bool inputValue);
    virtual void ApplyNewValue(bool newValue);

protected:
    void OnChange() override;

private:
    bool _ignoreValueChange = false;
};

/// Switches one coordinate of its object's local pose between two numbers.
class WexaTransformVariantBinding : public WexaBooleanBinding {
    OBJECT(WexaTransformVariantBinding, WexaBooleanBinding)

public:
    NESTED_ENUM(Target, Px, Py, Pz, Rx, Ry, Rz, Sx, Sy, Sz);

    Target target = Target::Px;
    float falseValue = 0;
    float trueValue = 0;

    void ApplyNewValue(bool newValue) override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
