#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/FirstLabFolder.h"
#include "support/SampleLabRun.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

using testing::HasSubstr;

/// A sample lab played to its end by its own walkthrough in one language.
struct PlayedIn {
    std::string Sample;
    std::string Language;
    /// The sample's translation files offer it.
    bool IsOffered = false;
};

/// The first two letters of the languages whose script the fonts of no language lack.
constexpr std::array ScriptsOfTheirOwn = {"ar", "ja", "ko", "zh"};

/// The languages that a sample's translation files offer, beside those that a teacher may give it that it does not
/// offer: each script that takes fonts of its own, German in both spellings and a mistyped one.
std::vector<std::string> LanguagesOffered(const std::filesystem::path& localizations, const std::string& document) {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(localizations)) {
        const std::string name = entry.path().stem().string();
        if (name.starts_with(document + "_")) {
            languages.push_back(name.substr(document.size() + 1));
        }
    }
    return languages;
}

std::vector<PlayedIn> EverySampleInEveryLanguage() {
    std::vector<PlayedIn> played;
    for (const auto& [sample, document] : {std::pair<std::string, std::string>{"titration", "Engine_Titration"},
                                           std::pair<std::string, std::string>{"first-lab", "Engine_FirstLab"}}) {
        const std::filesystem::path localizations =
            std::filesystem::path(QUINTOR_SOURCE_DIR "/samples") / sample / "Localizations";
        const std::vector<std::string> offered = LanguagesOffered(localizations, document);
        std::vector<std::string> languages = {"ar", "ja_JP", "ko_KR", "zh_CN", "de_DE", "de-DE", "en_UX"};
        languages.insert(languages.end(), offered.begin(), offered.end());
        std::ranges::sort(languages);
        languages.erase(std::ranges::unique(languages).begin(), languages.end());
        for (const std::string& language : languages) {
            played.push_back({sample, language, std::ranges::find(offered, language) != offered.end()});
        }
    }
    return played;
}

std::string NameOfThePlay(const testing::TestParamInfo<PlayedIn>& info) {
    // "de-DE" and "de_DE" are two plays: a hyphen is named apart from the underscore.
    std::string name = info.param.Sample + "_" + Text::Replace(info.param.Language, "-", "Hyphen");
    std::ranges::replace_if(name, [](char each) { return !std::isalnum(static_cast<unsigned char>(each)); }, '_');
    return name;
}

class SampleGlyphsTest : public testing::TestWithParam<PlayedIn> {};

INSTANTIATE_TEST_SUITE_P(Plays, SampleGlyphsTest, testing::ValuesIn(EverySampleInEveryLanguage()), NameOfThePlay);

/// Every text that a lab lays out as it is played to its end, in a language it offers or one it shows in English, is
/// drawn by the lab's own fonts: each character has a glyph in the font that draws it or in the lab's font of no
/// language that it leans on, so that nothing is left to the fonts that a learner's system may lack. A lab in Arabic
/// drew its English, its units and its Latin names ("mL", "pH") from the system's fonts, which the Arabic font lacks.
TEST_P(SampleGlyphsTest, EveryCharacterThatTheLabDrawsHasAGlyphInTheLabsFonts) {
    const PlayedIn& played = GetParam();
    const bool isTitration = played.Sample == "titration";
    const std::filesystem::path lab = isTitration ? Testing::CopySampleLab() : Testing::MakeTheFirstLab("first-lab");
    // The titration's build leaves its walkthrough beside its sources; the first lab is made with its own.
    const std::filesystem::path walkthrough =
        isTitration ? std::filesystem::path(QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml")
                    : lab / "walkthrough.xml";
    // The first lab is made with the fonts of the languages it offers alone: in another that takes fonts of its own, it
    // shows its English with its font of no language, and says so once for each font.
    const bool lacksTheFonts =
        !isTitration && !played.IsOffered &&
        std::ranges::any_of(ScriptsOfTheirOwn, [&](const char* script) { return played.Language.starts_with(script); });
    if (lacksTheFonts) {
        Testing::ExpectLogged(testing::ContainsRegex("The lab has no font 'OpenSans[A-Za-z]+\\.[a-z]+' for its"));
        Testing::ExpectLogged(testing::ContainsRegex("Could not find Asset 'OpenSans[A-Za-z]+\\.[a-z]+'"));
    }
    const std::string settings = (lab / "Settings.xml").string();
    const std::string written = File::ReadAllText(settings);
    ASSERT_THAT(written, HasSubstr(R"(Language="en_US")"));
    File::Write(settings, Text::Replace(written, R"(Language="en_US")", "Language=\"" + played.Language + "\""));

    const Testing::CommandOutcome outcome =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor", lab.string(), "--headless", "--data-dir",
                             (Testing::TempFolder() / "data").string(), "--replay", walkthrough.string()});
    EXPECT_THAT(outcome.Output, HasSubstr("\nPassed: ")) << outcome.Output;
    std::vector<std::string> missing;
    for (const std::string& line : Text::Split(outcome.Output, '\n')) {
        if (Text::Contains(line, "has no glyph")) {
            missing.push_back(line);
        }
    }
    EXPECT_THAT(missing, testing::IsEmpty()) << played.Language;
}

} // namespace
