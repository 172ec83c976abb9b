/*
 * Shows or closes the popup whose id the action carries: both invocations run the base step,
 * refuse an empty id, and then hand the id to the engine's PopupManager.
 */
#include "viewmodels/actions/dialogue/PopupActions.h"

#include "engine/IEngine.h"
#include "engine/managers/PopupManager.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> PopupAction::PopupIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void PopupAction::Describe(TypeBuilder<PopupAction>& type) {
    type.Property("PopupId", PopupIdProperty);
}

// Only emptiness is tested, so an id that names no popup passes this check.
void PopupAction::ValidatePopupId() const {
    if (GetPopupId().empty()) {
        throw ElementException(this, "There's no Id defined, please check engine xml");
    }
}

void OpenPopupAction::DoInvoke() {
    Super::DoInvoke();
    ValidatePopupId();
    GetEngineRoot()->GetPopupManager()->ShowPopup(GetPopupId());
}

void ClosePopupAction::DoInvoke() {
    Super::DoInvoke();
    ValidatePopupId();
    GetEngineRoot()->GetPopupManager()->ClosePopup(GetPopupId());
}

} // namespace Zemra::Zarar::ViewModels::Actions
