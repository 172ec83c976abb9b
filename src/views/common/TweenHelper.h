#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIPopup;
}

namespace Zemra::Zarar::Components {

/// Tells a popup that its closing slide has ended. The slide names "OnClose" as its completion message.
class TweenHelper : public Kelvo::Component {
    OBJECT(TweenHelper, Kelvo::Component)

public:
    void SetViewModel(Ptr<ViewModels::GUI::GUIPopup> popup) { _guiPopupContext = popup; }
    void OnClose();

private:
    Weak<ViewModels::GUI::GUIPopup> _guiPopupContext;
};

} // namespace Zemra::Zarar::Components
