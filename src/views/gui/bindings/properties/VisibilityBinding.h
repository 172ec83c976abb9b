#pragma once

#include "views/gui/bindings/WexaBooleanBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Marks a tree whose visibility has a binding of its own, so that the bindings above leave it alone.
class VisibilityBinding : public WexaBooleanBinding {
    PLAIN_OBJECT(VisibilityBinding, WexaBooleanBinding)
};

/// Switches the renderers, the particles and the widget panels of an element's objects.
class ElementVisibilityBinding : public VisibilityBinding {
    PLAIN_OBJECT(ElementVisibilityBinding, VisibilityBinding)

public:
    static void UpdateComponentsRecursively(const Kelvo::Transform& target, bool isEnabled);

    void ApplyNewValue(bool newValue) override { UpdateComponentsRecursively(GetTransform(), newValue); }
};

} // namespace Zemra::Zarar::Helpers::Ploma
