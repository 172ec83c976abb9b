#include "kit/io/File.h"
#include "support/Command.h"
#include "support/Testing.h"

namespace {

using testing::HasSubstr;

const std::filesystem::path Source = QUINTOR_SOURCE_DIR "/samples/first-lab";
const std::filesystem::path SampleArt = QUINTOR_BUILD_DIR "/sample-sources/titration";
const std::string Bin = QUINTOR_BUILD_DIR "/bin/";

/// The lab that docs/content.md makes from an empty folder, made as it says: its own models exported from Blender,
/// the sample's hands, tablet, interface and sounds, packed beside the documents and played by the program itself.
TEST(FirstLabTest, PlaysToItsEndAsTheDocumentsMakeIt) {
    const std::filesystem::path lab = Testing::TempFolder() / "first-lab";
    std::filesystem::copy(Source, lab, std::filesystem::copy_options::recursive);
    for (const char* bundle : {"Hands", "Tablet", "Interface", "SoundEffects"}) {
        std::filesystem::copy(SampleArt / bundle, lab / "Assets" / bundle, std::filesystem::copy_options::recursive);
    }
    const Testing::CommandOutcome packed =
        Testing::RunCommand({Bin + "quintor-pack", (lab / "Assets").string(), (lab / "Android/AssetBundles").string()});
    ASSERT_EQ(packed.ExitCode, 0) << packed.Output;

    const Testing::CommandOutcome played = Testing::RunCommand({Bin + "quintor", lab.string(), "--headless",
                                                                "--data-dir", (Testing::TempFolder() / "data").string(),
                                                                "--replay", (lab / "walkthrough.xml").string()});
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
    // Made as the documents say, it needs nothing that the player warns of: a bench camera that Blender exported as
    // "SceneCamera.001" would be passed over for one of the player's own.
    EXPECT_THAT(played.Output, testing::Not(HasSubstr("Warning")));
}

} // namespace
