#include "launcher/host/MenuVoiceOvers.h"

#include "audio/voiceovers/SpokenClip.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "support/NetworkTest.h"

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace Portix::Menu::Scripts::Translations;

namespace {

/// The menu's downloader against a speech service on this machine, which answers each text with an address of
/// its own, counted over all requests: "/audio/0.mp3", "/audio/1.mp3" and so on.
class MenuVoiceDownloadTest : public Testing::NetworkTest {
protected:
    MenuVoiceDownloadTest() {
        Kelvo::Application::SetPersistentDataPath((Testing::TempFolder() / "data").string());
        Quintor::Portix::LauncherSettings settings;
        settings.SetupUrl = Server.UrlOf();
        settings.TtsUrl = "tts";
        settings.SetupToken = "t";
        Quintor::Portix::LauncherSettings::Set(settings);
        _setup = &Testing::LoadSetupDocument(Format(R"(<Settings Language="en_US"><Server Url="{0}" Token="t">
            <ServerAPI Id="Tts" Path="tts" CatchError="false"/></Server></Settings>)",
                                                    Server.UrlOf()));
        Server.Respond("/tts", [this](const Testing::LoopbackServer::Request& request) -> Reply {
            const Json body = ParseJson(request.Body);
            std::vector<std::string> urls;
            for (size_t i = 0; i < body["text"].size(); ++i) {
                urls.push_back(Format(R"({{"url": "{0}"}})", Server.UrlOf(Format("/audio/{0}.mp3", _addresses++))));
            }
            return Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
        });
        _downloader =
            Make<PortixVoiceDownloader>(&*_setup, ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance(),
                                        Queue, *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>());
    }

    size_t AudioRequests(size_t count) const {
        size_t requested = 0;
        for (size_t i = 0; i < count; ++i) {
            requested += Server.RequestsTo(Format("/audio/{0}.mp3", i)).size();
        }
        return requested;
    }

    std::atomic<int> _addresses = 0;
    Ptr<Zemra::Zarar::Settings::Setup> _setup;
    Ref<PortixVoiceDownloader> _downloader;
};

TEST_F(MenuVoiceDownloadTest, EmptyRepliesFreeTheirDownloadSlotsSoTheLinesAfterThemStillArrive) {
    // More empty replies than downloads may run at once: each must still count as finished.
    constexpr size_t EmptyCount = PortixVoiceDownloader::MaxParallelAudioDownloads + 2;
    PortixVoiceDownloader::PhraseTexts lines;
    for (size_t i = 0; i < EmptyCount; ++i) {
        Server.Serve(Format("/audio/{0}.mp3", i), "");
        lines[Format("Silent{0}", i)] = Format("Silent line {0}.", i);
    }
    Server.Serve(Format("/audio/{0}.mp3", EmptyCount), Testing::SpokenClip());
    lines["Spoken"] = "A spoken line.";

    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return AudioRequests(EmptyCount + 1) == EmptyCount + 1; }));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Spoken") != nullptr; }));
    EXPECT_FALSE(_downloader->GetPhraseAudioClip("Silent0"));
    // Only the spoken line is cached and remembered.
    const auto folder = Testing::TempFolder() / "data/Cache/Portix/Tts";
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    const std::string fileName = std::filesystem::directory_iterator(folder)->path().filename().string();
    EXPECT_EQ(Kelvo::PlayerPrefs::GetString(fileName, ""), "Spoken");
}

TEST_F(MenuVoiceDownloadTest, ALineThatAlreadyHasItsClipKeepsTheFirstAndTheQueueGoesOn) {
    // The line is on disk from an earlier run and is also asked of the service before the file has been read.
    ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().UpdateSetupLanguage(*_setup);
    const auto hello = PortixVoiceDownloader::MakePhrase("Hi", "Hi");
    const std::string fileName =
        Zemra::Zarar::Core::VoiceOvers::VoiceOverExtensions::GetHashedFilename(*hello, *_setup);
    std::filesystem::create_directories(Testing::TempFolder() / "data/Cache/Portix/Tts");
    std::ofstream(Testing::TempFolder() / "data/Cache/Portix/Tts" / fileName, std::ios::binary)
        << Testing::SpokenClip();
    Kelvo::PlayerPrefs::SetString(fileName, "Hi");
    _downloader =
        Make<PortixVoiceDownloader>(&*_setup, ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance(), Queue,
                                    *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>());

    Server.On("/audio/0.mp3", {{.Body = Testing::SpokenClip(), .IsHeld = true}});
    Server.Serve("/audio/1.mp3", Testing::SpokenClip());
    _downloader->EnsurePhrasesCached({{"Hi", "Hi"}});
    _downloader->LoadSavedPhrases({{"Hi", "Hi"}});
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Hi") != nullptr; }));
    const Ref<Kelvo::AudioClip> first = _downloader->GetPhraseAudioClip("Hi");

    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/audio/0.mp3").size() == 1; }));
    RunSeconds(1);
    EXPECT_EQ(_downloader->GetPhraseAudioClip("Hi"), first.Get());

    // Its download has finished all the same: the next line is fetched.
    _downloader->EnsurePhrasesCached({{"Welcome", "Welcome to the Quintor universe!"}});
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Welcome") != nullptr; }));
}

} // namespace
