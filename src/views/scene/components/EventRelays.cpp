/*
 * Passes moments in a scene object's life on to whoever subscribed: selection, destruction and the
 * first update in which it is active. A tooltip's text also goes from here to the platform's
 * tooltip.
 */
#include "views/scene/components/EventRelays.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UITooltip.h"

namespace Zemra::Zarar::Components {

void EventBroadcast::Describe(TypeBuilder<EventBroadcast>& type) {
    type.Method("OnSelect", &EventBroadcast::OnSelect);
}

void EventBroadcast::ClearAllEvents() {
    OnDestroyed.Clear();
    OnSelected.Clear();
}

void EventBroadcast::OnDestroy() {
    OnDestroyed(GetGameObject());
    // Handlers go only after the call above; cleared earlier, nobody would hear of the
    // destruction.
    ClearAllEvents();
}

void GameObjectActiveListener::OnUpdate() {
    if (!GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    Active(GetTransform().GetRoot().GetGameObject(), GetGameObject());
    Destroy();
}

void TooltipTrigger::Describe(TypeBuilder<TooltipTrigger>& type) {
    type.Field("Tooltip", &TooltipTrigger::Tooltip).Method("OnTooltip", &TooltipTrigger::OnTooltip);
}

void TooltipTrigger::OnTooltip(bool show) {
    if (show) {
        Kelvo::UITooltip::Show(Tooltip, &GetTransform());
    }
}

} // namespace Zemra::Zarar::Components
