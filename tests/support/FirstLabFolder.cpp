#include "support/FirstLabFolder.h"

#include <set>

#include "kit/io/File.h"
#include "platform/assets/BundleIndex.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <gtest/gtest.h>

namespace Testing {

namespace {

const std::filesystem::path Source = QUINTOR_SOURCE_DIR "/samples/first-lab";
const std::filesystem::path SampleArt = QUINTOR_BUILD_DIR "/sample-sources/titration";
const std::string Bin = QUINTOR_BUILD_DIR "/bin/";

/// The languages of a lab's translation files, "ar" for "_ar.txt", without a country: the fonts go by language.
std::set<std::string> LanguagesOf(const std::filesystem::path& lab) {
    std::set<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(lab / "Localizations")) {
        const std::string name = entry.path().stem().string();
        if (name.starts_with("_")) {
            languages.insert(name.substr(1, name.find('_', 1) - 1));
        }
    }
    return languages;
}

/// Copies a bundle of the sample's art into `assets`, with the bundles that its index names as its dependencies.
void CopyBundleWithItsDependencies(const std::string& bundle, const std::filesystem::path& assets) {
    if (std::filesystem::exists(assets / bundle)) {
        return;
    }
    std::filesystem::copy(SampleArt / bundle, assets / bundle, std::filesystem::copy_options::recursive);
    const std::filesystem::path index = SampleArt / bundle / Kelvo::BundleIndex::FileName;
    if (std::filesystem::exists(index)) {
        for (const std::string& dependency :
             Kelvo::BundleIndex::Parse(File::ReadAllText(index.string())).Dependencies) {
            CopyBundleWithItsDependencies(dependency, assets);
        }
    }
}

} // namespace

std::filesystem::path MakeTheFirstLab(const std::string& name) {
    const std::filesystem::path lab = TempFolder() / name;
    std::filesystem::copy(Source, lab, std::filesystem::copy_options::recursive);
    for (const char* bundle : {"Hands", "Tablet", "Interface", "SoundEffects"}) {
        std::filesystem::copy(SampleArt / bundle, lab / "Assets" / bundle, std::filesystem::copy_options::recursive);
    }
    // And, for each language that the lab is translated into and that takes fonts of its own, the sample's bundles
    // of those fonts and what they depend on. The fonts of the other languages are most of the sample's art, and
    // would make every test that makes the lab pack them and copy them for nothing.
    for (const std::string& language : LanguagesOf(lab)) {
        for (const auto& entry : std::filesystem::directory_iterator(SampleArt)) {
            const std::string bundle = entry.path().filename().string();
            if (bundle.starts_with("OpenSans") && bundle.ends_with("." + language)) {
                CopyBundleWithItsDependencies(bundle, lab / "Assets");
            }
        }
    }
    const CommandOutcome packed =
        RunCommand({Bin + "quintor-pack", (lab / "Assets").string(), (lab / "Android/AssetBundles").string()});
    EXPECT_EQ(packed.ExitCode, 0) << packed.Output;
    return lab;
}

} // namespace Testing
