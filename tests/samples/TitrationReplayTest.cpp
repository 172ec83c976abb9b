#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/SampleLabRun.h"

#include <filesystem>

namespace {

using testing::HasSubstr;

/// The sample lab replayed by the real program from its walkthrough, whose history carries the seed of its run.
class TitrationReplayTest : public Testing::SampleLabRun {
protected:
    /// Replays the walkthrough to its end and gives the answers that the quizzes took, as the offline statistics keep
    /// them, in the order they were given.
    std::vector<std::string> ChosenAnswers() const {
        std::filesystem::remove_all(Data);
        const std::string output = Run({"--replay", Walkthrough});
        EXPECT_THAT(output, HasSubstr("\nPassed: "));
        std::vector<std::string> answers;
        for (const auto& entry : std::filesystem::directory_iterator(Data)) {
            if (!entry.path().filename().string().starts_with("QuizAnswer_")) {
                continue;
            }
            for (const std::string& line : Text::Split(File::ReadAllText(entry.path().string()), '\n')) {
                if (line.starts_with("ChosenAnswer: ")) {
                    answers.push_back(line);
                }
            }
        }
        return answers;
    }
};

/// Quizzes shuffle their answers from the run's seed, so a replay shows them in the order of the recorded run, and its
/// automation answers the same wrong answer each time.
TEST_F(TitrationReplayTest, TwoReplaysOfOneHistoryShowTheAnswersInOneOrder) {
    const std::vector<std::string> first = ChosenAnswers();
    ASSERT_EQ(first.size(), 6u) << "Each of the three quizzes answered wrongly, then rightly";
    for (int replay = 0; replay < 3; ++replay) {
        EXPECT_EQ(ChosenAnswers(), first);
    }
}

} // namespace
