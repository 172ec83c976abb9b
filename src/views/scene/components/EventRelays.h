#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Tells plain objects that its scene object was selected or destroyed.
class EventBroadcast : public Kelvo::Component {
    OBJECT(EventBroadcast, Kelvo::Component)

public:
    void ClearAllEvents();

    Event<Kelvo::GameObject&> OnDestroyed;
    Event<Kelvo::GameObject&, bool> OnSelected;

protected:
    void OnDestroy() override;

private:
    void OnSelect(bool isSelected) { OnSelected(GetGameObject(), isSelected); }
};

/// Reports the first frame in which its object is active, and then removes itself.
class GameObjectActiveListener : public Kelvo::Component {
    PLAIN_OBJECT(GameObjectActiveListener, Kelvo::Component)

public:
    /// With the root of the object's tree, and the object.
    Event<Kelvo::GameObject&, Kelvo::GameObject&> Active;

protected:
    void OnUpdate() override;
};

/// Shows a plain text while the pointer rests on its widget.
class TooltipTrigger : public Kelvo::Component {
    OBJECT(TooltipTrigger, Kelvo::Component)

public:
    std::string Tooltip;

private:
    void OnTooltip(bool show);
};

} // namespace Zemra::Zarar::Components
