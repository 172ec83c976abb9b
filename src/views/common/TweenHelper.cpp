/*
 * Publishes OnClose under its text name so that a message can reach it, and passes the call on
 * only while the popup still exists.
 */
#include "views/common/TweenHelper.h"

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::Components {

void TweenHelper::Describe(TypeBuilder<TweenHelper>& type) {
    type.Method("OnClose", &TweenHelper::OnClose);
}

void TweenHelper::OnClose() {
    if (_guiPopupContext) {
        _guiPopupContext->OnCloseFinished();
    }
}

} // namespace Zemra::Zarar::Components
