/*
 * Checks how lines of translation files become lookups, how picture addresses follow the language,
 * and how texts are escaped for sending and back. The loader parses a file's content into the
 * LocalizationHelper it was given, and the tests read the result back through GetLocalizedString.
 * The file name passed along is more than a label for messages: it decides whether a translation
 * belongs to the simulation or to the common ones, and the two follow different rules for
 * duplicates.
 */
#include "localization/loading/files/LegacyLocalizationLoader.h"

#include "localization/LocalizationHelper.h"
#include "localization/loading/service/EscapeSymbolUtility.h"
#include "settings/SetupMock.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

namespace {

using Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading::LegacyLocalizationLoader;
using Zemra::Zarar::Helpers::LocalizationHelper;
using Zemra::Zarar::Helpers::LocalizationHelperBase;
using Zemra::Zarar::Settings::SetupMock;
namespace Escaping = Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::EscapeSymbolUtility;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Testing::FailureOf;
using testing::HasSubstr;

/// A loader without an engine, in the settings' language.
struct LoaderIn {
    // The language is set before the loader is made from the same settings. The target may stay
    // null where nothing is parsed, as in the picture test.
    explicit LoaderIn(const std::string& language, Ptr<LocalizationHelperBase> target = nullptr) {
        Setup->GetModel().Language = language;
        Loader = Make<LegacyLocalizationLoader>(Ptr<Zemra::Zarar::Interfaces::ISetup>(Setup), target);
    }
    LegacyLocalizationLoader* operator->() const { return Loader.Get(); }

