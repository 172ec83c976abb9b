#pragma once

#include "kit/time/DateTime.h"
#include "viewmodels/gui/dialogue/Conversation.h"

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {

/// A conversation whose options are answers. Each wrong answer lowers the points that the correct one earns,
/// and every answer is reported. Points that the document leaves at 0 come from the score manager.
class MultipleChoiceQuiz : public Conversation {
    OBJECT(MultipleChoiceQuiz, Conversation)

public:
    static const Property<Ref<Action>> CorrectActionsProperty;
    static const Property<Ref<Action>> WrongActionsProperty;
    static const Property<std::string> CorrectMessageProperty;
    static const Property<std::string> WrongMessageProperty;
    static const Property<int> MaxPointProperty;
    static const Property<int> MinPointProperty;
    /// What a correct answer would earn now.
    static const Property<int> CurrentPointProperty;
    static const Property<int> PointReductionProperty;
    /// The engine's second of the last showing.
    static const Property<float> StartTimeProperty;
    /// The engine's second of the last answer.
    static const Property<float> EndTimeProperty;
    static const Property<bool> NoScoreProperty;
    /// For good: correctly, or until the attempts ran out.
    static const Property<bool> QuizHasBeenAnsweredProperty;
    /// Zero for any number.
    static const Property<int> MaxAttemptsProperty;
    /// Quizzes of one group share their points.
    static const Property<std::string> QuizGroupProperty;
    static const Property<bool> RandomizeOptionOrderProperty;
    static const Property<std::string> ChosenAnswerProperty;

    /// Makes the shuffling of all quizzes repeatable.
    static void SetShuffleSeed(int seed);

    void Init(Model::QuizModel& model, Ptr<IViewModel> parent);

    Ptr<Action> GetCorrectActions() const { return Get(CorrectActionsProperty); }
    void SetCorrectActions(Ptr<Action> value) { Set(CorrectActionsProperty, value); }
    Ptr<Action> GetWrongActions() const { return Get(WrongActionsProperty); }
    void SetWrongActions(Ptr<Action> value) { Set(WrongActionsProperty, value); }
    std::string GetCorrectMessage() const { return Get(CorrectMessageProperty); }
    void SetCorrectMessage(const std::string& value) { Set(CorrectMessageProperty, value); }
    std::string GetWrongMessage() const { return Get(WrongMessageProperty); }
    void SetWrongMessage(const std::string& value) { Set(WrongMessageProperty, value); }
    int GetMaxPoint() const { return Get(MaxPointProperty); }
    void SetMaxPoint(int value) { Set(MaxPointProperty, value); }
    int GetMinPoint() const { return Get(MinPointProperty); }
    void SetMinPoint(int value) { Set(MinPointProperty, value); }
    int GetCurrentPoint() const { return Get(CurrentPointProperty); }
    void SetCurrentPoint(int value) { SetProtected(CurrentPointProperty, value); }
    int GetPointReduction() const { return Get(PointReductionProperty); }
    void SetPointReduction(int value) { Set(PointReductionProperty, value); }
    float GetStartTime() const { return Get(StartTimeProperty); }
    void SetStartTime(float value) { SetProtected(StartTimeProperty, value); }
    float GetEndTime() const { return Get(EndTimeProperty); }
    void SetEndTime(float value) { SetProtected(EndTimeProperty, value); }
    bool GetNoScore() const { return Get(NoScoreProperty); }
    void SetNoScore(bool value) { Set(NoScoreProperty, value); }
    bool GetQuizHasBeenAnswered() const { return Get(QuizHasBeenAnsweredProperty); }
    void SetQuizHasBeenAnswered(bool value) { SetProtected(QuizHasBeenAnsweredProperty, value); }
    int GetMaxAttempts() const { return Get(MaxAttemptsProperty); }
    void SetMaxAttempts(int value) { Set(MaxAttemptsProperty, value); }
    std::string GetQuizGroup() const { return Get(QuizGroupProperty); }
    void SetQuizGroup(const std::string& value) { Set(QuizGroupProperty, value); }
    bool GetRandomizeOptionOrder() const { return Get(RandomizeOptionOrderProperty); }
    void SetRandomizeOptionOrder(bool value) { Set(RandomizeOptionOrderProperty, value); }
    std::string GetChosenAnswer() const { return Get(ChosenAnswerProperty); }
    /// An answer was chosen and the quiz not yet left for it, as while its message is told.
    bool IsTellingAnAnswer() const { return !GetChosenAnswer().empty(); }
    /// Where the answer being told leads once the learner goes on, as a resumed lab that was saved meanwhile goes on.
    std::string TakeUpToldAnswer();
    void SetChosenAnswer(const std::string& value) { Set(ChosenAnswerProperty, value); }
    bool IsSurveyQuiz() const { return GetMaxAttempts() == 1; }
    virtual int GetMaxPointOfThisQuiz() const;
    int GetMaxScore(int defaultQuizMaxPoint) const;

    void OptionClicked(ConversationOption& option) override;
    void NextConversation(const std::string& nextConversationId) override;

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

protected:
    void OnLoad() override;
    void OnUpdateConversation() override;
    bool NextButtonVisibility() const override { return false; }
    std::vector<Ptr<ConversationOption>> GetOrderedOptions() const override;

private:
    void ValidateOptions() const;
    void ValidatePoints();
    void ValidateMaxPoint();
    void ValidateMinPoint();
    void ValidatePointReduction();
    void ValidateCurrentPoint();
    void ValidateMaxAndCurrentPoint();
    bool HasBeenAttempted() const;
    Ptr<ConversationOption> FindOption(std::string_view sentence) const;

    void JoinQuizChain(GUIDialogue& dialogue);
    std::string GetSuccessorId(const ConversationOption& option) const;
    void RespondToAnswer(const std::string& message, const std::string& nextConversationId);
    void ShowMessage(const std::string& sentence, const std::string& nextConversationId, const std::string& voiceId);
    Routine DelayedNextConversation(std::string nextConversationId);
    void CalculateScore(bool isCorrect);
    void EndQuiz(const ConversationOption& option);
    void InvokeActions();

    DateTime _localStartTime;
    int _workingPoints = 0;
    bool _wasAnsweredCorrectly = false;
};

} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
