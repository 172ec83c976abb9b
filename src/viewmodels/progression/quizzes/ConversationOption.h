/*
 * Declares the state that a conversation option shares with its dialogue and its display. Values
 * that others need to follow are properties with change handlers, while the index, the command and
 * the scoring flag are plain members. IsCorrectAnswerShown has no public setter because it is
 * derived from IsCorrectAnswer and the conversation manager's setting.
 */
#pragma once

#include "viewmodels/progression/quizzes/SentenceBase.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class ConversationOptionModel;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUIDialogue;
}

namespace Zemra::Zarar::ViewModels {

/// One answer of a conversation or quiz. The line with index 0 is no answer: it shows the question.
class ConversationOption : public SentenceBase, public virtual Interfaces::IContextElement {
    OBJECT(ConversationOption, SentenceBase)

public:
    // This is only opening markup; GetSentencePrefix puts it ahead of the bullet.
    static constexpr std::string_view CorrectAnswerPrefix = "[b][i]";

    static const Property<bool> IsCorrectAnswerProperty;
    static const Property<std::string> NextConvIdProperty;
    static const Property<bool> IsClickableProperty;
    static const Property<Ref<Actions::CompositeAction>> ActionsProperty;
    static const Property<std::string> BulletProperty;
    static const Property<bool> IsCorrectAnswerShownProperty;

    // Must run before the option is used, since it stores the index and creates the command.
    void Init(Model::ConversationOptionModel& model, Ptr<IViewModel> parent, int index);

    bool IsCorrectAnswer() const { return Get(IsCorrectAnswerProperty); }
    void SetIsCorrectAnswer(bool value) { Set(IsCorrectAnswerProperty, value); }
    std::string GetNextConvId() const { return Get(NextConvIdProperty); }
    void SetNextConvId(const std::string& value) { Set(NextConvIdProperty, value); }
    bool IsClickable() const { return Get(IsClickableProperty); }
    void SetIsClickable(bool value) { Set(IsClickableProperty, value); }
    Ptr<Actions::CompositeAction> GetActions() const { return Get(ActionsProperty); }
    std::string GetBullet() const { return Get(BulletProperty); }
    void SetBullet(const std::string& value) { Set(BulletProperty, value); }
    bool IsCorrectAnswerShown() const { return Get(IsCorrectAnswerShownProperty); }

    int GetIndex() const { return _index; }
    /// Whether a quiz scores an answer that is given through this option.
    bool GetAllowSendAnswerData() const { return _allowSendAnswerData; }
    // Only stores the flag; NextConversation does not consult it.
    void SetAllowSendAnswerData(bool value) { _allowSendAnswerData = value; }
    // Null until Init has created the command.
    Ptr<Core::Command> GetNextConversationCommand() const { return _nextConversationCommand; }
    /// Never null: it refuses a conversation that has no dialogue.
    Ptr<GUI::GUIDialogue> GetCurrentGUIDialogue() const;
    std::string GetSentencePrefix() const override;

    void Activate() override;
    void Deactivate() override;
    /// The learner has chosen the option.
    void NextConversation();

protected:
    // Activating the option leaves its triggers idle; NextConversation starts them once a choice
    // is made. Returning true would start them without a choice.
    bool GetActivateTriggersAutomatically() const override { return false; }
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;

private:
    // Serves as handler for both inputs, the option's own property and the manager's setting.
    void UpdateIsCorrectAnswerShown();

    Ref<Core::Command> _nextConversationCommand;
    int _index = 0;
    bool _allowSendAnswerData = true;
};

} // namespace Zemra::Zarar::ViewModels
