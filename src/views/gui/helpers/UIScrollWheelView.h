#pragma once

#include "platform/widgets/events/Dragging.h"

namespace Zemra::Zarar::Components {

class ColliderEnabler;

/// Lets the wheel move a scroll view only while one of its bars shows. In a headset, dragging does not scroll.
class UIScrollWheelView : public Kelvo::UIDragScrollView {
    OBJECT(UIScrollWheelView, Kelvo::UIDragScrollView)

public:
    /// Whether the object's collider comes and goes with the bars.
    bool IsChangingColliderAllowed = false;

    void SetScrollView(Ptr<Kelvo::UIScrollView> scrollView) override;
    bool IsVisible() const;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void FindScrollView() override;
    void OnPress(bool isPressed) override;
    void OnDrag(Kelvo::Vector2 delta) override;
    void OnScroll(float delta) override;

private:
    void FollowVisibility();
    void LeaveScrollView();

    Weak<ColliderEnabler> _colliderEnabler;
    bool _isScrollable = true;
};

} // namespace Zemra::Zarar::Components
