/*
 * Carries out actions that reach beyond their own list: running another element's message handler,
 * replaying a recorded notification, sounding a cancelled event, opening a web address and logging
 * a line for the author. Each DoInvoke calls the base version first and then reads its properties,
 * so the values at the moment of invocation decide what happens. OpenURL also keeps a global list
 * of actions, through which code that has only a view model can open an address. Authored content
 * that cannot be carried out, such as a message without a handler, raises an ElementException that
 * carries the action.
 */
#include "viewmodels/actions/progress/MessagingActions.h"

#include "core/ViewModelTypes.h"
#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "engine/IEngine.h"
#include "foundation/host/External.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/actions/FlowActionModels.h"
#include "platform/system/Application.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Scopeable.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

// Global state behind OpenURL::Open. Entries are dropped only when Open runs, so an action can
// stay in the list for a while after its view model has gone.
struct OpenUrlActions {
    /// Each action knows the view model that it was made for as its parent.
    std::vector<Ref<OpenURL>> All;
};

} // namespace

const Property<std::string> SendMessage::MessageProperty{{.Flags = Flag::EditorChangeable}};
// The target is held weakly, so it can read as null even after it was set; DoInvoke therefore
// tests it on each run.
const Property<Weak<Scopeable>> SendMessage::TargetProperty{{.Flags = Flag::EditorChangeable}};

void SendMessage::Describe(TypeBuilder<SendMessage>& type) {
    type.Property("Message", MessageProperty).Property("Target", TargetProperty);
}

void SendMessage::DoInvoke() {
    Super::DoInvoke();
    if (!GetTarget()) {
        throw ElementException(this, "No target for SendMessage.");
    }
    // A handler without actions is accepted and the message then does nothing, whereas a missing
    // handler has already thrown inside FindHandler.
    const Ptr<CompositeAction> actions = FindHandler(*GetTarget()).GetActions();
    if (!actions) {
        return;
    }
    // The list has to be active before it is invoked. One that is still active from an earlier
    // message is not activated again, only invoked.
    if (!actions->IsActive()) {
        actions->Activate();
    }
    actions->Invoke();
}

// Insists on exactly one match. If the target has handlers for "A", "B" and "B", the message "A"
// returns the first of them, "B" throws because two match, and "C" throws because none does.
MessageHandler& SendMessage::FindHandler(const Scopeable& target) const {
    std::vector<Ptr<MessageHandler>> handlers;
    // A target without a handler collection leaves the list empty and so gets the same error as
    // one whose handlers all listen for other messages.
    if (target.GetMessageHandlers()) {
        std::ranges::copy_if(target.GetMessageHandlers()->ToVector(), std::back_inserter(handlers),
                             [this](auto handler) { return handler->GetMessage() == GetMessage(); });
    }
    if (handlers.empty()) {
        throw ElementException(this, "No handler for message '{0}' on element with Id '{1}'", GetMessage(),
                               target.GetId());
    }
    if (handlers.size() > 1) {
        throw ElementException(this, "More than one handler for message '{0}' on element with Id '{1}'", GetMessage(),
                               target.GetId());
    }
    return *handlers.front();
}

const Property<Model::Enums::Notification> BroadcastNotification::NotificationProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> BroadcastNotification::ParameterProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::Internal}};

void BroadcastNotification::Describe(TypeBuilder<BroadcastNotification>& type) {
    type.Property("Notification", NotificationProperty).Property("Parameter", ParameterProperty);
}

// True lets the replay go on, false holds it at this action. The named notifications look at the
// engine's present state and ignore the iteration count, so the timeout does not release them
// here.
bool BroadcastNotification::CheckIfWeShouldContinue(int iterations) {
    using enum Model::Enums::Notification;
    switch (GetNotification()) {
    case ShowMessage:
        return Helpers::MediaCenterHelper::CheckBroadcastedMessages(*GetEngineRoot(), GetParameter());
    case MediaAnimationStarted:
        return GetEngineRoot()->GetMediaCenter()->IsMediaPlaying();
    case AnimationEnded:
        return !GetEngineRoot()->GetMediaCenter()->IsMediaPlaying();
    default:
        // Notifications without a state to look at wait by count. With a timeout of 3, iterations
        // 0 to 2 give false and 3 gives true; a timeout below 1 goes on at once.
        return GetConditionTimeout() < 1 || iterations >= GetConditionTimeout();
    }
}

// A replay does not play the mini-games, so their results would never come by themselves.
void BroadcastNotification::DoInvoke() {
    Super::DoInvoke();
    const bool isGameResult = GetParameter() == "GameResultSuccess" || GetParameter() == "GameResultFailed";
    // Both tests have to hold. A notification of another kind, or a message with another
    // parameter, sends nothing here, and the action then matters only through
    // CheckIfWeShouldContinue.
    if (GetNotification() == Model::Enums::Notification::ShowMessage && isGameResult) {
        GetEngineRoot()->BroadcastNotification(GetNotification(), GetParameter());
    }
}

const Property<bool> CancelEventAction::NotifyUserProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};

