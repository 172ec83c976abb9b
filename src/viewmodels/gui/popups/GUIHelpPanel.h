#pragma once

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::ViewModels::GUI {

/// The form on which the learner sends a question to the help desk.
class GUIHelpPanel : public GUIPopup {
    OBJECT(GUIHelpPanel, GUIPopup)

public:
    static const Property<bool> ResultPanelVisibleProperty;
    static const Property<bool> BackButtonVisibleProperty;
    static const Property<std::string> ResultMessageProperty;
    static const Property<bool> EmailValidationVisibleProperty;

    void Init(Model::GUI::GUIHelpPanelModel& model, Ptr<IViewModel> parent);

    bool GetResultPanelVisible() const { return Get(ResultPanelVisibleProperty); }
    bool GetBackButtonVisible() const { return Get(BackButtonVisibleProperty); }
    std::string GetResultMessage() const { return Get(ResultMessageProperty); }
    bool GetEmailValidationVisible() const { return Get(EmailValidationVisibleProperty); }
    Model::GUI::GUIHelpPanelState GetState() const { return _state; }
    void SetState(Model::GUI::GUIHelpPanelState state);

    /// Takes the ids of two inputs, separated by ";". The one that comes first in the panel holds the address.
    void SendHelpQuery(const std::string& param);
    void SendQuestion(const std::string& email, const std::string& question);
    void ShowMainPanel() { SetState(Model::GUI::GUIHelpPanelState::Default); }

private:
    void RequestCompleted(Interfaces::ILoadRequest& request);
    void UpdateProperties();

    Ref<Core::Command> _sendHelpQueryCommand;
    Ref<Core::Command> _showMainPanelCommand;
    Ref<Interfaces::ILoadRequest> _pendingRequest;
    Model::GUI::GUIHelpPanelState _state = Model::GUI::GUIHelpPanelState::Default;
};

} // namespace Zemra::Zarar::ViewModels::GUI
