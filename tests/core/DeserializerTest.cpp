/*
 * Checks that QuizModel objects are read from XML text, from a file and through a routine host,
 * and that a wrong root, broken XML or a missing file throws.
 */
#include "core/Deserializer.h"

#include "kit/xml/XmlException.h"
#include "model/progression/QuizModels.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Core {
namespace {

using Model::QuizModel;
using Quizzes = Deserializer<QuizModel>;

TEST(Deserializer, ExpectsTheRootOfTheClassUnlessGivenAnother) {
    EXPECT_EQ(Quizzes::GetObjectFromXML("<Quiz MaxPoint='7' />")->MaxPoint, 7);
    EXPECT_EQ(Quizzes::GetObjectFromXML("<Question MaxPoint='8' />", "Question")->MaxPoint, 8);
    EXPECT_THROW(Quizzes::GetObjectFromXML("<Question />"), XmlException);
    // Naming another root replaces the one of the class, which is then refused.
    EXPECT_THROW(Quizzes::GetObjectFromXML("<Quiz />", "Question"), XmlException);
    EXPECT_THROW(Quizzes::GetObjectFromXML("<Quiz>"), XmlException);
}

TEST(Deserializer, ReadsTheFileThatItsSerializerWrote) {
    const std::string path = std::string(Testing::TempFolder()) + "/quiz.xml";
    // Tried before the file is written, so the same path first fails and then succeeds.
    EXPECT_THROW(Quizzes::GetObject(path), FileNotFoundException);

    const auto quiz = Make<QuizModel>();
    // The µ needs the encoding to survive the file, and the < has to be escaped and restored.
    quiz->Sentence = "Is 2 µl < 3 ml?";
    File::Write(path, Quizzes::GetSerializer().Serialize(*quiz));
    EXPECT_EQ(Quizzes::GetObject(path)->Sentence, quiz->Sentence);
}

TEST(Deserializer, RoutineDeliversInItsFirstStep) {
    struct Host {
        // MoveNext returning false means that the routine has finished, so the receiver has run
        // before the call returns.
        void StartRoutine(Routine routine) { EXPECT_FALSE(routine.MoveNext()); }
    } host;
    int points = 0;
    const Quizzes::Receiver add{Testing::Owner(), [&](Ptr<QuizModel> quiz) { points += quiz->MaxPoint; }};

    Quizzes::GetObjectFromXMLAsync(host, "<Quiz MaxPoint='1' />", add);
    Quizzes::GetObjectFromXMLAsync(host, XmlDocument::Parse("<Quiz MaxPoint='2' />"), add);
    Quizzes::GetObjectFromXMLAsync(host, "<Quiz MaxPoint='4' />");

    // 1 + 2; the quiz worth 4 is read without a receiver and adds nothing.
    EXPECT_EQ(points, 3);
}

} // namespace
} // namespace Zemra::Zarar::Core
