/*
 * Opens and closes a popup in step with the visibility of the engine's message dialog. OnLoad
 * finds out whether the popup sits on the kivtab, at once or when its GUI screen is attached, and
 * subscribes to the dialog. A message that arrives while the kivtab is not enlarged makes the
 * popup watch the player's hands until it is enlarged or the message goes. _isOpened records that
 * this popup did open, so that only then is it closed.
 */
#include "viewmodels/scene/screens/GUIMessageDialog.h"

#include "engine/IEngine.h"
#include "engine/managers/MessageDialog.h"
#include "model/gui/GUIPopupModels.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/placeholders/Hand.h"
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
    StopWatchingKivtab();
    if (const auto dialog = GetEngineRoot()->GetMessageDialog()) {
        dialog->RemoveHandler(Core::MessageDialog::IsVisibleProperty,
                              {this, &GUIMessageDialog::OnMessageVisibilityChanged});
    }
    Super::Destroy();
}

// The flag is only ever raised. Without a player or a screen it stays false, and CanBeSeen then
// goes by the parent panel.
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

// A popup off the kivtab whose panel is hidden neither opens nor waits for this message.
void GUIMessageDialog::OnMessageVisibilityChanged(bool isVisible) {
    if (isVisible && CanBeSeen()) {
        OpenPopup();
        _isOpened = true;
    } else if (isVisible && _isPartOfKivtab && !_isOpened) {
        // The tablet is lowered: the message waits until the learner raises it.
        WatchKivtab();
    } else if (!isVisible) {
        StopWatchingKivtab();
        if (_isOpened) {
            ClosePopup();
            _isOpened = false;
        }
    }
}

void GUIMessageDialog::WatchKivtab() {
    // Drops earlier handlers first, so that a second call does not register twice on a hand.
    StopWatchingKivtab();
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    const Ptr<BaseCollection<Hand>> hands = player ? player->GetHands() : nullptr;
    if (!hands) {
        return;
    }
    // Either hand may be holding the tablet by the time it is raised.
    for (const Ptr<Hand> hand : *hands) {
        hand->AddHandler(Hand::IsKivtabEnlargedProperty, {this, &GUIMessageDialog::OnKivtabEnlargedChanged});
        _watchedHands.emplace_back(hand);
    }
}

void GUIMessageDialog::StopWatchingKivtab() {
    // The list is emptied before the loop, and a hand that no longer exists is skipped.
    for (const Weak<Hand>& hand : std::exchange(_watchedHands, {})) {
        if (hand) {
            hand->RemoveHandler(Hand::IsKivtabEnlargedProperty, {this, &GUIMessageDialog::OnKivtabEnlargedChanged});
        }
    }
}

void GUIMessageDialog::OnKivtabEnlargedChanged(bool isEnlarged) {
    const Ptr<Interfaces::IMessageDialog> dialog = GetEngineRoot()->GetMessageDialog();
    // Lowering the kivtab changes nothing: an opened popup stays until the message is hidden.
    if (!isEnlarged || _isOpened || !dialog || !dialog->IsVisible() || !CanBeSeen()) {
        return;
    }
    StopWatchingKivtab();
    OpenPopup();
    _isOpened = true;
}

} // namespace Zemra::Zarar::ViewModels
