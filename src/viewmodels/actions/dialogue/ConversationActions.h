/*
 * Declares three actions, each derived from the one before, that share one routine of subscribing,
 * starting and finishing on a notification. A subclass changes what is started through
 * InvokeStart, which kind of notification counts through CheckNotification, and how its parameter
 * is matched through OnNotification. Listen and Finish open and close the subscription.
 */
#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::ViewModels {
class QuizBlockReference;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Opens a conversation in a dialogue, and completes when that is on screen.
class OpenConversation : public AsyncAction {
    OBJECT(OpenConversation, AsyncAction)

public:
    // Held weakly. When it is null the start passes an empty conversation id, and the sentence
    // says what to show.
    static const Property<Weak<GUI::Dialogue::Conversation>> ConversationProperty;
    static const Property<std::string> ConversationSentenceProperty;
    static const Property<bool> IsMutedProperty;
    static const Property<bool> AllowAutoContinueProperty;
    // May be empty. The start then uses the default dialogue but does not write its id back, so
    // notifications are still compared with the empty value.
    static const Property<std::string> GUIDialogueIdProperty;

    Ptr<GUI::Dialogue::Conversation> GetConversation() const { return Get(ConversationProperty); }
    void SetConversation(Ptr<GUI::Dialogue::Conversation> value) { Set(ConversationProperty, value); }
    std::string GetConversationSentence() const { return Get(ConversationSentenceProperty); }
    void SetConversationSentence(const std::string& value) { Set(ConversationSentenceProperty, value); }
    bool IsMuted() const { return Get(IsMutedProperty); }
    void SetIsMuted(bool value) { Set(IsMutedProperty, value); }
    bool GetAllowAutoContinue() const { return Get(AllowAutoContinueProperty); }
    void SetAllowAutoContinue(bool value) { Set(AllowAutoContinueProperty, value); }
    std::string GetGUIDialogueId() const { return Get(GUIDialogueIdProperty); }
    void SetGUIDialogueId(const std::string& value) { Set(GUIDialogueIdProperty, value); }

    std::string GetInfo() const override { return GetInfoFor("Opening"); }
    bool IsInvokedFromAutoTrigger() const;
    /// Whether it has been shown and ends its chain.
    bool IsLastConversationShown(const GUI::Dialogue::Conversation& conversation) const;

protected:
    using Notification = Model::Enums::Notification;

    // An opening does not carry on from a saved game; StartConversation changes this for the case
    // that it waits.
    bool TryResume() override { return false; }
    void DoInvoke() override;
    // Judges the kind of notification and, in StartConversation, that a parameter is there at all.
    // Whether it is the right one is for OnNotification to decide.
    virtual bool CheckNotification(Notification notification, const std::string& parameter) const;
    // Runs after Listen, so an override may let the action finish before it returns.
    virtual void InvokeStart();
    virtual void OnNotification(Notification notification, const std::string& parameter);
    std::string GetInfoFor(std::string_view verb) const;
    void Listen();
    // On an action that is no longer running it does nothing but unsubscribe.
    void Finish();

private:
    bool IsAwaited(const std::string& parameter) const;
    bool IsOwnBareSentence(const GUI::Dialogue::Conversation& conversation) const;
    Ptr<Element> FindTargetElement() const;
};

/// Starts a conversation. With `Wait` it completes when a chain of conversations ends: its own, or any other.
class StartConversation : public OpenConversation {
    OBJECT(StartConversation, OpenConversation)

public:
    // Also governs StartQuizBlock, which inherits both DoInvoke and TryResume.
    static const Property<bool> WaitProperty;

    bool GetWait() const { return Get(WaitProperty); }
    void SetWait(bool value) { Set(WaitProperty, value); }

    std::string GetInfo() const override { return GetInfoFor("Starting"); }

protected:
    bool TryResume() override;
    void DoInvoke() override;
    bool CheckNotification(Notification notification, const std::string& parameter) const override;
    void InvokeStart() override;

private:
    // Owns the openings that InvokeStart makes. There can be several when this action is invoked
    // again before an earlier opening has finished.
    std::vector<Ref<OpenConversation>> _openings;
};

/// Starts a quiz block, after fetching it if it belongs to a learning goal.
class StartQuizBlock : public StartConversation {
    OBJECT(StartQuizBlock, StartConversation)

public:
    // Must be set by the time the action starts, as ActivateQuizBlock throws on null.
    static const Property<Weak<QuizBlockReference>> TargetQuizBlockProperty;

    Ptr<QuizBlockReference> GetTargetQuizBlock() const { return Get(TargetQuizBlockProperty); }
    void SetTargetQuizBlock(Ptr<QuizBlockReference> value) { Set(TargetQuizBlockProperty, value); }

    static bool HasCurrentQuizBeenAnswered(const QuizBlockReference& block, std::string_view quizId);
    void ActivateQuizBlock();

protected:
    void OnLoad() override;
    void InvokeStart() override;
    void OnNotification(Notification notification, const std::string& parameter) override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
