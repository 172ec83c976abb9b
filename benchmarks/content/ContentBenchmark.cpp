/*
 * Measures the reading of content files: bundle manifests, translation files and the texts
 * gathered for translation. Generated inputs of two sizes show how time grows, and two further
 * measurements set the peak of memory against the size of the file. The inputs are made before a
 * measurement starts, so that only reading and looking up count.
 */
#include "support/Ratio.h"
#include "support/Testing.h"

#include "content/assets/AssetBundleManifestHelper.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/extraction/TranslatableStringStorage.h"
#include "localization/loading/files/LegacyLocalizationLoader.h"
#include "net/http/WebRequest.h"
#include "net/queue/FileLimits.h"
#include "platform/system/Debug.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace Zemra::Zarar;
using Core::LocalizationLoading::LegacyLocalizationLoading::LegacyLocalizationLoader;

constexpr int SmallSize = 2000;
/// What reading takes whatever it reads.
constexpr double FixedBase = 4 << 20;

std::string MakeManifest(int count) {
    std::string text = R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets>)";
    for (int index = 0; index < count; ++index) {
        // Each bundle depends on the next and the last one on the first, so with 2000 bundles
        // b1999 names b0. Following the dependencies from b0 reaches every bundle and comes back
        // to the start.
        const std::string next = std::to_string((index + 1) % count);
        text += Format(R"(<Asset Name="Lab/b{0}.kelvo3d" Path="b{0}.kelvo3d" Hash="h{0}" ReliableHash="r{0}">)"
                       R"(<Dependencies><Dependency Name="Lab/b{1}.kelvo3d"/></Dependencies></Asset>)",
                       index, next);
    }
    return text + "</Assets></Assets>";
}

std::string MakeTranslations(int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        // One line holds the original text, an equals sign and its translation: index 3 gives
        // "Text number 3=Text Nummer 3".
        text += Format("Text number {0}=Text Nummer {0}\r\n", index);
    }
    return text;
}

std::string MakeDocument(int count) {
    std::string text = R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab"><Elements>)";
    for (int index = 0; index < count; ++index) {
        text += Format(R"(<Element Id="E{0}" Title="Flask {0}" Description="A flask, number {0}."/>)", index);
    }
    return text + "</Elements></Scene></Scenes></Engine>";
}

} // namespace

/// Reading the manifest and looking up every bundle with its dependencies, both sizes read in turn.
RATIO(ContentManifestLookupGrowth, Bench::LinearLimit) {
    Kelvo::Debug::SetConsoleEnabled(false);
    return Bench::GrowthInTurns(SmallSize, [](int count) {
        return Bench::RoundsOf([manifest = MakeManifest(count), count] {
            // A new helper in each round makes InitManifest fill empty lookups every time.
            const auto helper = Make<Helpers::AssetBundleManifestHelper>();
            helper->InitManifest("file:///assets/Android", manifest,
                                 Core::DataLoading::BundlingStrategy::HashedStorage);
            for (int index = 0; index < count; index += 1) {
                // The path asked for differs from the manifest's name in folder, case and
                // extension: "Props/B7" against "Lab/b7.kelvo3d".
                benchmark::DoNotOptimize(helper->GetRealAssetPath(Format("Props/B{0}", index)));
            }
            benchmark::DoNotOptimize(helper->GetDependencies({"b0"}));
        });
    });
}

/// Reading a translation file into the lookups.
RATIO(ContentTranslationFileGrowth, Bench::LinearLimit) {
    Kelvo::Debug::SetConsoleEnabled(false);
    return Bench::GrowthOf(SmallSize, [](int count) {
        const std::string file = MakeTranslations(count);
        return Bench::SecondsOfPrepared([&] {
            // The helper of the last round goes first: a run has one.
            FreeUnreferencedObjects();
            const auto helper = Make<Helpers::LocalizationHelper>("de_DE", false);
            const auto loader = Make<LegacyLocalizationLoader>(Ptr<Interfaces::ISetup>(), helper);
            // Helper and loader are captured by value to outlive the preparation that made them.
            // The file belongs to the enclosing function and is not copied.
            return [=, &file] { loader->ParseLocalizationFile(file, "Engine_X_de_DE.txt"); };
        });
    });
}

