#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Switches all colliders of its own object at once, and tells others of it.
class ColliderEnabler : public Kelvo::Component {
    PLAIN_OBJECT(ColliderEnabler, Kelvo::Component)

public:
    bool AreCollidersEnabled() const { return _areCollidersEnabled; }
    /// Switches and raises the event also when the flag stays the same.
    void SetCollidersEnabled(bool areEnabled);

    Event<bool> EnabledChanged;

private:
    // These concern the component itself, which no caller means.
    using Component::IsEnabled;
    using Component::SetEnabled;

    bool _areCollidersEnabled = false;
};

} // namespace Zemra::Zarar::Components
