#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/extraction/StringExtractors.h"
#include "localization/loading/files/LegacyLocalizationLoader.h"
#include "settings/SetupMock.h"
#include "support/Testing.h"

#include <cctype>
#include <filesystem>

namespace {

using Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading::LegacyLocalizationLoader;
using Zemra::Zarar::Helpers::LocalizationHelper;
namespace Extraction = Zemra::Zarar::Core::LocalizationLoading::StringExtraction;

/// A sample as the player opens it: the folder of its settings, and the name of its engine document.
struct Sample {
    std::filesystem::path Folder;
    std::string Document;
};

const Sample Samples[] = {
    {QUINTOR_SOURCE_DIR "/samples/first-lab", "Engine_FirstLab"},
    {QUINTOR_BUILD_DIR "/samples/titration", "Engine_Titration"},
};

/// The languages that a sample is translated into, as the catalogue offers them: one for each translation file of its
/// engine document.
std::vector<std::string> LanguagesOf(const Sample& sample) {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(sample.Folder / "Localizations")) {
        const std::string name = entry.path().stem().string();
        if (name.starts_with(sample.Document + "_")) {
            languages.push_back(name.substr(sample.Document.size() + 1));
        }
    }
    std::ranges::sort(languages);
    return languages;
}

/// The texts that a choice between two shows, each translated on its own, in choices within choices too (walking and
/// the keyboard each have a form of a card of their own); any other text as it stands.
std::vector<std::string> ShownTextsOf(const std::string& text) {
    if (!text.starts_with("{ConditionalSelector")) {
        return {text};
    }
    std::vector<std::string> shown;
    for (const std::string_view opening : {"True='", "False='"}) {
        for (std::size_t start = text.find(opening); start != std::string::npos;
             start = text.find(opening, start + 1)) {
            const std::size_t end = text.find('\'', start + opening.size());
            if (end == std::string::npos) {
                break;
            }
            shown.push_back(text.substr(start + opening.size(), end - start - opening.size()));
        }
    }
    return shown;
}

/// Whether a text holds a word of any language, beside its numbers, units and markup ("pH {0:0.00}" holds none).
bool HoldsWords(const std::string& text) {
    int letters = 0;
    int depth = 0;
    for (const char c : text) {
        depth += (c == '{' || c == '[') - (c == '}' || c == ']');
        letters = depth == 0 && (std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80)) ? letters + 1 : 0;
        if (letters >= 3) {
            return true;
        }
    }
    return false;
}

/// Every text of the sample's documents that a learner may see, as translation keys.
std::vector<std::string> TextsOf(const Sample& sample) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample.Folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".xml" && name != "Settings.xml" && name != "walkthrough.xml") {
            for (const std::string& extracted :
                 Extraction::XmlStringExtractor::GetStringsToTranslate(File::ReadAllText(entry.path().string()))) {
                std::ranges::copy_if(ShownTextsOf(extracted), std::back_inserter(texts), HoldsWords);
            }
        }
    }
    return texts;
}

/// A lab that offers a language shows every text of its documents in it: no card, label, question, answer or button
/// is left in English. English of a region may keep the English text, which is the key, and a text of numbers and
/// units alone reads the same in every language.
TEST(SampleLanguagesTest, EachLanguageThatASampleOffersTranslatesEveryTextOfItsDocuments) {
    for (const Sample& sample : Samples) {
        const std::vector<std::string> texts = TextsOf(sample);
        ASSERT_GT(texts.size(), 10u) << sample.Document;
        for (const std::string& language : LanguagesOf(sample)) {
            if (language.starts_with("en")) {
                continue;
            }
            const auto helper = Make<LocalizationHelper>(language, false);
            const auto setup = Make<Zemra::Zarar::Settings::SetupMock>();
            setup->GetModel().Language = language;
            const auto loader = Make<LegacyLocalizationLoader>(Ptr<Zemra::Zarar::Interfaces::ISetup>(setup), helper);
            for (const std::string& file : {"_" + language + ".txt", sample.Document + "_" + language + ".txt"}) {
                const std::filesystem::path path = sample.Folder / "Localizations" / file;
                ASSERT_TRUE(std::filesystem::exists(path)) << path;
                loader->ParseLocalizationFile(File::ReadAllText(path.string()), file);
            }
            for (const std::string& text : texts) {
                EXPECT_NE(helper->GetLocalizedString(text), text) << sample.Document << " in " << language;
            }
        }
    }
}

} // namespace
