#include "views/gui/bindings/properties/WexaColliderBinding.h"

#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaColliderBinding::ApplyNewValue(bool newValue) {
    _isVisible = newValue;
    WexaUtils::SetColliderEnabledRecursive(GetGameObject(), newValue);
}

void ScreenBinding::SetUIScreenContext(Ptr<ViewModels::Screen> screen) {
    Unbind();
    _screen = screen;
}

void ScreenBinding::Bind() {
    // Without a screen there is nothing to follow, and the colliders stay as they are. With one they take its
    // visibility at once, as other bindings take their value when they start, rather than at its first change.
    if (const Ptr<ViewModels::Screen> screen = _screen) {
        screen->AddHandler(ViewModels::Screen::IsVisibleProperty, {this, &ScreenBinding::IsVisibleChangedHandler});
        ApplyNewValue(screen->IsVisible());
    }
}

void ScreenBinding::Unbind() {
    if (const Ptr<ViewModels::Screen> screen = _screen) {
        screen->RemoveHandler(ViewModels::Screen::IsVisibleProperty, {this, &ScreenBinding::IsVisibleChangedHandler});
    }
    WexaColliderBinding::Unbind();
}

} // namespace Zemra::Zarar::Helpers::Ploma
