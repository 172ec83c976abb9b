#include "views/scene/components/DragDropObject.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"

namespace Zemra::Zarar::Components {

void DragDropObject::Describe(TypeBuilder<DragDropObject>& type) {
    type.Field("IsShowingDragLine", &DragDropObject::IsShowingDragLine)
        .Field("DragLineColor", &DragDropObject::DragLineColor)
        .Field("DragLineThickness", &DragDropObject::DragLineThickness)
        .Method("OnDragStart", &DragDropObject::OnDragStart)
        .Method("OnDragEnd", &DragDropObject::OnDragEnd);
}

void DragDropObject::OnStart() {
    Kelvo::GameObject& object = GetGameObject();
    if (!object.GetComponent<Kelvo::Rigidbody>()) {
        auto& body = object.AddComponent<Kelvo::Rigidbody>();
        body.FreezePosition = true;
        body.FreezeRotation = true;
    }
    if (IsShowingDragLine) {
        auto& line = object.GetOrAddComponent<Kelvo::LineRenderer>();
        line.StartWidth = DragLineThickness;
        line.StartColor = DragLineColor;
        line.SetEnabled(false);
        _dragLine = line;
    }
}

void DragDropObject::OnDragStart() {
    const Ptr<Kelvo::UICamera::MouseOrTouch> touch = Kelvo::UICamera::GetCurrentTouch();
    if (!touch || touch->pressed != &GetGameObject() || !IsEnabled() || !GetGameObject().IsActiveInHierarchy() ||
        !Target) {
        return;
    }
    _isDragging = true;
    _startPosition = GetTransform().GetLocalPosition();
    _dragLineStartPoint = GetColliderCenter();
    OnDragEventHandler(*this);
    TouchedCollider = nullptr;
}

void DragDropObject::OnDrag(Kelvo::Vector2 delta) {
    Super::OnDrag(delta);
    if (IsShowingDragLine && _isDragging && _dragLine) {
        _dragLine->SetPosition(0, GetColliderCenter());
        _dragLine->SetPosition(1, _dragLineStartPoint);
        _dragLine->SetEnabled(true);
    }
}

void DragDropObject::OnDragEnd() {
    _isDragging = false;
    // A drag that the window ended, losing the focus with the button held, puts its object back wherever it was.
    if (const Ptr<Kelvo::UICamera::MouseOrTouch> touch = Kelvo::UICamera::GetCurrentTouch(); touch && touch->canceled) {
        TouchedCollider = nullptr;
    }
    if (IsShowingDragLine && _dragLine) {
        _dragLine->SetEnabled(false);
    }
    OnDragEndEventHandler(*this);
}

void DragDropObject::OnTriggerEnter(Kelvo::Collider& other) {
    if (_isDragging && other.GetGameObject().GetName() == "Hologram" && TouchedCollider != &other) {
        TouchedCollider = other;
    }
}

// Only the hologram that was noted is forgotten: the object may still lie on a neighbouring one.
void DragDropObject::OnTriggerExit(Kelvo::Collider& other) {
    if (_isDragging && other.GetGameObject().GetName() == "Hologram" && TouchedCollider == &other) {
        TouchedCollider = nullptr;
    }
}

void DragDropObject::SetBackToStartPosition() {
    if (_startPosition) {
        GetTransform().SetLocalPosition(*_startPosition);
    }
}

Kelvo::Vector3 DragDropObject::GetColliderCenter() const {
    const Ptr<Kelvo::Collider> collider = GetGameObject().GetComponent<Kelvo::Collider>();
    return collider ? collider->GetBounds().Center : GetTransform().GetPosition();
}

} // namespace Zemra::Zarar::Components
