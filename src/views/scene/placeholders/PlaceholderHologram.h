#pragma once

#include "addons/utilities/SceneUtilities.h"
#include "platform/math/Geometry.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"

namespace Kelvo {
class BoxCollider;
class Mesh;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class IHandController;
}

namespace Zemra::Zarar::Components {

/// The combined mesh of an element as its halo shows it, and where that element's closure sits.
class Hologram : public Object {
    PLAIN_OBJECT(Hologram, Object)

public:
    void Init(Kelvo::Mesh& mesh, Kelvo::Vector3 offset);

    Ref<Kelvo::Mesh> Mesh;
    Kelvo::Vector3 Offset;
};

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
    std::vector<ContainerObject> FindCandidates(ViewModels::Placeholder& placeholder, bool& showsMainHalo) const;
    const ContainerObject& Choose(const std::vector<ContainerObject>& candidates) const;
    void ShowSkinnedHalo(Ptr<Kelvo::Mesh> mesh);
    void FitColliders(const Kelvo::Bounds& bounds);
    void ClearHalo();

    std::vector<ContainerObject> _shownHalos;
    Weak<Kelvo::GameObject> _skinnedCopy;
    Weak<Kelvo::BoxCollider> _dropBox;
};

} // namespace Zemra::Zarar::Components
