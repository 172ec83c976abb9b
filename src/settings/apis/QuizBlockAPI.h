/*
 * Queues quiz downloads and reports answers through the base's calls. Init prepares the name of
 * the file that takes the answers given offline, so it comes before the first report.
 */
#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

/// Fetches the quizzes of a simulation, and reports how they were answered.
class QuizBlockAPI : public APIControl, public Interfaces::Server::IQuizBlockAPI {
    PLAIN_OBJECT(QuizBlockAPI, APIControl)

public:
    // Hides the base's Init, which is not virtual: called through an APIControl reference, it
    // would leave the file name empty.
    void Init(Server& server);

    Ref<ILoadRequest> GetVuZQuizBlock() override { return Call({.Id = Api::QuizBlock}); }
    Ref<ILoadRequest> GetLearningGoalQuizBlock(const std::string& learningGoal) override;
    void SendQuizStatisticData(const std::string& quizId, const std::string& learningGoal,
                               const std::string& chosenAnswer, int answerIndex, bool isCorrect, int attemptCount,
                               const std::string& startTime, float completionTime, int quizScore, int maxScore,
                               int simulationMaxScore, bool isViewTheoryClicked, int playCount) override;

private:
    void AppendToAnswerFile(const Fields& answer) const;

    std::string _quizAnswerFilename;
};

} // namespace Zemra::Zarar::Settings::APIs
