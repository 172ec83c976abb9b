/*
 * Starts an engine with two quiz blocks, one belonging to the engine document and one kept in an
 * external file, and checks how the save helper turns them into an engine document and a quiz
 * block document. The fixture prepares both blocks and records the saving status. The tests then
 * follow the helper from plain texts, through the names and places of the two saves, to files on
 * disk and to saves that are declined.
 */
#include "save/SaveHelper.h"

#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "support/EngineFixture.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

using namespace Zemra::Zarar;
using testing::ElementsAre, testing::HasSubstr, testing::Not;

namespace {

class SaveHelperTest : public Testing::EngineFixture {
protected:
    // The settings and the external quiz file have to be ready before the scene starts. The
    // default file name has a folder and a prefix, which the naming test needs:
    // `Labs\Engine_ABC_Title.xml` must lead to `QuizBlocks_ABC_Title.xml`.
    void StartWithQuizBlocks(const std::string& engineXml = R"(Labs\Engine_ABC_Title.xml)",
                             const std::string& moreSettings = "") {
        SettingsAttributes = "EngineXML=\"" + engineXml + "\" " + moreSettings;
        File::Write((Testing::TempFolder() / "Quizzes/One.xml").string(),
                    R"(<QuizBlock Id="Outside"><Quiz Id="QuizOutside" Sentence="Why?"/></QuizBlock>)");
        StartScene("", R"(<QuizBlockReferences><QuizBlockReference Id="Inline"/>
            <QuizBlockReference Id="Outside" ExternalQuizBlockPath="Quizzes/One.xml"/></QuizBlockReferences>)");
        auto& inline_ = Find<ViewModels::QuizBlockReference>("Inline");
        // A reference that already has its block after the start is left as it is; otherwise the
        // block is loaded here, so each test begins with both blocks present.
        if (!inline_.GetQuizBlock()) {
            inline_.LoadFromXml(
                XmlDocument::Parse(R"(<QuizBlock Id="Inline"><Quiz Id="QuizInline" Sentence="Why?"/></QuizBlock>)")
                    .GetRoot());
        }
        auto& outside = Find<ViewModels::QuizBlockReference>("Outside");
        if (!outside.GetQuizBlock()) {
            outside.LoadFromXml(
                XmlDocument::Parse(File::ReadAllText((Testing::TempFolder() / "Quizzes/One.xml").string())).GetRoot());
        }
    }

