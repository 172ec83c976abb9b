/*
 * Fetches the quiz block of a learning goal and reports each answer given. An answer is built once
 * as an ordered set of fields, which is posted as a form and, when the server is offline, also
 * appended as text to a local file. Init must run first, as it picks the name of that file.
 */
#include "settings/apis/QuizBlockAPI.h"

#include "kit/io/File.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/system/Application.h"

namespace Zemra::Zarar::Settings::APIs {

void QuizBlockAPI::Init(Server& server) {
    Super::Init(server);
    // Named once for each Init, so the answers that follow gather in one file. The time is written
    // with dashes since a colon is not allowed in Windows file names.
    _quizAnswerFilename = "QuizAnswer_" + DateTime::Now().ToString("yyyy-MM-dd_HH-mm-ss") + ".txt";
}

Ref<ILoadRequest> QuizBlockAPI::GetLearningGoalQuizBlock(const std::string& learningGoal) {
    const Ptr<ServerAPIModel> entry = GetServerAPI(Api::LearningGoalQuizBlock);
    // Without an entry nothing is queued, online or offline; Call would throw for it when online.
    if (!entry) {
        return nullptr;
    }
    if (!entry->PathFormat) {
        throw ArgumentNullException("format");
    }
    // The mission and token markers are filled later, and are no placeholders of the format.
    entry->Path = Text::Replace(*entry->PathFormat, "{0}", learningGoal);
    // Call takes only the id, and the URL is built from the entry's Path, so the goal had to be
    // put there first. PathFormat stays untouched, ready for the next goal.
    return Call({.Id = Api::LearningGoalQuizBlock});
}

void QuizBlockAPI::SendQuizStatisticData(const std::string& quizId, const std::string& learningGoal,
                                         const std::string& chosenAnswer, int answerIndex, bool isCorrect,
                                         int attemptCount, const std::string& startTime, float completionTime,
                                         int quizScore, int maxScore, int simulationMaxScore, bool isViewTheoryClicked,
                                         int playCount) {
    // The order here is the order of the form and of the lines in the answer file. A completion
    // time of 12.5 is written as "12.50".
    const Fields answer = {{"PlayCount", playCount},
                           {"QuizId", quizId},
                           {"LearningGoal", learningGoal},
                           {"ChosenAnswer", chosenAnswer},
                           {"AnswerIndex", answerIndex},
                           {"IsCorrect", isCorrect},
                           {"AttemptCount", attemptCount},
                           {"StartTime", startTime},
                           {"CompletionTime", Number::ToString(completionTime, "0.00")},
                           {"Score", quizScore},
                           {"MaxScore", maxScore},
                           {"SimulationMaxScore", simulationMaxScore},
                           {"isViewTheoryClicked", isViewTheoryClicked}};
    // Offline, a missing entry just makes no request, and the answer still reaches the file below.
    Post(Api::QuizStatistic, answer);
    if (GetServer().IsOffline()) {
        AppendToAnswerFile(answer);
    }
}

void QuizBlockAPI::AppendToAnswerFile(const Fields& answer) const {
    std::string record;
    // Writes one line for each field, such as "PlayCount: 2"; the extra line break at the end
    // leaves an empty line between records.
    for (const auto& [name, value] : answer) {
        record += name + ": " + ToText(value) + '\n';
    }
    File::Append(Kelvo::Application::GetPersistentDataPath() + '/' + _quizAnswerFilename, record + '\n');
}

} // namespace Zemra::Zarar::Settings::APIs