/// A translated read does not grow with the number of translations.
RATIO(ContentTranslatedReadLargeToSmall, 2) {
    const auto readsIn = [](int count) {
        const auto helper = Make<Helpers::LocalizationHelper>("de_DE", false);
        const auto loader = Make<LegacyLocalizationLoader>(Ptr<Interfaces::ISetup>(), helper);
        loader->ParseLocalizationFile(MakeTranslations(count), "Engine_X_de_DE.txt");
        std::vector<std::string> texts;
        for (int index = 0; index < 1000; ++index) {
            // Steps of seven spread the reads over the file. With 1000 translations the index
            // wraps, so 150 reads number 50, yet all 1000 texts differ; with 16000 they run from 0
            // to 6993. The two spaces at the end are not in the file's text.
            texts.push_back(Format("Text number {0}  ", index * 7 % count));
        }
        return Bench::RoundsOf([helper, loader, texts = std::move(texts)] {
            for (const std::string& text : texts) {
                benchmark::DoNotOptimize(helper->GetLocalizedString(text));
            }
        });
    };
    // Both sizes do 1000 reads a round, so the ratio compares the cost of a read among 1000
    // translations with that among 16000.
    return Bench::RatioOfRoundsInTurns(readsIn(SmallSize / 2), readsIn(SmallSize * 8));
}

/// Gathering the texts that a simulation shows, for the translation service.
RATIO(ContentStringExtractionGrowth, Bench::LinearLimit) {
    Kelvo::Debug::SetConsoleEnabled(false);
    return Bench::GrowthOf(SmallSize, [](int count) {
        const std::string document = MakeDocument(count);
        return Bench::SecondsOf([&] {
            // The storage is made inside the timed part, so each run gathers into an empty one.
            Core::LocalizationLoading::StringExtraction::TranslatableStringStorage storage;
            storage.ProcessXml(document);
            benchmark::DoNotOptimize(storage.GetStringsForTranslation());
        });
    });
}

/// Reading a translation file of nearly as many lines as one may hold, into the lookups that keep it.
RATIO(ContentPeakAgainstBytesOfATranslationFile, 100) {
    Kelvo::Debug::SetConsoleEnabled(false);
    const std::string file = MakeTranslations(190'000);
    const auto helper = Make<Helpers::LocalizationHelper>("de_DE", false);
    const auto loader = Make<LegacyLocalizationLoader>(Ptr<Interfaces::ISetup>(), helper);
    const double peak = Bench::PeakBytesOf([&] { loader->ParseLocalizationFile(file, "Engine_X_de_DE.txt"); });
    // The fixed base is taken off first, and a peak below it counts as zero. The file has about
    // 7.2 million bytes, so the limit of 100 allows about 719 million beyond the base.
    return std::max(0.0, peak - FixedBase) / static_cast<double>(file.size());
}

/// A translation file of a gigabyte is refused from its size, unread. It holds no data on the disk.
RATIO(ContentPeakAgainstBytesOfATranslationFileBeyondItsLimit, 100) {
    Kelvo::Debug::SetConsoleEnabled(false);
    const std::filesystem::path folder = Testing::TempFolder() / "big";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Engine_X_de_DE.txt";
    {
        // The temporary stream creates an empty file and closes it at once, as resize_file needs a
        // file that exists.
        std::ofstream{path};
    }
    const std::int64_t bytes = std::int64_t{1} << 30;
    std::filesystem::resize_file(path, bytes);
    const double peak = Bench::PeakBytesOf([&] {
        const auto request = Make<Kelvo::WebRequest>("file://" + path.string());
        // The limit has to be set before Send, which does the reading.
        request->Limit = Components::FileLimits::ForAddress(request->GetUrl());
        request->Send();
        // An empty error means that the file was read. Throwing then keeps a read that went
        // through from passing as a low figure.
        if (request->GetError().empty()) {
            throw Exception("The translation file of a gigabyte was read.");
        }
    });
    std::filesystem::remove_all(folder);
    // A refusal that takes no more than the fixed base gives exactly 0.
    return std::max(0.0, peak - FixedBase) / static_cast<double>(bytes);
}
