/*
 * Takes an e-mail address and a question from two inputs of the panel, sends them to the server
 * and shows how that went. SendHelpQuery checks the input, SendQuestion starts the request, and
 * RequestCompleted turns its end into success or failure. The outcome is held as one state, and
 * SetState derives from it the message and the visibility flags that the properties offer.
 */
#include "viewmodels/gui/popups/GUIHelpPanel.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/gui/GUIPopupModels.h"
#include "settings/server/IServer.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIInput.h"

namespace Zemra::Zarar::ViewModels::GUI {

using Model::GUI::GUIHelpPanelState;

namespace {

std::string_view GetHelpResultMessage(GUIHelpPanelState state) {
    switch (state) {
    case GUIHelpPanelState::Processing:
        return "Your request is being processed.";
    case GUIHelpPanelState::Success:
        return "Your question is emailed to us here at Quintor, and we will do our best to help answer your questions "
               "within 1 - 2 days.";
    case GUIHelpPanelState::ServerError:
        return "Failed to submit your question. Please check your Internet connection or try again later.";
    default:
        // The empty text also covers the e-mail error and serves as a signal: UpdateProperties
        // then keeps the result panel hidden.
        return "";
    }
}

} // namespace

const Property<bool> GUIHelpPanel::ResultPanelVisibleProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIHelpPanel::BackButtonVisibleProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> GUIHelpPanel::ResultMessageProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIHelpPanel::EmailValidationVisibleProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void GUIHelpPanel::Describe(TypeBuilder<GUIHelpPanel>& type) {
    type.Property("ResultPanelVisible", ResultPanelVisibleProperty)
        .Property("BackButtonVisible", BackButtonVisibleProperty)
        .Property("ResultMessage", ResultMessageProperty)
        .Property("EmailValidationVisible", EmailValidationVisibleProperty)
        .Member("State", &GUIHelpPanel::GetState)
        .Member("SendHelpQuery", &GUIHelpPanel::_sendHelpQueryCommand)
        .Member("ShowMainPanel", &GUIHelpPanel::_showMainPanelCommand);
}

void GUIHelpPanel::Init(Model::GUI::GUIHelpPanelModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _sendHelpQueryCommand = Core::Command::Create<std::string>({this, &GUIHelpPanel::SendHelpQuery});
    _showMainPanelCommand = Core::Command::Create({this, &GUIHelpPanel::ShowMainPanel});
}

void GUIHelpPanel::SetState(GUIHelpPanelState state) {
    _state = state;
    UpdateProperties();
}

void GUIHelpPanel::UpdateProperties() {
    const std::string_view message = GetHelpResultMessage(_state);
    SetProtected(ResultMessageProperty, Helpers::Extensions::StringExtensions::Localize(message));
    // Visibility follows the untranslated message, so a translation cannot change whether the
    // panel appears.
    SetProtected(ResultPanelVisibleProperty, !message.empty());
    // While a request is processing, the result panel is visible but the back button is not; it
    // appears once the request has succeeded or failed.
    SetProtected(BackButtonVisibleProperty,
                 _state == GUIHelpPanelState::Success || _state == GUIHelpPanelState::ServerError);
    SetProtected(EmailValidationVisibleProperty, _state == GUIHelpPanelState::EmailError);
}

void GUIHelpPanel::SendHelpQuery(const std::string& param) {
    // The parameter holds input ids separated by semicolons, such as "mail;question". Empty parts
    // are dropped and ids after the second are ignored.
    const std::vector<std::string> ids = Text::Split(param, ';', Text::SplitOptions::RemoveEmpty);
    std::vector<std::string> texts;
    for (const Ptr<GUIBase> child : *GetGUIChildren()) {
        const Ptr<GUIInput> input = Cast<GUIInput>(child);
        // The size is checked before the ids are indexed. Only direct children are searched, and
        // their texts are collected in child order, not in the order of the ids, so the address
        // input has to precede the question input in the panel.
        if (input && ids.size() >= 2 && (input->GetId() == ids[0] || input->GetId() == ids[1])) {
            texts.push_back(input->GetText());
        }
    }
    // An id that is missing, or that belongs to no input, ends here as an error instead of a query
    // with half its data.
    if (texts.size() < 2) {
        throw ElementException(this, "A help query needs the ids of two inputs of the panel, but got '{0}'.", param);
    }
    // The mark from an earlier attempt is cleared before the new check; another invalid address
    // sets it again through SetState.
    SetProtected(EmailValidationVisibleProperty, false);
    if (Helpers::Extensions::StringExtensions::IsEmail(texts[0])) {
        SendQuestion(texts[0], texts[1]);
    } else {
        SetState(GUIHelpPanelState::EmailError);
    }
}

void GUIHelpPanel::SendQuestion(const std::string& email, const std::string& question) {
    // The processing state comes before the call, so that a failure to start, reported by a null
    // request, replaces it and not the reverse.
    SetState(GUIHelpPanelState::Processing);
    _pendingRequest = GetEngineRoot()->GetServer()->GetHelpRequest().SendHelpRequest(email, question);
    if (!_pendingRequest) {
        SetState(GUIHelpPanelState::ServerError);
        return;
    }
    _pendingRequest->DownloadCompleted += {this, &GUIHelpPanel::RequestCompleted};
}

void GUIHelpPanel::RequestCompleted(ILoadRequest& request) {
    _pendingRequest = nullptr;
    if (request.HasError()) {
        // The error text passes through MaskSecrets before it is logged, and the learner sees only
        // the general message for the state. GetError is dereferenced only after HasError has
        // confirmed an error.
        DebugHelper::LogError(LogCategory::Platform, "", Exception(request.MaskSecrets(*request.GetError())));
    }
    SetState(request.HasError() ? GUIHelpPanelState::ServerError : GUIHelpPanelState::Success);
}

} // namespace Zemra::Zarar::ViewModels::GUI
