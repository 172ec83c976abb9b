#include "views/scene/base/DraggableView.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/Draggable.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/common/JvdModelExtensions.h"
#include "views/scene/components/DragDropObject.h"
#include "views/scene/placeholders/PlaceholderHologram.h"

namespace Zemra::Zarar::Views {

using Components::DragDropObject;
using ViewModels::Draggable;

void DraggableView::Init(Draggable& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

Draggable& DraggableView::GetDraggable() const {
    return CastOrThrow<Draggable>(GetViewable());
}

void DraggableView::Show() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (GetDraggable().IsDraggable() && object) {
        SetUpDragging(*object);
    }
    Super::Show();
}

void DraggableView::SetUpDragging(Kelvo::GameObject& object) {
    using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
    using Helpers::Extensions::JvdModelExtensions::ToKelvoVector3;
    Draggable& draggable = GetDraggable();
    DragDropObject& drag = object.GetOrAddComponent<DragDropObject>();
    _dragDropObject = drag;
    drag.RestrictWithinPanel = true;
    drag.Target = object.GetTransform();
    drag.Scale = ToKelvoVector3(draggable.GetDragSpeed());
    drag.DragThreshold = draggable.GetDragModeThreshold();
    drag.OnDragEventHandler += {this, &DraggableView::OnDragging};
    drag.OnDragEndEventHandler += {this, &DraggableView::OnReleaseDragging};
    drag.IsShowingDragLine = draggable.GetDragLineOn();
    drag.DragLineThickness = draggable.GetDragLineThickness();
    drag.DragLineColor = ToKelvoColor(draggable.GetDragLineColor());
    draggable.AddHandler(Draggable::IsDragEnabledProperty, {this, &DraggableView::IsDragEnabledChangedHandler});
    drag.SetEnabled(draggable.IsDragEnabled());
}

void DraggableView::Hide() {
    if (const Ptr<DragDropObject> drag = _dragDropObject) {
        drag->OnDragEventHandler -= {this, &DraggableView::OnDragging};
        drag->OnDragEndEventHandler -= {this, &DraggableView::OnReleaseDragging};
        GetDraggable().RemoveHandler(Draggable::IsDragEnabledProperty,
                                     {this, &DraggableView::IsDragEnabledChangedHandler});
    }
    Super::Hide();
}

void DraggableView::IsDragEnabledChangedHandler(bool isEnabled) {
    try {
        if (const Ptr<DragDropObject> drag = _dragDropObject) {
            drag->SetEnabled(isEnabled);
        }
    } catch (const std::exception&) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "Draggable.IsDragEnabledChangedHandler",
                                     std::current_exception());
    }
}

void DraggableView::OnDragging() {
    if (const Ptr<ViewModels::Placeholder> placeholder = GetDraggable().GetParent<ViewModels::Placeholder>()) {
        placeholder->OnPreviewItemDrag();
    }
    GetDraggable().SetIsOnDragging(true);
}

void DraggableView::OnReleaseDragging(DragDropObject& sender) {
    Draggable& draggable = GetDraggable();
    if (const Ptr<Kelvo::Collider> touched = sender.TouchedCollider) {
        const auto hologram = touched->GetGameObject().GetComponent<Components::PlaceholderHologram>();
        const Ptr<ViewModels::Placeholder> target = hologram ? hologram->GetPlaceholder() : nullptr;
        if (target && target->OnDropDraggingElement()) {
            draggable.SetIsOnDragging(false);
            return;
        }
    }
    sender.SetBackToStartPosition();
    if (const Ptr<ViewModels::Placeholder> placeholder = draggable.GetParent<ViewModels::Placeholder>()) {
        placeholder->OnItemDragCancel();
    }
    draggable.SetIsOnDragging(false);
}

} // namespace Zemra::Zarar::Views
