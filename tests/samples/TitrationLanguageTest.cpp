#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/SampleLabRun.h"

#include <algorithm>

namespace {

using testing::HasSubstr;

/// The lines of the program's output that hold `text`.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : Text::Split(output, '\n')) {
        if (Text::Contains(line, text)) {
            lines.push_back(line);
        }
    }
    return lines;
}

using TitrationLanguageTest = Testing::SampleLabRun;

/// A teacher who mistypes the language in the settings still gets a lab to play, in English as for a language without
/// translations, and one warning that names what was written.
TEST_F(TitrationLanguageTest, AMistypedLanguageIsPlayedInEnglishWithOneWarning) {
    const std::string settings = File::ReadAllText((Lab / "Settings.xml").string());
    ASSERT_THAT(settings, HasSubstr(R"(Language="en_US")"));
    const std::string english = Write("english.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="0"/>
          <Assert Target="{Binding Setup.Language, ElementId=Engine}" Value="en_US"/>
        </Asserts></PlayHistoryModel>)");
    for (const std::string language : {"de-DE", "xx_YY", ""}) {
        File::Write((Lab / "Settings.xml").string(),
                    Text::Replace(settings, R"(Language="en_US")", "Language=\"" + language + "\""));
        const std::string output = Run({"--replay", english});
        EXPECT_THAT(output, HasSubstr("\nPassed: ")) << language << "\n" << output;
        const std::vector<std::string> named = LinesWith(output, "[" + language + "]");
        ASSERT_EQ(named.size(), 1u) << language << "\n" << output;
        EXPECT_THAT(named.front(), testing::StartsWith("Warning: ")) << language;
        EXPECT_THAT(output, testing::Not(HasSubstr("Error: "))) << language;
    }
}

/// A language that the lab is not shown in, mistyped or one that the lab brings no translations for, is told of on the
/// screen too, in the words that the launcher uses for a lab without the learner's language, so that the teacher who
/// wrote it need not read the log.
TEST_F(TitrationLanguageTest, ALanguageThatTheLabIsNotShownInIsToldOfOnTheScreen) {
    const std::string settings = File::ReadAllText((Lab / "Settings.xml").string());
    for (const std::string language : {"de-DE", "en_UX", "xx_YY", "fr_FR", "ar_SA", "ja_JP", "zh"}) {
        File::Write((Lab / "Settings.xml").string(),
                    Text::Replace(settings, R"(Language="en_US")", "Language=\"" + language + "\""));
        const std::string told = Write(
            "told.xml",
            R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
              <Assert Target="{Binding MessageDialog.IsVisible, ElementId=Engine}" Value="true"/>
              <Assert Target="{Binding MessageDialog.Text, ElementId=Engine}" Value=")" +
                language +
                R"( translations for this simulation are not yet supported. The simulation will be shown in English"/>
            </Asserts></PlayHistoryModel>)");
        const std::string output = Run({"--replay", told});
        EXPECT_THAT(output, HasSubstr("\nPassed: ")) << language << "\n" << output;
    }
    // A language that the lab is shown in says nothing of the kind: its own, and each English.
    const std::string silent = Write("silent.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding MessageDialog.IsVisible, ElementId=Engine}" Value="false"/>
        </Asserts></PlayHistoryModel>)");
    for (const std::string language : {"en_US", "de_DE", "en_IN", "en_GB", "en"}) {
        File::Write((Lab / "Settings.xml").string(),
                    Text::Replace(settings, R"(Language="en_US")", "Language=\"" + language + "\""));
        EXPECT_THAT(Run({"--replay", silent}), HasSubstr("\nPassed: ")) << language;
    }
}

/// Each language that takes fonts of its own starts with the sample's fonts for it: nothing is missing, and the labels
/// are not drawn with a font of another script.
TEST_F(TitrationLanguageTest, EachLanguageWithFontsOfItsOwnStartsWithTheSamplesFonts) {
    const std::string settings = File::ReadAllText((Lab / "Settings.xml").string());
    const std::string started = Write("started.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding IsInitialized, ElementId=Engine}" Value="true"/>
        </Asserts></PlayHistoryModel>)");
    for (const std::string language : {"ar", "ar_SA", "ja_JP", "ja", "ko_KR", "zh_CN", "zh"}) {
        File::Write((Lab / "Settings.xml").string(),
                    Text::Replace(settings, R"(Language="en_US")", "Language=\"" + language + "\""));
        const std::string output = Run({"--replay", started});
        EXPECT_THAT(output, HasSubstr("\nPassed: ")) << language << "\n" << output;
        EXPECT_THAT(output, testing::Not(HasSubstr("Can't find Font"))) << language;
        EXPECT_THAT(output, testing::Not(HasSubstr("has no font"))) << language;
        EXPECT_THAT(output, testing::Not(HasSubstr("\nError: "))) << language;
    }
}

/// The launcher writes its own language into a downloaded lab's settings, Indian English unless the learner chose
/// another, so the lab carries translations for each English it may be given: none is warned of as missing, and the
/// lab's own English names are shown in each.
TEST_F(TitrationLanguageTest, EachEnglishTheLauncherMayChooseFindsTheLabsTranslations) {
    const std::string settings = File::ReadAllText((Lab / "Settings.xml").string());
    for (const std::string language : {"en_US", "en_IN"}) {
        File::Write((Lab / "Settings.xml").string(),
                    Text::Replace(settings, R"(Language="en_US")", "Language=\"" + language + "\""));
        const std::string named = Write("named.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
              <Assert Target="{Binding Setup.Language, ElementId=Engine}" Value=")" +
                                                         language + R"("/>
              <Assert Target="{Binding Tooltip, ElementId=Tap}" Value="Burette tap"/>
            </Asserts></PlayHistoryModel>)");
        const std::string output = Run({"--replay", named});
        EXPECT_THAT(output, HasSubstr("\nPassed: ")) << language << "\n" << output;
        EXPECT_THAT(LinesWith(output, "Warning: Translation"), testing::IsEmpty()) << language << "\n" << output;
        EXPECT_THAT(LinesWith(output, "/Localizations/"), testing::IsEmpty()) << language << "\n" << output;
    }
}

/// A language that the lab has no translations for is played with the English texts, and keeps its own culture.
TEST_F(TitrationLanguageTest, AKnownLanguageWithoutTranslationsKeepsItsCode) {
    const std::string settings = File::ReadAllText((Lab / "Settings.xml").string());
    File::Write((Lab / "Settings.xml").string(), Text::Replace(settings, R"(Language="en_US")", R"(Language="fr_FR")"));
    const std::string french = Write("french.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding Setup.Language, ElementId=Engine}" Value="fr_FR"/>
        </Asserts></PlayHistoryModel>)");
    const std::string output = Run({"--replay", french});
    EXPECT_THAT(output, HasSubstr("\nPassed: ")) << output;
    EXPECT_TRUE(LinesWith(output, "[fr_FR]").empty()) << output;
}

} // namespace