    std::vector<bool> Statuses;
    // Notes true when saving begins and false when it ends. Turning both documents into text gives
    // one such pair, while the declined save below gives two.
    Helpers::SaveHelper::SavingStatusHandler Handler{Testing::Owner(),
                                                     [this](bool saving) { Statuses.push_back(saving); }};
};

TEST_F(SaveHelperTest, TheQuizBlockDocumentHoldsOnlyTheBlocksOfTheEngineDocumentItself) {
    StartWithQuizBlocks();
    // Leaves a mark that is still valid XML, so the test can see that the converter has run on the
    // engine text.
    const auto converter = [](std::string text) { return text + "<!-- converted -->"; };
    const auto [engineText, quizText] =
        Helpers::SaveHelper::SaveEngineAndQuizBlocksToString(GetEngine(), "", converter, Handler);

    EXPECT_THAT(Statuses, ElementsAre(true, false));
    EXPECT_THAT(engineText, HasSubstr("<Engine"));
    EXPECT_THAT(engineText, HasSubstr("<!-- converted -->"));
    const XmlDocument quizzes = XmlDocument::Parse(quizText);
    EXPECT_EQ("QuizBlocks", quizzes.GetRoot().GetName());
    EXPECT_THAT(quizText, HasSubstr("QuizInline"));
    // The outside block has a file of its own and must not be copied into this document.
    EXPECT_THAT(quizText, Not(HasSubstr("QuizOutside")));
}

TEST_F(SaveHelperTest, TheQuizBlockFileIsNamedAfterTheBareLabIdAndACustomPlaceSkipsTheConverter) {
    StartWithQuizBlocks();
    // A null converter is accepted.
    const auto [engineInfo, quizInfo] = Helpers::SaveHelper::CreateSavingInfos(GetEngine(), "", nullptr);
    EXPECT_EQ("QuizBlocks_ABC_Title.xml", quizInfo->FileName);
    EXPECT_EQ(Model::Enums::Api::SaveEngine, engineInfo->ServerApi);
    EXPECT_EQ(Model::Enums::Api::SaveQuizBlock, quizInfo->ServerApi);

    // Giving a folder changes three things: the API becomes Unknown, the quiz blocks go to a
    // subfolder, and the converter is dropped. This converter would wipe the text if it were kept.
    const auto [elsewhere, elsewhereQuizzes] =
        Helpers::SaveHelper::CreateSavingInfos(GetEngine(), "/srv/out", [](std::string) { return std::string(); });
    EXPECT_EQ("/srv/out/", elsewhere->GetFilePath());
    EXPECT_EQ("/srv/out/QuizBlocks/", elsewhereQuizzes->GetFilePath());
    EXPECT_EQ(Model::Enums::Api::Unknown, elsewhere->ServerApi);
    EXPECT_FALSE(elsewhere->PreSaveConverter);
}

TEST_F(SaveHelperTest, BothDocumentsAreStoredThroughTheGameState) {
    IsKelvoAvailable = true;
    StartWithQuizBlocks("Engine_ABC_Title.xml");
    const Task<Helpers::SaveHelper::SavedEngineAndQuizBlocks> saving =
        Helpers::SaveHelper::SaveEngineAndQuizBlocks(&GetEngine(), Testing::TempFolder().string(), nullptr, Handler);
    // The result may be read only once the task has completed, so the test stops here if it has
    // not.
    ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }, 5));
    const auto [engineText, quizText] = saving.GetResult().Texts;
    EXPECT_THAT(saving.GetResult().Unwritten, testing::IsEmpty());
    // The local controller keeps saves in the player's data folder, under the path they were given.
    const auto stored = [](const std::string& ending) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::TempFolder())) {
            // The leading slash in the endings makes the whole file name match, and generic_string
            // supplies forward slashes on each platform.
            if (entry.path().generic_string().ends_with(ending)) {
                return File::ReadAllText(entry.path().string());
            }
        }
        // A text that matches neither document, so a missing file shows up as a failed comparison.
        return std::string("not stored");
    };
    EXPECT_EQ(engineText, stored("/Engine_ABC_Title.xml"));
    EXPECT_EQ(quizText, stored("/QuizBlocks/QuizBlocks_ABC_Title.xml"));
}

TEST_F(SaveHelperTest, ADocumentThatTheSaveControllerDeclinesIsNamedAndTheSaveGoesOn) {
    IsKelvoAvailable = true;
    // On a stereo display the player keeps nothing on the local disk.
    StartWithQuizBlocks("Engine_ABC_Title.xml", R"(CameraMode="ZSpace")");
    const Task<Helpers::SaveHelper::SavedEngineAndQuizBlocks> saving =
        Helpers::SaveHelper::SaveEngineAndQuizBlocks(&GetEngine(), Testing::TempFolder().string(), nullptr, Handler);
    ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }, 5));
    // Checked before GetResult, which would rethrow a failure: a declined document is reported in
    // Unwritten, and the texts are still returned.
    ASSERT_FALSE(saving.IsFaulted());
    EXPECT_THAT(saving.GetResult().Unwritten, ElementsAre("Engine_ABC_Title.xml", "QuizBlocks_ABC_Title.xml"));
    EXPECT_THAT(saving.GetResult().Texts.first, HasSubstr("<Engine"));
    // One pair for each document, so declining the first does not keep the second from being
    // tried.
    EXPECT_THAT(Statuses, ElementsAre(true, false, true, false));
}

} // namespace
