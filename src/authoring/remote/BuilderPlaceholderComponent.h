#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::ViewModels {
class Placeholder;
}

namespace Zemra::Zarar::Builder::Components {

/// Shows a marker on an empty placeholder that lies on a surface, so that the author can see and click the slot.
class BuilderPlaceholderComponent : public Kelvo::Component {
    PLAIN_OBJECT(BuilderPlaceholderComponent, Kelvo::Component)

public:
    /// The packaged object template of the marker.
    static constexpr std::string_view EmptyPlaceholderLocation = "EmptyPlaceholder/EmptyPlaceholder";

    void Initialize(ViewModels::Placeholder& placeholder);

    /// Null until the marker is first needed.
    Ptr<Kelvo::GameObject> GetVisualization() const { return _emptyPlaceholderVisualization; }

protected:
    void OnDestroy() override;

private:
    void UpdateVisualization();
    void AlignCollider(Kelvo::GameObject& marker);
    void Unsubscribe();

    Weak<ViewModels::Placeholder> _placeholderViewModel;
    Weak<Kelvo::GameObject> _emptyPlaceholderVisualization;
};

} // namespace Zemra::Zarar::Builder::Components
