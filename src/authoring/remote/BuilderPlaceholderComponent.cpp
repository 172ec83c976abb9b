/*
 * Shows a marker on a placeholder while it is empty and its parent is a surface. Initialize
 * subscribes to the two changes that can alter this, the current element and the parent, and both
 * lead to UpdateVisualization, which works out the state afresh. The marker is created when first
 * needed and afterwards only switched on and off.
 */
#include "authoring/remote/BuilderPlaceholderComponent.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::Builder::Components {

void BuilderPlaceholderComponent::Initialize(ViewModels::Placeholder& placeholder) {
    // Leaves the earlier placeholder first, so that a repeated call neither listens to two nor
    // twice to the same one.
    Unsubscribe();
    _placeholderViewModel = &placeholder;
    placeholder.CurrentElementChanged += {this, &BuilderPlaceholderComponent::UpdateVisualization};
    placeholder.AddHandler(ViewModels::Base::ParentProperty, {this, &BuilderPlaceholderComponent::UpdateVisualization});
    // The handlers report only later changes, so the present state is applied here.
    UpdateVisualization();
}

void BuilderPlaceholderComponent::OnDestroy() {
    Unsubscribe();
}

// Without a placeholder there is nothing to remove, so it may be called repeatedly.
void BuilderPlaceholderComponent::Unsubscribe() {
    if (const Ptr<ViewModels::Placeholder> placeholder = _placeholderViewModel) {
        placeholder->CurrentElementChanged -= {this, &BuilderPlaceholderComponent::UpdateVisualization};
        placeholder->RemoveHandler(ViewModels::Base::ParentProperty,
                                   {this, &BuilderPlaceholderComponent::UpdateVisualization});
    }
    _placeholderViewModel = nullptr;
}

// Only an empty slot on a surface shows the marker; a hand, for one, does not.
void BuilderPlaceholderComponent::UpdateVisualization() {
    const Ptr<ViewModels::Placeholder> placeholder = _placeholderViewModel;
    const bool isShown =
        placeholder && !placeholder->GetCurrentElement() && Is<ViewModels::Surface>(placeholder->GetParent());
    Ptr<Kelvo::GameObject> marker = _emptyPlaceholderVisualization;
    if (isShown) {
        if (!marker) {
            const auto source = Kelvo::Resources::Load<Kelvo::GameObject>(EmptyPlaceholderLocation);
            if (!source) {
                throw PlatformException("Cannot find the template {0}.", EmptyPlaceholderLocation);
            }
            marker = &source->Instantiate(&GetTransform());
            marker->GetTransform().ResetLocal();
            _emptyPlaceholderVisualization = marker;
            AlignCollider(*marker);
        }
        marker->SetActive(true);
    } else if (marker && marker->IsActiveSelf()) {
        marker->SetActive(false);
    }
}

// Fits this object's collider to the marker's, not the other way round, once when the marker is
// created. The size grows by one percent around the same center: an edge of 2 becomes 2.02, which
// is 0.01 more on each side. If either collider is missing, this is logged and the marker still
// appears.
void BuilderPlaceholderComponent::AlignCollider(Kelvo::GameObject& marker) {
    const Ptr<Kelvo::BoxCollider> own = GetComponent<Kelvo::BoxCollider>();
    if (!own) {
        DebugHelper::Log(LogCategory::PlatformBuilder, "Cannot AlignCollider: parent collider is not found.");
        return;
    }
    const Ptr<Kelvo::BoxCollider> markerCollider = marker.GetComponent<Kelvo::BoxCollider>();
    if (!markerCollider) {
        DebugHelper::Log(LogCategory::PlatformBuilder, "Cannot AlignCollider: child collider is not found.");
        return;
    }
    own->SetCenter(markerCollider->GetCenter());
    own->SetSize(markerCollider->GetSize() * 1.01f);
}

} // namespace Zemra::Zarar::Builder::Components
