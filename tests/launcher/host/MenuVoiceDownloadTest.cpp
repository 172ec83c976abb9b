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
            const bool isHeld = _heldReplies.fetch_sub(1) > 0;
            return Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}", .IsHeld = isHeld};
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

    /// Three lines, and whether every one of them has its clip.
    static PortixVoiceDownloader::PhraseTexts ThreeLines() {
        PortixVoiceDownloader::PhraseTexts lines;
        for (const char* id : {"Hi", "Welcome", "HoldOn"}) {
            lines[id] = Format("The line {0}.", id);
        }
        return lines;
    }
    bool AllCached(const PortixVoiceDownloader::PhraseTexts& lines) const {
        return std::ranges::all_of(
            lines, [&](const auto& line) { return _downloader->GetPhraseAudioClip(line.first) != nullptr; });
    }

    std::atomic<int> _addresses = 0;
    /// How many of the next replies of the service wait for `Release`.
    std::atomic<int> _heldReplies = 0;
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

TEST_F(MenuVoiceDownloadTest, DownloadsOfLinesThatAlreadyHaveAClipKeepTheFirstAndStillFreeTheirSlots) {
    // More lines than downloads may run at once are on disk from an earlier run, and are also asked of the service
    // before their files have been read; one more line is only on the service.
    constexpr size_t CachedCount = PortixVoiceDownloader::MaxParallelAudioDownloads + 1;
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    languages.UpdateSetupLanguage(*_setup);
    const auto folder = Testing::TempFolder() / "data/Cache/Portix/Tts";
    std::filesystem::create_directories(folder);
    PortixVoiceDownloader::PhraseTexts lines;
    for (size_t i = 0; i < CachedCount; ++i) {
        const std::string id = Format("Cached{0}", i);
        lines[id] = Format("Cached line {0}.", i);
        const auto phrase = PortixVoiceDownloader::MakePhrase(id, lines.At(id));
        const std::string fileName =
            Zemra::Zarar::Core::VoiceOvers::VoiceOverExtensions::GetHashedFilename(*phrase, *_setup);
        std::ofstream(folder / fileName, std::ios::binary) << Testing::SpokenClip();
        Kelvo::PlayerPrefs::SetString(fileName, id);
    }
    lines["Spoken"] = "A spoken line.";
    for (size_t i = 0; i <= CachedCount; ++i) {
        Server.On(Format("/audio/{0}.mp3", i), {{.Body = Testing::SpokenClip(), .IsHeld = true}});
    }
    _downloader = Make<PortixVoiceDownloader>(&*_setup, languages, Queue,
                                              *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>());

    _downloader->EnsurePhrasesCached(lines);
    _downloader->LoadSavedPhrases(lines);
    std::vector<Ref<Kelvo::AudioClip>> fromDisk;
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return AudioRequests(CachedCount + 1) == PortixVoiceDownloader::MaxParallelAudioDownloads &&
               _downloader->GetPhraseAudioClip(Format("Cached{0}", CachedCount - 1)) != nullptr;
    }));
    for (size_t i = 0; i < CachedCount; ++i) {
        fromDisk.emplace_back(_downloader->GetPhraseAudioClip(Format("Cached{0}", i)));
        ASSERT_TRUE(fromDisk.back()) << i;
    }

    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Spoken") != nullptr; }));
    EXPECT_EQ(AudioRequests(CachedCount + 1), CachedCount + 1);
    for (size_t i = 0; i < CachedCount; ++i) {
        EXPECT_EQ(_downloader->GetPhraseAudioClip(Format("Cached{0}", i)), fromDisk[i].Get()) << i;
    }
}

TEST_F(MenuVoiceDownloadTest, AskingAgainFetchesNothingUntilTheCacheIsClearedAndThenEverythingAgain) {
    const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
    for (int i = 0; i < 6; ++i) {
        Server.Serve(Format("/audio/{0}.mp3", i), Testing::SpokenClip());
    }
    const auto allCached = [&] { return AllCached(lines); };
    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork(allCached));
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 1) << "all lines go in one request";

    _downloader->EnsurePhrasesCached(lines);
    RunFrames(5);
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 1);
    EXPECT_EQ(AudioRequests(6), 3);

    const auto folder = Testing::TempFolder() / "data/Cache/Portix/Tts";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(files.size(), 3);
    _downloader->ClearAllPhrases();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    for (const std::string& file : files) {
        EXPECT_FALSE(Kelvo::PlayerPrefs::HasKey(file)) << file;
    }
    EXPECT_FALSE(_downloader->GetPhraseAudioClip("Hi"));
    TakeWarnings();
    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork(allCached));
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 2);
    EXPECT_EQ(AudioRequests(6), 6);
}

TEST_F(MenuVoiceDownloadTest, ClearingWhileLinesAreAskedForRequestsThemAgainAtOnceAndAfterEveryLaterClear) {
    // The first request to the service is answered only when released; every later one at once.
    _heldReplies = 1;
    const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
    for (int i = 0; i < 12; ++i) {
        Server.Serve(Format("/audio/{0}.mp3", i), Testing::SpokenClip());
    }
    const auto allCached = [&] { return AllCached(lines); };

    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 1; }));
    _downloader->ClearAllPhrases();
    _downloader->EnsurePhrasesCached(lines);
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 2; }))
        << "the lines that were being asked for when the cache was cleared are asked for again";

    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork(allCached));
    // The late answer to the first request is only noted: its lines have their addresses already.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Log.Contains("Already have phrase"); }));
    RunFrames(5);
    const size_t sent = Server.RequestsTo("/tts").size();
    _downloader->ClearAllPhrases();
    TakeWarnings();
    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork(allCached)) << "no line stays silent after a later clear";
    EXPECT_EQ(Server.RequestsTo("/tts").size(), sent + 1);
    TakeWarnings();
}

} // namespace
