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
