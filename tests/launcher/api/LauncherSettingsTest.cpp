/*
 * Writes a settings file, a catalogue and a stored secret, then checks that LauncherSettings::Load
 * joins the three, and how it answers a file that is absent or of the wrong shape.
 */
#include "kit/io/File.h"
#include "launcher/api/LauncherSettings.h"
#include "platform/system/CredentialStore.h"
#include "support/Testing.h"

namespace {

using Quintor::Portix::LauncherSettings;

TEST(LauncherSettingsTest, TheFileFillsTheSettingsAndTheCredentialStoreItsEmptySecrets) {
    const std::string folder = Testing::TempFolder().string();
    File::Write(folder + "/rows.json", R"([{"id":"a","name":"ABC"}])");
    // The catalogue is given by bare name, so it has to be found beside launcher.json.
    File::Write(
        folder + "/launcher.json",
        R"({"DefaultBaseUrl":"https://api.example.org/","UserName":"demo@example.org","CatalogueFile":"rows.json"})");
    Kelvo::CredentialStore::Set(LauncherSettings::SecretKey("Password"), "kept-apart");
    const LauncherSettings& settings = LauncherSettings::Load(folder + "/launcher.json");
    EXPECT_TRUE(settings.IsConfigured());
    EXPECT_EQ(settings.UserName, "demo@example.org");
    EXPECT_EQ(settings.Password, "kept-apart");
    EXPECT_EQ(settings.CatalogueJson, R"([{"id":"a","name":"ABC"}])");

    EXPECT_FALSE(LauncherSettings::Load(folder + "/none.json").IsConfigured());
    // Valid JSON, but a list: it throws, where the absent file above just loads as not configured.
    File::Write(folder + "/bad.json", "[1]");
    EXPECT_THROW(LauncherSettings::Load(folder + "/bad.json"), FormatException);
}

} // namespace
