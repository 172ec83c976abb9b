#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::ViewModels {
class Focusable;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// Follows the selection into and out of GUI editing.
class IGUIManager {
public:
    virtual ~IGUIManager() = default;

    virtual void UpdateGUIFocus(Ptr<IViewModel> viewModel, bool isGUIEditingMode) = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Managers {

/// Switches GUI editing mode with the selection: while it is on, the camera faces the screen that holds the
/// selected widget, and the free camera movement and zoom-out are off.
class GUIManager : public Object, public virtual Interfaces::IGUIManager {
    PLAIN_OBJECT(GUIManager, Object)

public:
    void Init(Interfaces::IBuilder& builder) { _builder = &builder; }

    /// Throws when anything but a GUI widget is selected in GUI editing mode.
    void UpdateGUIFocus(Ptr<IViewModel> viewModel, bool isGUIEditingMode) override;
    void TurnOnGUIEditingMode();
    void TurnOffGUIEditingMode();

    bool IsGUIEditingMode() const { return _isGUIEditingMode; }

private:
    Weak<Interfaces::IBuilder> _builder;
    bool _isGUIEditingMode = false;
    bool _wasFreeMovementEnabled = true;
    bool _wasZoomOutEnabled = true;
    Weak<ViewModels::Focusable> _previousFocusedViewModel;
};

} // namespace Zemra::Zarar::Builder::Managers
