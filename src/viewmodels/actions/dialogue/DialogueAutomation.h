#pragma once

#include "viewmodels/actions/dialogue/DialogueActions.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIButton;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Clicks an option of a dialogue in place of the learner. It waits for a hidden dialogue without limit, and for
/// the button of a visible one for five seconds.
class ChooseOption : public GUIDialogueAction {
    OBJECT(ChooseOption, GUIDialogueAction)

public:
    static constexpr std::string_view InfoFormat = "Choosing Option {0}, {1}";

    /// Row 0 is the question.
    static const Property<int> OptionIndexProperty;
    static const Property<std::string> TargetProperty;

    int GetOptionIndex() const { return Get(OptionIndexProperty); }
    void SetOptionIndex(int value) { Set(OptionIndexProperty, value); }
    std::string GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const std::string& value) { Set(TargetProperty, value); }

    std::string GetInfo() const override;
    Ptr<GUI::GUIDialogue> GetGUIDialogue() const;
    Ptr<GUI::GUIButton> FindOptionButton(const GUI::GUIDialogue& dialogue) const;

    /// Each makes one attempt, and tells whether it clicked.
    bool InvokeImmediately() { return FindOptionButtonAndClick(0); }
    bool FindOptionButtonAndClick(double deltaTime);

    /// Handed to the click.
    Callback ClickFinishedAction;
    /// Only for the message of a time-out.
    std::string QuizblockToAnswerId;

protected:
    void InternalUpdate(double deltaTime) override { FindOptionButtonAndClick(deltaTime); }

private:
    static constexpr double SecondsToFindButton = 5;

    [[noreturn]] void ThrowButtonNotFound(const GUI::GUIDialogue& dialogue) const;

    double _remainingTime = SecondsToFindButton;
};

/// Chooses the first correct option of the quiz on screen, or the first wrong one.
class AnswerQuiz : public GUIDialogueAction {
    OBJECT(AnswerQuiz, GUIDialogueAction)

public:
    static const Property<bool> IsCorrectAnswerProperty;

    bool IsCorrectAnswer() const { return Get(IsCorrectAnswerProperty); }
    void SetIsCorrectAnswer(bool value) { Set(IsCorrectAnswerProperty, value); }

    void Activate() override;

protected:
    bool TryResume() override { return false; }
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    int FindOptionIndex() const;
    Ref<ChooseOption> CreateChoice();

    Weak<GUI::GUIDialogue> _dialogue;
    Ref<ChooseOption> _choice;
};

/// Presses the button with which a dialogue goes on.
class EndQuiz : public GUIDialogueAction {
    PLAIN_OBJECT(EndQuiz, GUIDialogueAction)

public:
    void Activate() override;

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
