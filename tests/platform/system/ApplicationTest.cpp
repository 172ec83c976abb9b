/*
 * Checks what the application keeps between uses and what it lets out: preferences, credentials
 * and opened addresses. Preferences belong to the current data folder, so changing the folder
 * changes what can be read. Credentials are held in memory until a run asks for the keyring. Files
 * are looked for below the test's temporary folder.
 */
#include "kit/io/File.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/PlayerPrefs.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Applications = SceneTest;

TEST_F(Applications, PreferencesAreKeptWithTheirDataFolder) {
    const std::string folder = Application::GetPersistentDataPath();
    EXPECT_EQ(folder, TempFolder() / "data/quintor");
    PlayerPrefs::SetString("LanguageCode", "da");
    PlayerPrefs::SetFloat("Volume", 1);

    Application::SetPersistentDataPath(TempFolder() / "other/");
    EXPECT_FALSE(PlayerPrefs::HasKey("LanguageCode"));

    // No save is asked for, so leaving the folder must itself have kept the values. A text read as
    // an integer gives the caller's default, here 7.
    Application::SetPersistentDataPath(folder);
    EXPECT_EQ(PlayerPrefs::GetString("LanguageCode"), "da");
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LanguageCode", 7), 7);
}

TEST_F(Applications, DamagedPreferencesStartAfresh) {
    // The JSON breaks off after the key. It is written before the test first touches PlayerPrefs,
    // so that loading meets it; the result is one warning and an empty, usable store.
    File::Write(Application::GetPersistentDataPath() + "/preferences.json", std::string("{\"a\":"));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("damaged")));
}

TEST_F(Applications, WithoutAKeyringSecretsStayInMemoryOnly) {
    CredentialStore::UseKeyring();
    CredentialStore::Set("ID_TOKEN", "secret");
    EXPECT_EQ(CredentialStore::Get("ID_TOKEN"), "secret");
    // No file at any depth means the fallback has not written the secret to disk.
    EXPECT_THAT(Directory::GetFiles(TempFolder().string(), "*", Directory::Search::Recursive), IsEmpty());
    CredentialStore::Delete("ID_TOKEN");
    EXPECT_FALSE(CredentialStore::Get("ID_TOKEN"));
}

bool IsKeyringLibraryLoaded() {
    // On Linux this lists the files mapped into the calling process, so it has to be called in the
    // process under test.
    return File::ReadAllText("/proc/self/maps").find("libsecret") != std::string::npos;
}

/// A run that keeps its secrets in memory, as a headless one does, never loads the keyring's library.
TEST_F(Applications, TheKeyringsLibraryIsLoadedOnlyForARunThatUsesTheKeyring) {
    // A fresh process, in which no other test has used the keyring.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Memory comes first, since a library once loaded would stay visible in the later check. Exit
    // code 1 means the memory stage failed, 2 the keyring stage.
    const auto useBoth = [] {
        CredentialStore::Set("ID_TOKEN", "in memory");
        if (CredentialStore::Get("ID_TOKEN") != "in memory" || IsKeyringLibraryLoaded()) {
            std::exit(1);
        }
        CredentialStore::UseKeyring();
        CredentialStore::Set("REFRESH_TOKEN", "secret");
        std::exit(CredentialStore::Get("REFRESH_TOKEN") == "secret" && IsKeyringLibraryLoaded() ? 0 : 2);
    };
    EXPECT_EXIT(useBoth(), testing::ExitedWithCode(0), "");
}

TEST_F(Applications, OnlyWebAndMailAddressesAreOpened) {
    std::vector<std::string> opened;
    // Records addresses instead of opening them. The scheme is matched whatever its case, and the
    // address is passed on unchanged.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    for (const char* url : {"HTTPS://example.org", "file:///etc/passwd", "/bin/sh", "--help", "mailto:a@example.org"}) {
        Application::OpenUrl(url);
    }
    EXPECT_THAT(opened, ElementsAre("HTTPS://example.org", "mailto:a@example.org"));
}

} // namespace
