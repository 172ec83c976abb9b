/*
 * Gates the wheel with _isScrollable, which FollowVisibility works out again whenever a bar's
 * alpha or the state of the ColliderEnabler changes. The bar events belong to the current scroll
 * view, so SetScrollView moves the subscriptions along with it and OnDestroy removes them.
 */
#include "views/gui/helpers/UIScrollWheelView.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "settings/Setup.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Components {

void UIScrollWheelView::Describe(TypeBuilder<UIScrollWheelView>& type) {
    type.Field("IsChangingColliderAllowed", &UIScrollWheelView::IsChangingColliderAllowed);
}

void UIScrollWheelView::SetScrollView(Ptr<Kelvo::UIScrollView> scrollView) {
    // Has to run before the base class takes the new view, because LeaveScrollView reaches the old
    // one through GetScrollView.
    LeaveScrollView();
    Super::SetScrollView(scrollView);
    if (scrollView) {
        scrollView->HorizontalScrollBarAlphaChanged += {this, &UIScrollWheelView::FollowVisibility};
        scrollView->VerticalScrollBarAlphaChanged += {this, &UIScrollWheelView::FollowVisibility};
        // The events tell only of later changes, so the present state is read once here.
        FollowVisibility();
    }
}

bool UIScrollWheelView::IsVisible() const {
    const auto shows = [](Ptr<Kelvo::UIProgressBar> bar) { return bar && bar->GetAlpha() > 0; };
    const Ptr<Kelvo::UIScrollView> view = GetScrollView();
    return view && (shows(view->GetVerticalScrollBar()) || shows(view->GetHorizontalScrollBar()));
}

void UIScrollWheelView::OnStart() {
    _colliderEnabler = GetGameObject().GetComponent<ColliderEnabler>();
    if (_colliderEnabler) {
        _colliderEnabler->EnabledChanged += {this, &UIScrollWheelView::FollowVisibility};
    }
    Super::OnStart();
}

void UIScrollWheelView::OnDestroy() {
    LeaveScrollView();
    if (_colliderEnabler) {
        _colliderEnabler->EnabledChanged.RemoveAllOf(*this);
    }
}

// Sends the view that the base class found through SetScrollView to get it subscribed. Finding the
// same view again does not double the handlers, as they are removed first.
void UIScrollWheelView::FindScrollView() {
    Super::FindScrollView();
    SetScrollView(GetScrollView());
}

void UIScrollWheelView::OnPress(bool isPressed) {
    if (!Settings::Setup::Default().IsOVRMode()) {
        Super::OnPress(isPressed);
    }
}

void UIScrollWheelView::OnDrag(Kelvo::Vector2 delta) {
    if (!Settings::Setup::Default().IsOVRMode()) {
        Super::OnDrag(delta);
    }
}

void UIScrollWheelView::OnScroll(float delta) {
    if (_isScrollable) {
        Super::OnScroll(delta);
    }
}

// Either bar with an alpha above 0 is enough, unless the enabler has its colliders off. On an
// object with a UIInput the collider is left alone, since the field needs it to be clicked.
void UIScrollWheelView::FollowVisibility() {
    _isScrollable = IsVisible() && (!_colliderEnabler || _colliderEnabler->AreCollidersEnabled());
    const auto collider = GetGameObject().GetComponent<Kelvo::Collider>();
    if (IsChangingColliderAllowed && collider && !GetGameObject().GetComponent<Kelvo::UIInput>()) {
        collider->SetEnabled(_isScrollable);
    }
}

void UIScrollWheelView::LeaveScrollView() {
    if (const Ptr<Kelvo::UIScrollView> view = GetScrollView()) {
        view->HorizontalScrollBarAlphaChanged.RemoveAllOf(*this);
        view->VerticalScrollBarAlphaChanged.RemoveAllOf(*this);
    }
}

} // namespace Zemra::Zarar::Components
