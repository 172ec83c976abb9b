#pragma once

#include "views/gui/bindings/properties/VisibilityBinding.h"

namespace Kelvo {
class BoxCollider;
class Mesh;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class IHandController;
}

namespace Zemra::Zarar::Components {

/// A ghost of the element that a placeholder would accept. While it shows, the slot can be clicked and dropped on.
class PlaceholderHologram : public Helpers::Ploma::VisibilityBinding {
    PLAIN_OBJECT(PlaceholderHologram, Helpers::Ploma::VisibilityBinding)

public:
    static constexpr std::string_view DEFAULT_HIGHLIGHT_SHADER = "Plumvexor/Special/HologramSimple";
    static constexpr std::string_view DEFAULT_HIGHLIGHT_TEXTURE = "HoloRef";

    Ptr<ViewModels::Placeholder> GetPlaceholder();
    /// Null when no hand holds anything.
    Ptr<Interfaces::IHandController> ClosestHandHoldingObject() const;
    void ApplyNewValue(bool newHologramVisibility) override;

    /// With the closure offset of the element that the halo now shows.
    Delegate<void(Kelvo::Vector3)> OnUpdateHalo;

private:
    void SetVisibility(bool isVisible);
    void UpdateHalo(ViewModels::Placeholder& placeholder);
    void ShowSkinnedHalo(Ptr<Kelvo::Mesh> mesh);
    void FitColliders(const Kelvo::Bounds& bounds);

    Weak<Kelvo::GameObject> _skinnedCopy;
    Weak<Kelvo::BoxCollider> _dropBox;
};

} // namespace Zemra::Zarar::Components
