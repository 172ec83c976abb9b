#pragma once

#include "views/scene/elements/ElementView.h"

class BaseHighlightableObject;

namespace Zemra::Zarar::Views {

/// The view of a slot. It hangs the held element under the slot's anchor, and keeps the hologram that shows where
/// the element in the learner's hand would go.
class PlaceholderView : public ElementView {
    PLAIN_OBJECT(PlaceholderView, ElementView)

public:
    void Init(ViewModels::Placeholder& viewModel, Ptr<IView> parent);

    ViewModels::Placeholder& GetPlaceholder() const;
    /// The child "Container", made on first use. Null while the view has no object.
    Ptr<Kelvo::GameObject> GetContainerGameObject();
    /// That of the held element; for an empty slot, of its own collider or of the first template that it accepts.
    float GetColliderSurfaceArea() override;

    void Show() override;
    void Hide() override;

    /// After the scene has taken up a change of the held element, and at each show.
    Event<> CurrentElementChanged;

protected:
    void CreateGameObject() override;
    void FindMeshGameObject(bool /*adjustPosition*/) override {}
    bool GetAllowTransformUpdate() const override { return true; }

private:
    void ApplyCurrentElement();
    /// The held element flashes as long as it or an element above it is emphasized.
    void FlashWithEmphasizedAncestor(ViewModels::Element& element, BaseHighlightableObject& highlight);
    void UpdateHologramObject();
    void ApplyHaloOffset(Kelvo::Vector3 offset);
    Ptr<Kelvo::Collider> FindAcceptedTemplateCollider() const;

    Weak<Kelvo::GameObject> _containerObject;
    Weak<Kelvo::GameObject> _hologramObject;
    bool _usesClosurePivot = false;
};

} // namespace Zemra::Zarar::Views
