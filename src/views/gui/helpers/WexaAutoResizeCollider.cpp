/*
 * Polls the widgets under an object and fits one collider around their joined bounds. Once the
 * interval has passed, an update compares the children and widgets with the remembered state and
 * resizes on a difference. A resize that could not finish leaves the component dirty, so later
 * ticks try again. Widgets can also set off a resize between ticks through their ColliderResized
 * event.
 */
#include "views/gui/helpers/WexaAutoResizeCollider.h"

#include "foundation/scene/BoundsExtensions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIWidget.h"

namespace Zemra::Zarar::Components {

void WexaAutoResizeCollider::Describe(TypeBuilder<WexaAutoResizeCollider>& type) {
    type.Field("CheckLocalScale", &WexaAutoResizeCollider::CheckLocalScale)
        .Field("CheckPosition", &WexaAutoResizeCollider::CheckPosition)
        .Field("UpdateInterval", &WexaAutoResizeCollider::UpdateInterval);
}

bool WexaAutoResizeCollider::ResizeCollider() {
    if (!_widgetInfos) {
        return false;
    }
    // Dead widgets are dropped by collecting afresh before the loop below dereferences the
    // entries.
    if (std::ranges::any_of(*_widgetInfos, [](const WidgetInfo& info) { return !IsAlive(info.Widget); })) {
        CollectWidgets();
    }
    std::optional<Kelvo::Bounds> all;
    for (const WidgetInfo& info : *_widgetInfos) {
        if (!info.Widget->IsEnabled()) {
            return false;
        }
        const Kelvo::Bounds bounds = info.Widget->CalculateBounds(GetTransform());
        // The first widget's bounds seed the union; starting from default bounds would draw
        // whatever those cover into the collider.
        all = all.value_or(bounds);
        all->Encapsulate(bounds);
    }
    const Kelvo::Bounds bounds = all.value_or(Kelvo::Bounds());
    Helpers::Extensions::KelvoExtensions::UpdateCenterAndSize(GetGameObject().GetComponent<Kelvo::Collider>(),
                                                              bounds.Center, bounds.Size);
    return true;
}

void WexaAutoResizeCollider::OnUpdate() {
    if (Kelvo::Time::GetTime() - _lastTick < UpdateInterval) {
        return;
    }
    _lastTick = Kelvo::Time::GetTime();
    if (_isDirty || NoticeChange()) {
        _isDirty = !ResizeCollider();
    }
}

bool WexaAutoResizeCollider::NoticeChange() {
    // The count starts at 0, so the first children found bring the first collection.
    if (const int count = GetTransform().GetChildCount(); std::exchange(_currentChildCount, count) != count) {
        CollectWidgets();
        return true;
    }
    return _widgetInfos && std::ranges::any_of(*_widgetInfos, [this](WidgetInfo& info) {
               if (!IsAlive(info.Widget)) {
                   return true;
               }
               const Kelvo::Vector3 position = info.Widget->GetTransform().GetLocalPosition();
               const Kelvo::Vector3 scale = info.Widget->GetTransform().GetLocalScale();
               // A change found ends the search, so a second moved widget still differs from its
               // record at the next tick and costs one more resize.
               return (CheckPosition && std::exchange(info.LocalPosition, position) != position) ||
                      (CheckLocalScale && std::exchange(info.LocalScale, scale) != scale);
           });
}

void WexaAutoResizeCollider::CollectWidgets() {
    // Old handlers go first, or a widget collected again would call ResizeCollider twice for one
    // event.
    ReleaseWidgets();
    _widgetInfos.emplace();
    for (const auto widget : GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>()) {
        widget->ColliderResized += {this, [this] { ResizeCollider(); }};
        widget->AutoResizeBoxCollider = true;
        _widgetInfos->push_back(
            {widget->GetTransform().GetLocalPosition(), widget->GetTransform().GetLocalScale(), widget});
    }
}

void WexaAutoResizeCollider::ReleaseWidgets() {
    for (const WidgetInfo& info : std::exchange(_widgetInfos, {}).value_or(std::vector<WidgetInfo>())) {
        if (info.Widget) {
            info.Widget->ColliderResized.RemoveAllOf(*this);
        }
    }
}

} // namespace Zemra::Zarar::Components
