#pragma once

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::Model::GUI {
class GUIMessageDialogModel;
}

namespace Zemra::Zarar::ViewModels {

class Hand;
class Screen;

/// The popup that shows the engine's message dialog. A simulation may have several, on the tablet and elsewhere;
/// those open that the learner can see at that moment.
class GUIMessageDialog : public GUI::GUIPopup {
    PLAIN_OBJECT(GUIMessageDialog, GUI::GUIPopup)

public:
    void Init(Model::GUI::GUIMessageDialogModel& model, Ptr<IViewModel> parent);
    void Destroy() override;

protected:
    void OnLoad() override;

private:
    void ValidateScreen();
    bool CanBeSeen() const;
    void OnMessageVisibilityChanged(bool isVisible);
    void WatchKivtab();
    void StopWatchingKivtab();
    void OnKivtabEnlargedChanged(bool isEnlarged);

    bool _isPartOfKivtab = false;
    bool _isOpened = false;
    /// The hands watched while a message waits on the lowered tablet.
    std::vector<Weak<Hand>> _watchedHands;
};

} // namespace Zemra::Zarar::ViewModels
