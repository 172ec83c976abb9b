#pragma once

#include "viewmodels/base/Scopeable.h"

namespace Kit {
class XmlElement;
}

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class QuizBlockReferenceModel;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUIDialogue;
}

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class MultipleChoiceQuiz;
}

namespace Zemra::Zarar::ViewModels {

class QuizBlock;

/// Runs a quiz block in a dialogue, for as long as it is active. The dialogue moves from quiz to quiz by itself;
/// the reference counts along, and announces the end as the closing of a popup with its own id.
class QuizBlockReference : public Triggable {
    OBJECT(QuizBlockReference, Triggable)

public:
    using QuizStartedHandler = Delegate<void(IEngine&, QuizBlockReference&)>;

    static const Property<Ref<QuizBlock>> QuizBlockProperty;
    static const Property<int> CurrentQuizIndexProperty;
    /// With one, the block is fetched when it is started.
    static const Property<std::string> LearningGoalProperty;
    static const Property<bool> IsCompletedProperty;
    static const Property<std::string> ExternalQuizBlockPathProperty;
    static const Property<std::string> GUIDialogueIdProperty;
    static const Property<int> TimeLimitProperty;
    static const Property<bool> CanSkipProperty;
    static const Property<Ref<Actions::CompositeAction>> CompletedActionsProperty;

    /// What answers the quizzes in the replay of a legacy play history.
    static void SetAutomation(QuizStartedHandler automation);

    void Init(Model::QuizBlockReferenceModel& model, Ptr<IViewModel> parent);

    Ptr<QuizBlock> GetQuizBlock() const { return Get(QuizBlockProperty); }
    int GetCurrentQuizIndex() const { return Get(CurrentQuizIndexProperty); }
    void SetCurrentQuizIndex(int value) { Set(CurrentQuizIndexProperty, value); }
    std::string GetLearningGoal() const { return Get(LearningGoalProperty); }
    bool IsCompleted() const { return Get(IsCompletedProperty); }
    void SetIsCompleted(bool value) { Set(IsCompletedProperty, value); }
    std::string GetExternalQuizBlockPath() const { return Get(ExternalQuizBlockPathProperty); }
    void SetExternalQuizBlockPath(const std::string& value) { Set(ExternalQuizBlockPathProperty, value); }
    std::string GetGUIDialogueId() const { return Get(GUIDialogueIdProperty); }
    void SetGUIDialogueId(const std::string& value) { Set(GUIDialogueIdProperty, value); }
    int GetTimeLimit() const { return Get(TimeLimitProperty); }
    void SetTimeLimit(int value) { Set(TimeLimitProperty, value); }
    bool CanSkip() const { return Get(CanSkipProperty); }
    void SetCanSkip(bool value) { Set(CanSkipProperty, value); }
    Ptr<Actions::CompositeAction> GetCompletedActions() const { return Get(CompletedActionsProperty); }
    void SetCompletedActions(Ptr<Actions::CompositeAction> value) { Set(CompletedActionsProperty, value); }

    /// Empty until the block is loaded.
    std::vector<Ptr<GUI::Dialogue::MultipleChoiceQuiz>> GetQuizList() const;
    /// Null before the first quiz and after the last.
    Ptr<GUI::Dialogue::MultipleChoiceQuiz> GetCurrentQuiz() const { return GetQuiz(GetCurrentQuizIndex()); }
    Ptr<GUI::GUIDialogue> GetCurrentGuiDialogue();
    Ptr<Collections::QuizBlockReferenceCollection> GetParentQuizBlockReferenceCollection() const;

    void LoadQuizBlock(Ptr<QuizBlock> block);
    void LoadFromXml(const XmlElement& element);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void StartNextQuiz();
    void SkipQuizBlock();

    Event<IEngine&, QuizBlockReference&> StartNextQuizAction;

private:
    int GetQuizCount() const;
    Ptr<GUI::Dialogue::MultipleChoiceQuiz> GetQuiz(int index) const;
    void ShowFirstUnansweredQuiz();
    void SendCurrentQuizSignal();
    void CompleteQuizBlock();
    void RunCompletedActions();
    void BroadcastClosed();
    void FinishForReplay();

    void OnQuizBlockChanged(Ptr<QuizBlock> oldBlock, Ptr<QuizBlock> newBlock);
    void OnQuizBlockIdChanged(const std::string& id) { SetId(id); }
    void OnCurrentQuizIndexChanged(int index);
    void OnNextConversation(const std::string& conversationId);
    void OnConversationEnded();

    Ref<Core::Command> _skipQuizBlockCommand;
    Weak<GUI::GUIDialogue> _dialogue;
};

} // namespace Zemra::Zarar::ViewModels
