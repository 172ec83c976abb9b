#pragma once

#include "authoring/protocol/Service.h"
#include "core/properties/PropertyCallbacks.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::Builder::Services {

/// Keeps two properties consistent while the author edits: at most one default state per state group, and at
/// most one startup scene.
class ConsistentPropertyService : public Service {
    OBJECT(ConsistentPropertyService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    /// Marks one scene as the startup scene when the document marks none. The builder does this before it makes
    /// any service, and a document that cannot be settled stops it there.
    static void EnsureIsStartupSceneInitialized(Zarar::Interfaces::IEngine& engine);

    /// The objects that give up the property when it becomes true on the object: the other states of a state
    /// group for `IsDefault`, the engine's other scenes for `IsStartupScene`; none for any other property.
    static std::vector<Ref<DependencyObject>> GetRivals(DependencyObject& object, const DependencyProperty& property);

private:
    void OnAnyPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    bool _isRegistered = false;
};

} // namespace Zemra::Zarar::Builder::Services
