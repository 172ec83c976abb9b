#include "viewmodels/scene/screens/GUIMessageDialog.h"

#include "engine/IEngine.h"
#include "engine/managers/MessageDialog.h"
#include "model/gui/GUIPopupModels.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels {

void GUIMessageDialog::Init(Model::GUI::GUIMessageDialogModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void GUIMessageDialog::OnLoad() {
    Super::OnLoad();
    if (const auto gui = GetParent<GUI::GUIScreen>()) {
        if (gui->GetScreen()) {
            ValidateScreen();
        } else {
            gui->AttachedToScreen += {this, &GUIMessageDialog::ValidateScreen};
        }
    }
    GetEngineRoot()->GetMessageDialog()->AddHandler(Core::MessageDialog::IsVisibleProperty,
                                                    {this, &GUIMessageDialog::OnMessageVisibilityChanged});
}

void GUIMessageDialog::Destroy() {
    if (const auto dialog = GetEngineRoot()->GetMessageDialog()) {
        dialog->RemoveHandler(Core::MessageDialog::IsVisibleProperty,
                              {this, &GUIMessageDialog::OnMessageVisibilityChanged});
    }
    Super::Destroy();
}

void GUIMessageDialog::ValidateScreen() {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    const Ptr<Screen> screen = GetParent<GUI::GUIScreen>()->GetScreen();
    if (player && screen && player->IsKivtab(screen->GetParentElement())) {
        _isPartOfKivtab = true;
    }
}

bool GUIMessageDialog::CanBeSeen() const {
    if (_isPartOfKivtab) {
        return GetEngineRoot()->GetPlayer()->IsKivtabEnlarged();
    }
    const auto panel = Cast<GUI::GUIPanel>(GetParent());
    return !panel || panel->IsVisibleInHierarchy();
}

void GUIMessageDialog::OnMessageVisibilityChanged(bool isVisible) {
    if (isVisible && CanBeSeen()) {
        OpenPopup();
        _isOpened = true;
    } else if (!isVisible && _isOpened) {
        ClosePopup();
        _isOpened = false;
    }
}

} // namespace Zemra::Zarar::ViewModels
