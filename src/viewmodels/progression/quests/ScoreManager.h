/*
 * Declares the score keeper as a set of observable properties behind the IScoreManager interface,
 * so that callers can use it without knowing the class. The getters read straight from the
 * properties, and the setters write to them, which is what triggers the refresh of the status
 * text.
 */
#pragma once

#include "viewmodels/base/Base.h"
#include "viewmodels/progression/quests/IScoreManager.h"

namespace Zemra::Zarar::Model {
class ScoreManagerModel;
}

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class MultipleChoiceQuiz;
}

namespace Zemra::Zarar::ViewModels {

/// Keeps the score, which is saved with the game, and the maximum that the quizzes allow, which is not.
class ScoreManager : public Base, public Interfaces::IScoreManager {
    OBJECT(ScoreManager, Base)

public:
    static const Property<int> ScoreProperty;
    // Since it is not stored, it is counted afresh at each activation.
    static const Property<int> MaxScoreProperty;
    static const Property<std::string> ScoreStatusProperty;
    // The maximum here is handed to each counted quiz when the total is worked out.
    static const Property<int> DefaultQuizMaxPointProperty;
    static const Property<int> DefaultQuizMinPointProperty;
    static const Property<int> DefaultQuizPointReductionProperty;

    void Init(Model::ScoreManagerModel& model, Ptr<IViewModel> parent);

    /// A group of quizzes counts as one quiz.
    static int GetQuizTotalMaxPoint(const std::vector<Ptr<GUI::Dialogue::MultipleChoiceQuiz>>& quizzes);

    int GetScore() const override { return Get(ScoreProperty); }
    int GetMaxScore() const override { return Get(MaxScoreProperty); }
    // Stores a given maximum; the overload without a parameter counts it from the quizzes and then
    // calls this one.
    void SetMaxScore(int value) override { Set(MaxScoreProperty, value); }
    std::string GetScoreStatus() const override { return Get(ScoreStatusProperty); }
    int GetDefaultQuizMaxPoint() const override { return Get(DefaultQuizMaxPointProperty); }
    int GetDefaultQuizMinPoint() const override { return Get(DefaultQuizMinPointProperty); }
    int GetDefaultQuizPointReduction() const override { return Get(DefaultQuizPointReductionProperty); }

    void Activate() override;
    void AddScore(int point) override;
    void SetMaxScore() override;

private:
    // Serves both Score and MaxScore, as the status text shows the two together.
    void ScorePropertyChangedHandler() { SetScoreStatusProperty(); }
    void SetScoreStatusProperty();
};

} // namespace Zemra::Zarar::ViewModels
