/*
 * Turns GUI editing mode on and off as the selection changes. UpdateGUIFocus picks the direction
 * from the selected view model and the requested mode, and the two switching methods do the work.
 * Switching on stores the input settings and the focused object in fields that switching off reads
 * back, so the two calls work as a pair. Both do nothing when the mode already matches or no
 * builder is set.
 */
#include "authoring/services/GUIManager.h"

#include "authoring/services/InputServices.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/Exceptions.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Builder::Managers {

using Zarar::Core::Exceptions::PlatformException;

void GUIManager::UpdateGUIFocus(Ptr<IViewModel> viewModel, bool isGUIEditingMode) {
    if (!viewModel) {
        isGUIEditingMode ? TurnOnGUIEditingMode() : TurnOffGUIEditingMode();
        return;
    }
    if (!Is<ViewModels::GUIBase>(viewModel)) {
        if (isGUIEditingMode) {
            throw PlatformException("Can't select non GUI element in GUI editing mode");
        }
        TurnOffGUIEditingMode();
        return;
    }
    if (!isGUIEditingMode) {
        return;
    }
    // The mode goes on before the screen takes focus, because TurnOnGUIEditingMode records the
    // focused object to return to later. In the other order it would record this very screen.
    TurnOnGUIEditingMode();
    if (const Ptr<ViewModels::Screen> screen = viewModel->GetParent<ViewModels::Screen>()) {
        screen->Focus(false);
    }
}

void GUIManager::TurnOnGUIEditingMode() {
    // A repeated call must stop here: it would otherwise store the already disabled movement and
    // zoom as the values to restore.
    if (_isGUIEditingMode || !_builder) {
        return;
    }
    _isGUIEditingMode = true;
    if (const Ptr<Services::InputService> input = _builder->GetInputService()) {
        _wasFreeMovementEnabled = input->IsFreeMovementEnabled();
        _wasZoomOutEnabled = input->IsZoomOutEnabled();
        input->SetIsFreeMovementEnabled(false);
        input->SetIsZoomOutEnabled(false);
    }
    const Ptr<Zarar::Interfaces::IFocusManager> focusManager = _builder->GetEngine().GetFocusManager();
    _previousFocusedViewModel = focusManager ? focusManager->GetFocusedObject() : nullptr;
}

void GUIManager::TurnOffGUIEditingMode() {
    if (!_isGUIEditingMode || !_builder) {
        return;
    }
    _isGUIEditingMode = false;
    if (const Ptr<Services::InputService> input = _builder->GetInputService()) {
        input->SetIsFreeMovementEnabled(_wasFreeMovementEnabled);
        input->SetIsZoomOutEnabled(_wasZoomOutEnabled);
    }
    if (const Ptr<ViewModels::Focusable> previous = _previousFocusedViewModel) {
        previous->Focus(false);
    }
    _previousFocusedViewModel = nullptr;
}

} // namespace Zemra::Zarar::Builder::Managers
