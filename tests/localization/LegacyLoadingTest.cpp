/*
 * Runs the loading of translation files through a whole engine and checks which text comes out for
 * a given English one. Each test first puts its files into the temporary folder, then LoadIn
 * builds an engine for one language and runs the load to its end, and Shown asks that engine's
 * helper. The order matters: files must lie in place before LoadIn, and Shown needs the engine
 * LoadIn has built.
 */
#include "localization/loading/files/LegacyStrategy.h"

#include "kit/io/File.h"
#include "localization/LocalizationHelper.h"
#include "support/EngineFixture.h"

namespace {

using namespace Zemra::Zarar;
using Core::LocalizationLoading::LegacyLocalizationLoading::LegacyStrategy;
using testing::Contains;
using Testing::FailureOf;
using testing::HasSubstr;

/// Translation files beside a lab whose document is "Engine_X.xml".
class LegacyLoadingTest : public Testing::EngineFixture {
protected:
    LegacyLoadingTest() { IsKelvoAvailable = true; }

    static void Put(const std::string& path, const std::string& text) {
        const std::filesystem::path file = Testing::TempFolder() / path;
        std::filesystem::create_directories(file.parent_path());
        File::Write(file.string(), text);
    }
    /// Loads the translations as the start does, and gives the failure of the load or "no exception".
    std::string LoadIn(const std::string& language, Kelvo::RuntimePlatform platform) {
        SettingsAttributes = Format(R"(Language="{0}" EngineXML="Engine_X.xml")", language);
        Engine& engine = Construct("");
        // The engine holds its strategy while the load runs.
        const auto strategy = Make<LegacyStrategy>();
        const Task<> load = strategy->LoadLocalizations(engine, *engine.GetSetup(), platform);
        // A load still running after the wait is told by a text of its own, so GetResult is asked
        // only of a completed task.
        if (!RunUntil([&] { return load.IsCompleted(); }, 5)) {
            return "did not end";
        }
        return FailureOf([&] { load.GetResult(); });
    }
    std::string Shown(std::string_view text) const {
        return GetEngine().GetLocalizationHelper()->GetLocalizedString(text);
    }
};

// "Cup" stands in both files and the one named after the document wins, while "Lid" falls back to
// the common file. "Click the lid" takes two steps: the phrase file turns it into "Tap the lid",
// and that text is then translated.
TEST_F(LegacyLoadingTest, TheSimulationsFileWinsAndPhrasesComeBeforeTranslation) {
    Put("Localizations/_de_DE.txt", "Cup=Tasse\nLid=Deckel\nTap the lid=Tippe auf den Deckel");
    Put("Localizations/Engine_X_de_DE.txt", "Cup=Becher\na=b=c=d");
    Put("Interface/PlatformPhrases/zurozu.txt", "Click the lid=Tap the lid");
    ASSERT_EQ(LoadIn("de_DE", Kelvo::RuntimePlatform::Android), "no exception");
    EXPECT_EQ(Shown("Cup"), "Becher");
    EXPECT_EQ(Shown("Lid"), "Deckel");
    EXPECT_EQ(Shown("a=b"), "c=d");
    EXPECT_EQ(Shown("Click the lid"), "Tippe auf den Deckel");
}

TEST_F(LegacyLoadingTest, ALabWithoutFilesShowsEnglishWithWarnings) {
    ASSERT_EQ(LoadIn("en_US", Kelvo::RuntimePlatform::LinuxPlayer), "no exception");
    EXPECT_EQ(Shown("Cup "), "Cup");
    EXPECT_THAT(Log.Warnings(), Contains(HasSubstr("Localizations/_en_US.txt")));
    EXPECT_THAT(Log.Warnings(), Contains(HasSubstr("Localizations/Engine_X_en_US.txt")));
    EXPECT_TRUE(Log.Errors().empty());
    // No device of its own: its phrases stay out of the way.
    EXPECT_TRUE(GetEngine().GetLocalizationHelper()->PlatformPhraseHelper->IsDisabled);
}

// The failure of "x=" is raised only once the whole file is read, so "Lid" on the line below is
// stored all the same.
TEST_F(LegacyLoadingTest, AnEmptyTranslationFailsTheLoadAfterTheOtherLines) {
    Put("Localizations/Engine_X_de_DE.txt", "Cup=Becher\nx=\nLid=Deckel");
    EXPECT_THAT(LoadIn("de_DE", Kelvo::RuntimePlatform::LinuxPlayer),
                HasSubstr("You tried to localize: x, to empty space, please check localization file: "
                          "Engine_X_de_DE.txt"));
    EXPECT_EQ(Shown("Lid"), "Deckel");
}

} // namespace