    Ref<SetupMock> Setup = Make<SetupMock>();
    Ref<LegacyLocalizationLoader> Loader;
};

// "a=b=c=d" has three delimiters, so the second one parts "a=b" from "c=d"; "odd=one=out" has two
// and thus no middle, and "odd" stays untranslated. An equals sign inside a text is written &#61;,
// which is decoded only after the split. Decoding runs once, so "&amp;lt;" ends as "&lt;" and not
// as "<". Blanks at the end of the English text are dropped, but those around a translation are
// kept, as in " p=q ".
TEST(TranslationFilesTest, SplitsLinesAtTheMiddleDelimiter) {
    const auto helper = Make<LocalizationHelper>("de_DE", false);
    const LoaderIn loader("de_DE", helper);
    Testing::LogCapture log;
    const std::string failure = FailureOf([&] {
        loader->ParseLocalizationFile(
            "a=b=c=d\r\nodd=one=out\n=x\nempty=\nx&#61;y = p&#61;q \nlt=&amp;lt;\nHello  =Hallo", "Engine_X_de_DE.txt");
    });
    EXPECT_THAT(failure, HasSubstr("You tried to localize: empty, to empty space, please check localization file: "
                                   "Engine_X_de_DE.txt"));
    const std::pair<const char*, const char*> stored[] = {
        {"a=b", "c=d"}, {"x=y", " p=q "}, {"lt", "&lt;"}, {"Hello", "Hallo"}, {"Hello   ", "Hallo"}, {"odd", "odd"},
    };
    for (const auto& [english, shown] : stored) {
        EXPECT_EQ(helper->GetLocalizedString(english), shown) << english;
    }
    EXPECT_TRUE(log.Contains("does not match our pattern"));
}

/// Reading a file costs several times its bytes: one beyond either limit, whatever its lines hold, is refused with
/// its name and the limit before anything of it is stored, and one at both limits is read.
TEST(TranslationFilesTest, RefusesFilesBeyondTheirLimitsBeforeReadingThem) {
    const std::size_t mostLines = LegacyLocalizationLoader::MostLines;
    const std::size_t mostBytes = LegacyLocalizationLoader::MostBytes;
    // Joins with a line break between the lines and none after the last, so the result has exactly
    // the count of lines asked for, blank ones included.
    const auto lines = [](std::size_t count, std::string_view line) {
        std::string text;
        for (std::size_t made = 0; made < count; ++made) {
            text.append(made ? "\n" : "").append(line);
        }
        return text;
    };
    // "First=" is 6 bytes, so the whole line is 6 bytes short of the limit: just the room that
    // "\nab=cd" needs.
    const std::string longLine = "First=" + std::string(mostBytes - 12, 'x');
    // The first three rows have one line too many, counting the "First" line, and show that blank
    // lines and lines of a lone "\r" count too. The fourth is a single byte over: mostBytes - 6,
    // plus "x", plus the 6 bytes of "\nab=cd". The last has only two lines but 12 bytes too many.
    const struct {
        std::string Content;
        std::size_t Limit;
    } refused[] = {
        {"First=Erste\n" + lines(mostLines, "a=b"), mostLines},     {"First=Erste\n" + lines(mostLines, ""), mostLines},
        {"First=Erste\r\n" + lines(mostLines, "\r"), mostLines},    {longLine + "x\nab=cd", mostBytes},
        {"First=Erste\n" + std::string(mostBytes, '='), mostBytes},
    };
    for (const auto& [content, limit] : refused) {
        const auto helper = Make<LocalizationHelper>("de_DE", false);
        const LoaderIn loader("de_DE", helper);
        const std::string failure = FailureOf([&] { loader->ParseLocalizationFile(content, "Engine_X_de_DE.txt"); });
        EXPECT_THAT(failure, HasSubstr("Engine_X_de_DE.txt"));
        EXPECT_THAT(failure, HasSubstr(std::to_string(limit)));
        // The English text comes back, which proves that even the valid first line was not stored.
        EXPECT_EQ(helper->GetLocalizedString("First"), "First");
    }
    const auto helper = Make<LocalizationHelper>("de_DE", false);
    const LoaderIn loader("de_DE", helper);
    loader->ParseLocalizationFile("First=Erste\n" + lines(mostLines - 1, "a=b"), "Engine_X_de_DE.txt");
    EXPECT_EQ(helper->GetLocalizedString("First"), "Erste");
    // Exactly mostBytes long. The check is made on "ab" because it stands on the last line, so the
    // file must have been read to its end.
    loader->ParseLocalizationFile(longLine.substr(0, mostBytes - 6) + "\nab=cd", "Engine_X_de_DE.txt");
    EXPECT_EQ(helper->GetLocalizedString("ab"), "cd");
}

// The two kinds of file treat duplicates in opposite ways: within the simulation's file the first
// "Cup" stays and the second only gives a warning, while a later common "Lid" replaces the earlier
// one. The common "Cup" is hidden, not overwritten, so it shows again once the simulation's
// translations are reset.
TEST(TranslationFilesTest, SimulationFilesWinAndKeepTheirFirstTranslation) {
    const auto helper = Make<LocalizationHelper>("de_DE", false);
    const LoaderIn loader("de_DE", helper);
    Testing::LogCapture log;
    loader->ParseLocalizationFile("Cup=Becher (common)\nLid=Deckel", "_de_DE.txt");
    loader->ParseLocalizationFile("Cup=Becher\nCup=Tasse", "Engine_X_de_DE.txt");
    loader->ParseLocalizationFile("Lid=Haube", "_de_DE.txt");
    EXPECT_EQ(helper->GetLocalizedString("Cup"), "Becher");
    EXPECT_EQ(helper->GetLocalizedString("Lid"), "Haube");
    EXPECT_TRUE(log.Contains("You have provided more than one localization for: \"Cup\""));
    helper->ResetSimulationTranslations();
    EXPECT_EQ(helper->GetLocalizedString("Cup"), "Becher (common)");
    EXPECT_EQ(LegacyLocalizationLoader::GetLocalizationFileName("Engine_X.xml", "de_DE"), "Engine_X_de_DE.txt");
}

// Two steps make each list. AlterImageLanguageCode first puts the current language in place of the
// code in a picture's address; GenerateAlternateUrls then gives the addresses to try in order: the
// language with its region, without it, then English likewise. For "pic.en_US.png" in de_DE that
// is de_DE, de, en_US, en. In en_US itself the English pair is listed twice, and an address
// without a code has no alternates.
TEST(TranslationFilesTest, PicturesFallBackFromTheLanguageToEnglish) {
    const struct {
        const char* Language;
        const char* Url;
        std::vector<std::string> Tried;
    } cases[] = {
        {"de_DE", "pic.de_DE.png", {"pic.de_DE.png", "pic.de.png", "pic.en_US.png", "pic.en.png"}},
        {"de_DE", "pic.en_US.png", {"pic.de_DE.png", "pic.de.png", "pic.en_US.png", "pic.en.png"}},
        {"de", "pic.de.png", {"pic.de.png", "pic.en_US.png", "pic.en.png"}},
        {"en_US", "pic.en_US.png", {"pic.en_US.png", "pic.en.png", "pic.en_US.png", "pic.en.png"}},
        {"de_DE", "pic.png", {"pic.png"}},
        // Only pictures are moved into the language, but every address falls back.
        {"de_DE", "notes.en_US.txt", {"notes.en_US.txt", "notes.en.txt"}},
        // The code is read where it was found, whatever its case.
        {"fr_FR", "pic.DE_de.png", {"pic.fr_FR.png", "pic.fr.png", "pic.en_US.png", "pic.en.png"}},
        // Hosts are left alone.
        {"fr_FR",
         "https://cdn.de.example.co.uk/a/pic.en_US.jpg",
         {"https://cdn.de.example.co.uk/a/pic.fr_FR.jpg", "https://cdn.de.example.co.uk/a/pic.fr.jpg",
          "https://cdn.de.example.co.uk/a/pic.en_US.jpg", "https://cdn.de.example.co.uk/a/pic.en.jpg"}},
    };
    for (const auto& [language, url, tried] : cases) {
        const LoaderIn loader(language);
        EXPECT_THAT(loader->GenerateAlternateUrls(loader->AlterImageLanguageCode(url)), ElementsAreArray(tried))
            << language << " " << url;
    }
}

TEST(TranslationFilesTest, LookupRules) {
    const auto helper = Make<LocalizationHelper>("de_DE", false);
    // Each slug is passed as the translation too, so the text shown tells which call won: here the
    // first, since a simulation's translation is not replaced.
    for (const char* slug : {"Engine_ABC", "abc", " abc "}) {
        helper->SetLocalization("Sim", slug, slug);
    }
    // These names count as common ones, where the last call wins. That was the empty slug with its
    // empty translation, hence the "" expected below.
    for (const char* slug : {"Catalog", "CommonStrings", "abcd", ""}) {
        helper->SetLocalization("Common", slug, slug);
    }
    EXPECT_EQ(helper->GetLocalizedString("Sim  "), "Engine_ABC");
    EXPECT_EQ(helper->GetLocalizedString("Common"), "");
    helper->SetCommonTranslation("Common", "last");
    EXPECT_EQ(helper->GetLocalizedString("Common"), "last");
    EXPECT_EQ(helper->GetLocalizedString("   "), "");
    // Only spaces are cut from the end, so the cut stops at the tab and the space before it stays.
    EXPECT_EQ(helper->GetLocalizedString("none \t "), "none \t");
    // A disabled helper hands the text back untouched, with neither a translation nor the cut of
    // its trailing blank.
    helper->IsDisabled = true;
    EXPECT_EQ(helper->GetLocalizedString("Sim "), "Sim ");
    EXPECT_TRUE(LocalizationHelper::IsRtlLanguage("ar"));
    // This check takes the bare code only; a helper made for "ar_SA" still answers true from
    // IsCurrentLanguageRtl, as the next test shows.
    EXPECT_FALSE(LocalizationHelper::IsRtlLanguage("ar_SA"));
    EXPECT_EQ(LocalizationHelper::GetLocalizedFontPath("Fonts/Main", "ja_JP"), "Fonts/Main.ja");
    EXPECT_EQ(LocalizationHelper::GetLocalizedFontPath("Fonts/Main", "zh_TW"), "Fonts/Main");
    EXPECT_EQ(LocalizationHelper::GetNeutralLanguageCode("ar_EG"), "");
}

/// A lab names its language with a region, and its Arabic is drawn from the right, shaped, whichever region it names.
TEST(TranslationFilesTest, ArabicOfEveryRegionIsDrawnRightToLeft) {
    // A single word has no word order to change, so a difference in the result comes from its
    // letters being shaped.
    const std::string bench = "\u0645\u0646\u0636\u062F\u0629";
    for (const char* language : {"ar", "ar_SA", "ar_EG", "AR_sa"}) {
        const auto helper = Make<LocalizationHelper>(language, false);
        EXPECT_TRUE(helper->IsCurrentLanguageRtl()) << language;
        EXPECT_NE(helper->UpdateUILabelText(bench, nullptr), bench) << language << " leaves the text as it is read";
    }
    for (const char* language : {"en_US", "de_DE", "fa_IR", "xx_YY"}) {
        const auto helper = Make<LocalizationHelper>(language, false);
        EXPECT_FALSE(helper->IsCurrentLanguageRtl()) << language;
        EXPECT_EQ(helper->UpdateUILabelText(bench, nullptr), bench) << language;
    }
    // A learner who changes the language sees each one drawn its own way; an empty code changes nothing.
    const auto helper = Make<LocalizationHelper>("en_US", false);
    // One helper goes through all the rows, so their order matters: the first "" follows Arabic
    // and must stay right to left, the second follows "xx_YY" and must stay left to right.
    const std::pair<const char*, bool> switches[] = {{"ar_SA", true}, {"", true},      {"de_DE", false},
                                                     {"AR_eg", true}, {"ar", true},    {"xx_YY", false},
                                                     {"", false},     {"ar_EG", true}, {"en", false}};
    for (const auto& [language, isRtl] : switches) {
        helper->SetLanguageCode(language);
        EXPECT_EQ(helper->IsCurrentLanguageRtl(), isRtl) << "after " << language;
        EXPECT_EQ(helper->UpdateUILabelText(bench, nullptr) != bench, isRtl) << "after " << language;
    }
}

// Escape writes a quote as [quote2] and puts brackets around a placeholder, and Unescape undoes
// both. The two are not exact inverses, since blanks that Escape has dropped do not come back.
TEST(TranslationFilesTest, UnescapingKeepsABlankBetweenTwoTags) {
    const std::string sent = Escaping::Escape("Say <b>\"hi\"</b> <i>{0}</i>\n");
    // What is sent loses the blanks that stand alone between tags.
    EXPECT_EQ(sent, "Say <b>[quote2]hi[quote2]</b><i>[{0}]</i>");
    EXPECT_EQ(Escaping::Unescape("<b>Hallo</b> <i>[{0}]</i>"), "<b>Hallo</b> <i>{0}</i>");
    EXPECT_EQ(Escaping::Unescape(R"(a\[quote2] b)"), R"(a\" b)");
    // A bare "&" makes Escape fail, and the message quotes only the first 20 characters of the
    // text.
    EXPECT_THAT(FailureOf([] { Escaping::Escape("Salt & pepper, and more words"); }),
                HasSubstr("Unable to Escape text [Salt & pepper, and m]."));
}

} // namespace
