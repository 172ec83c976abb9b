#pragma once

#include "model/Enums.h"
#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels {
class MessageHandler;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Runs the handler that a scope has for a message, without waiting for it.
class SendMessage : public Action {
    OBJECT(SendMessage, Action)

public:
    static const Property<std::string> MessageProperty;
    static const Property<Weak<Scopeable>> TargetProperty;

    std::string GetMessage() const { return Get(MessageProperty); }
    void SetMessage(const std::string& value) { Set(MessageProperty, value); }
    Ptr<Scopeable> GetTarget() const { return Get(TargetProperty); }
    void SetTarget(Ptr<Scopeable> value) { Set(TargetProperty, value); }

protected:
    void DoInvoke() override;

private:
    MessageHandler& FindHandler(const Scopeable& target) const;
};

/// A notification as a play history records it: the replay is held until the engine has reached the same point.
class BroadcastNotification : public Action {
    OBJECT(BroadcastNotification, Action)

public:
    static const Property<Model::Enums::Notification> NotificationProperty;
    static const Property<std::string> ParameterProperty;

    Model::Enums::Notification GetNotification() const { return Get(NotificationProperty); }
    void SetNotification(Model::Enums::Notification value) { Set(NotificationProperty, value); }
    std::string GetParameter() const { return Get(ParameterProperty); }
    void SetParameter(const std::string& value) { Set(ParameterProperty, value); }

    bool CheckIfWeShouldContinue(int iterations) override;

protected:
    void DoInvoke() override;
};

/// Its presence in a list makes the trigger cancel the event that fired it.
class CancelEventAction : public Action {
    OBJECT(CancelEventAction, Action)

public:
    static const Property<bool> NotifyUserProperty;

    bool GetNotifyUser() const { return Get(NotifyUserProperty); }
    void SetNotifyUser(bool value) { Set(NotifyUserProperty, value); }

    bool GetContainsCancelEventAction() const override { return true; }

protected:
    void DoInvoke() override;
};

/// Opens a web address: through the host page in a browser, otherwise in the system's browser.
class OpenURL : public Action {
    OBJECT(OpenURL, Action)

public:
    static const Property<std::optional<std::string>> BrowserTargetProperty;
    static const Property<std::string> URLProperty;

    /// Opens an address on behalf of a view model, which gets one action for all its requests.
    static void Open(Base& viewModel, const std::string& url,
                     const std::optional<std::string>& browserTarget = std::nullopt);

    std::optional<std::string> GetBrowserTarget() const { return Get(BrowserTargetProperty); }
    void SetBrowserTarget(const std::optional<std::string>& value) { Set(BrowserTargetProperty, value); }
    std::string GetURL() const { return Get(URLProperty); }
    void SetURL(const std::string& value) { Set(URLProperty, value); }

protected:
    void DoInvoke() override;
};

/// Writes a line to the log for the author; "{0}" in it stands for the bound value.
class Debug : public Action {
    OBJECT(Debug, Action)

public:
    static constexpr std::string_view MessageFormat =
        "Debug Action: Target is '{0}', Property is '{1}', Value is '{2}'";
    static constexpr std::string_view TokenFormat = "{0}";

    static const Property<std::string> MessageProperty;
    static const Property<Value> TargetProperty;

    std::string GetMessage() const { return Get(MessageProperty); }
    void SetMessage(const std::string& value) { Set(MessageProperty, value); }
    Value GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const Value& value) { Set(TargetProperty, value); }

protected:
    void OnLoad() override;
    void DoInvoke() override;

private:
    std::string ComposeLine() const;
};

} // namespace Zemra::Zarar::ViewModels::Actions
