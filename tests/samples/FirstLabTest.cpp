#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Testing.h"

namespace {

using testing::HasSubstr;

const std::filesystem::path Source = QUINTOR_SOURCE_DIR "/samples/first-lab";
const std::filesystem::path SampleArt = QUINTOR_BUILD_DIR "/sample-sources/titration";
const std::string Bin = QUINTOR_BUILD_DIR "/bin/";

/// The lab that docs/content.md makes from an empty folder, made as it says: its own models exported from Blender,
/// the sample's hands, tablet, interface and sounds, packed beside the documents.
std::filesystem::path MakeTheLab(const std::string& name) {
    const std::filesystem::path lab = Testing::TempFolder() / name;
    std::filesystem::copy(Source, lab, std::filesystem::copy_options::recursive);
    for (const char* bundle : {"Hands", "Tablet", "Interface", "SoundEffects"}) {
        std::filesystem::copy(SampleArt / bundle, lab / "Assets" / bundle, std::filesystem::copy_options::recursive);
    }
    const Testing::CommandOutcome packed =
        Testing::RunCommand({Bin + "quintor-pack", (lab / "Assets").string(), (lab / "Android/AssetBundles").string()});
    EXPECT_EQ(packed.ExitCode, 0) << packed.Output;
    return lab;
}

/// Plays the lab by the program itself, headless, along the history given.
Testing::CommandOutcome Play(const std::filesystem::path& lab, const std::filesystem::path& history) {
    return Testing::RunCommand({Bin + "quintor", lab.string(), "--headless", "--data-dir",
                                (lab.parent_path() / (lab.filename().string() + "-data")).string(), "--replay",
                                history.string()});
}

TEST(FirstLabTest, PlaysToItsEndAsTheDocumentsMakeIt) {
    const std::filesystem::path lab = MakeTheLab("first-lab");
    const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
    // Made as the documents say, it needs nothing that the player warns of: a bench camera that Blender exported as
    // "SceneCamera.001" would be passed over for one of the player's own.
    EXPECT_THAT(played.Output, testing::Not(HasSubstr("Warning")));
}

/// A click on the held tablet raises it, and a raised tablet keeps the room's things from the pointer: the learner
/// who clicks it before the first question must be able to put it away, or the lab can go no further.
TEST(FirstLabTest, ATabletRaisedBeforeTheQuestionIsPutAwayAndTheLabGoesOn) {
    const std::filesystem::path lab = MakeTheLab("first-lab-tablet");
    const std::string walkthrough = File::ReadAllText((lab / "walkthrough.xml").string());
    const std::string firstClick = R"(<Click Id="GoToBench1")";
    ASSERT_THAT(walkthrough, HasSubstr(firstClick));
    const std::filesystem::path history = lab / "tablet-first.xml";
    File::Write(history.string(), Text::ReplaceFirst(walkthrough, firstClick,
                                                     R"(<Click Id="RaiseTablet" Target="{Binding ElementId=Tablet}"/>
      <Wait Id="RaiseTablet2" Duration="1"/>
      <Click Id="PutAway" Target="{Binding ElementId=PutAwayButton}"/>
      <Wait Id="PutAway2" Duration="1"/>
      )" + firstClick));

    const Testing::CommandOutcome played = Play(lab, history);
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
}

} // namespace
