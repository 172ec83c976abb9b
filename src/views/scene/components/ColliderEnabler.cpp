#include "views/scene/components/ColliderEnabler.h"

#include "platform/physics/Collider.h"

namespace Zemra::Zarar::Components {

void ColliderEnabler::SetCollidersEnabled(bool areEnabled) {
    _areCollidersEnabled = areEnabled;
    for (const Ptr<Kelvo::Collider> collider : GetComponents<Kelvo::Collider>()) {
        collider->SetEnabled(areEnabled);
    }
    EnabledChanged(areEnabled);
}

} // namespace Zemra::Zarar::Components