void CancelEventAction::Describe(TypeBuilder<CancelEventAction>& type) {
    type.Property("NotifyUser", NotifyUserProperty);
}

// Gives only the audible feedback. The cancelling rests on GetContainsCancelEventAction, which is
// true whatever NotifyUser says, so switching NotifyUser off silences the sound and nothing else.
void CancelEventAction::DoInvoke() {
    Super::DoInvoke();
    if (GetNotifyUser()) {
        GetEngineRoot()->GetAudioCenter()->Play("Cancel");
    }
}

const Property<std::optional<std::string>> OpenURL::BrowserTargetProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> OpenURL::URLProperty{{.Flags = Flag::EditorChangeable}};

void OpenURL::Describe(TypeBuilder<OpenURL>& type) {
    type.Property("BrowserTarget", BrowserTargetProperty).Property("URL", URLProperty);
}

void OpenURL::Open(Base& viewModel, const std::string& url, const std::optional<std::string>& browserTarget) {
    std::vector<Ref<OpenURL>>& actions = Global<OpenUrlActions>().All;
    // Has to come before the search, which dereferences each action's parent without testing it.
    std::erase_if(actions, [](const Ref<OpenURL>& action) { return !action->GetParent(); });
    // View models are compared by address, not by Id, so two that share an Id still get an action
    // each.
    const auto found = std::ranges::find_if(
        actions, [&](const Ref<OpenURL>& action) { return &action->GetParent()->AsDependencyObject() == &viewModel; });
    OpenURL& action = found != actions.end()
                          ? **found
                          : *actions.emplace_back(Make<OpenURL>(*Make<Model::Actions::OpenURLModel>(), viewModel));
    // Both values are overwritten on each call, so a request without a browser target clears the
    // one that an earlier request left on the shared action.
    action.SetURL(url);
    action.SetBrowserTarget(browserTarget);
    action.Invoke();
}

// Takes the first branch that fits: VR mode is tested before the web build, so in VR the address
// is only logged. The browser target is passed on in the web branch alone.
void OpenURL::DoInvoke() {
    Super::DoInvoke();
    if (GetEngineRoot()->GetSetup()->IsOVRMode()) {
        DebugHelper::LogFormat(LogCategory::General,
                               "OpenURL functionality is temporarily disabled for VR. You tried to open \"{0}\"",
                               GetURL());
    } else if (Kelvo::Application::IsWebBuild()) {
        Helpers::External::Simulation::OpenLink(GetURL(), GetBrowserTarget());
    } else {
        Kelvo::Application::OpenUrl(GetURL());
    }
}

const Property<std::string> Debug::MessageProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<Value> Debug::TargetProperty{{.Flags = Flag::EditorChangeable}};

void Debug::Describe(TypeBuilder<Debug>& type) {
    type.Property("Message", MessageProperty).Property("Target", TargetProperty);
}

void Debug::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetProperty);
}

void Debug::DoInvoke() {
    Super::DoInvoke();
    DebugHelper::Log(LogCategory::ContentOrArt, ComposeLine());
}

namespace {

/// The view model whose property a line shows: where the path's last step is read, or the source of a path without
/// steps. A binding by element id starts at the action that holds it, which is not what the author asked to see.
std::string ShownTargetId(const Core::MarkupExtensions::Bindings::Binding& binding) {
    const auto& steps = binding.GetNodesForVisiting();
    if (steps.empty()) {
        return Helpers::Ploma::BindingHelper::GetSourceId(binding);
    }
    const Ptr<DependencyObject> target = Cast<DependencyObject>(steps.back()->GetTarget());
    // Only view models are asked for their Id here; a step that has no target, or one of another
    // type, shows as "Unknown".
    return target && Core::ViewModelTypes::IsViewModel(target->RuntimeType()) ? target->GetId() : "Unknown";
}

} // namespace

// Yields one of three lines. With a value of 5 bound by the path "Motor.Speed", the message
// "Started" stays as it is, "Now {0}" becomes "Now 5", and an empty message gives the full
// MessageFormat line with "Speed" as the property.
std::string Debug::ComposeLine() const {
    const std::string message = GetMessage();
    // Returns before the binding is looked up, so a message without the token needs no Target.
    if (!message.empty() && !Text::Contains(message, TokenFormat)) {
        return message;
    }
    // Fetches the binding itself instead of calling GetTarget(), because the line may need the
    // path and its source as well as the value.
    const auto binding = Cast<Core::MarkupExtensions::Bindings::Binding>(GetMarkupExtension(TargetProperty));
    if (!binding) {
        throw ElementException(this, "Debug action needs a Target binding to log a value. Target is '{0}'",
                               GetAuthoredText(*this, TargetProperty));
    }
    if (!message.empty()) {
        return Text::Replace(message, TokenFormat, ToText(binding->GetValue()));
    }
    return Format(MessageFormat, ShownTargetId(*binding), Text::Split(binding->GetPath(), '.').back(),
                  binding->GetValue());
}

} // namespace Zemra::Zarar::ViewModels::Actions
