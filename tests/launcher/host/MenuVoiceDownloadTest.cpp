#include "launcher/host/MenuVoiceOvers.h"

#include "audio/voiceovers/SpokenClip.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "net/queue/LoadRequestBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "support/NetworkTest.h"
#include "support/QuietNetwork.h"

#include <array>
#include <atomic>
#include <deque>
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
                const int address = _addresses++ / _linesPerAddress;
                urls.push_back(Format(R"({{"url": "{0}"}})", Server.UrlOf(Format("/audio/{0}.mp3", address))));
            }
            const size_t reply = _serviceReplies++;
            return Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}", .IsLet = [this, reply] {
                             const bool isLet = reply >= _isServiceReplyHeld.size() || !_isServiceReplyHeld[reply];
                             if (isLet && reply < _wasServiceReplyLet.size()) {
                                 _wasServiceReplyLet[reply] = true;
                             }
                             return isLet;
                         }};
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

    /// Lines in twos: as first asked for, and as asked for again after a change of their texts.
    static std::pair<PortixVoiceDownloader::PhraseTexts, PortixVoiceDownloader::PhraseTexts> LinesBeforeAndAfter(
        size_t count) {
        std::pair<PortixVoiceDownloader::PhraseTexts, PortixVoiceDownloader::PhraseTexts> lines;
        for (size_t i = 0; i < count; ++i) {
            lines.first[Format("Line{0}", i)] = Format("The first text of line {0}.", i);
            lines.second[Format("Line{0}", i)] = Format("The second text of line {0}.", i);
        }
        return lines;
    }
    /// Serves the clips of the addresses from `first` on, each one held while `isHeld` is up; `let` counts those
    /// that the server has begun to send.
    void ServeClips(size_t first, size_t count, const std::string& clip, std::atomic<bool>* isHeld = nullptr,
                    std::atomic<int>* let = nullptr) {
        for (size_t i = first; i < first + count; ++i) {
            Server.On(Format("/audio/{0}.mp3", i), {{.Body = clip, .IsLet = [isHeld, let] {
                                                         const bool isLet = !isHeld || !isHeld->load();
                                                         if (isLet && let) {
                                                             ++*let;
                                                         }
                                                         return isLet;
                                                     }}});
        }
    }
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> files;
        const auto folder = Testing::TempFolder() / "data/Cache/Portix/Tts";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path().filename().string());
        }
        std::ranges::sort(files);
        return files;
    }
    /// Once every transfer has ended: each line speaks a clip twice as long as `Testing::SpokenClip()`, the one that
    /// the tests serve for lines asked for again, and has its file; no download keeps its slot or found no line.
    void ExpectEachLineSpeaksItsSecondClip(const PortixVoiceDownloader::PhraseTexts& lines) const {
        EXPECT_EQ(_downloader->DownloadsInProgress, 0);
        EXPECT_EQ(CachedFiles(), FilesOf(lines));
        const float lengthOfOne = Kelvo::AudioClip::Decode(Testing::SpokenClip())->GetLength();
        for (const auto& [id, text] : lines) {
            EXPECT_GT(_downloader->GetPhraseAudioClip(id)->GetLength(), 1.5f * lengthOfOne) << id;
        }
        EXPECT_FALSE(Log.Contains("No phrases for url"));
    }
    std::vector<std::string> FilesOf(const PortixVoiceDownloader::PhraseTexts& lines) const {
        std::vector<std::string> files;
        for (const auto& [id, text] : lines) {
            files.push_back(Zemra::Zarar::Core::VoiceOvers::VoiceOverExtensions::GetHashedFilename(
                *PortixVoiceDownloader::MakePhrase(id, text), *_setup));
        }
        std::ranges::sort(files);
        return files;
    }

    std::atomic<int> _addresses = 0;
    /// How many texts in a row the service gives one address.
    std::atomic<int> _linesPerAddress = 1;
    std::atomic<size_t> _serviceReplies = 0;
    /// Whether the service's n-th reply waits, and whether the server has begun to send it.
    std::array<std::atomic<bool>, 4> _isServiceReplyHeld{};
    std::array<std::atomic<bool>, 4> _wasServiceReplyLet{};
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
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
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
    // The first request to the service is answered only once the lines have been asked for again.
    _isServiceReplyHeld[0] = true;
    const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
    ServeClips(0, 12, Testing::SpokenClip());
    const auto allCached = [&] { return AllCached(lines); };

    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 1; }));
    _downloader->ClearAllPhrases();
    _downloader->EnsurePhrasesCached(lines);
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 2; }))
        << "the lines that were being asked for when the cache was cleared are asked for again";
    _isServiceReplyHeld[0] = false;
    ASSERT_TRUE(Testing::AwaitNetwork(allCached));
    EXPECT_EQ(AudioRequests(3), 0) << "the answer to the request from before the clear is not heard";

    const size_t sent = Server.RequestsTo("/tts").size();
    _downloader->ClearAllPhrases();
    TakeWarnings();
    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork(allCached)) << "no line stays silent after a later clear";
    EXPECT_EQ(Server.RequestsTo("/tts").size(), sent + 1);
    TakeWarnings();
}

TEST_F(MenuVoiceDownloadTest, LinesThatTheServiceGivesOneAddressEachGetItsClipInEveryOrderTheDownloadsArrive) {
    // Up to more shared addresses than downloads may run at once: a download that found no line and kept its slot
    // silences every line after it.
    struct Sharing {
        int Lines;
        int PerAddress;
    };
    // By address of each case: how many of its later downloads the server has begun to send.
    std::deque<std::atomic<int>> laterSent;
    for (const Sharing sharing : {Sharing{2, 2}, Sharing{5, 5}, Sharing{12, 2}, Sharing{10, 3}}) {
        for (const bool isLaterSentFirst : {false, true}) {
            SCOPED_TRACE(Format("{0} lines, {1} to an address, {2}", sharing.Lines, sharing.PerAddress,
                                isLaterSentFirst ? "the first download of each sent last" : "sent as asked"));
            _downloader->ClearAllPhrases();
            _addresses = 0;
            _linesPerAddress = sharing.PerAddress;
            const int addresses = (sharing.Lines + sharing.PerAddress - 1) / sharing.PerAddress;
            // The first download of an address waits until the server has begun to send all its others.
            for (int address = 0; address < addresses; ++address) {
                const int shares = std::min(sharing.PerAddress, sharing.Lines - address * sharing.PerAddress);
                std::atomic<int>& sent = laterSent.emplace_back(0);
                std::vector<Reply> replies;
                replies.push_back({.Body = Testing::SpokenClip(), .IsLet = [&sent, shares, isLaterSentFirst] {
                                       return !isLaterSentFirst || sent == shares - 1;
                                   }});
                for (int later = 1; later < shares; ++later) {
                    replies.push_back({.Body = Testing::SpokenClip(), .IsLet = [&sent] {
                                           ++sent;
                                           return true;
                                       }});
                }
                Server.On(Format("/audio/{0}.mp3", address), std::move(replies));
            }
            const size_t audioBefore = AudioRequests(addresses);
            PortixVoiceDownloader::PhraseTexts lines;
            for (int i = 0; i < sharing.Lines; ++i) {
                lines[Format("Shared{0}", i)] = Format("Shared line {0} of {1}.", i, sharing.Lines);
            }

            _downloader->EnsurePhrasesCached(lines);
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return AllCached(lines); }))
                << "every line has its clip, and no download of an address keeps its slot";
            EXPECT_EQ(AudioRequests(addresses) - audioBefore, static_cast<size_t>(sharing.Lines));
            EXPECT_EQ(_downloader->DownloadsInProgress, 0);
            // Each file is named for the line that its preferences entry names.
            EXPECT_EQ(CachedFiles(), FilesOf(lines));
            for (const auto& [id, text] : lines) {
                EXPECT_EQ(Kelvo::PlayerPrefs::GetString(FilesOf({{id, text}}).front(), ""), id);
            }
            EXPECT_FALSE(Log.Contains("No phrases for url"));
            _linesPerAddress = 1;
            _addresses = addresses;
            Server.Serve(Format("/audio/{0}.mp3", addresses), Testing::SpokenClip());
            _downloader->EnsurePhrasesCached({{"Next", "The next line."}});
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Next") != nullptr; }));
            TakeWarnings();
        }
    }
}

TEST_F(MenuVoiceDownloadTest, ClearingWhileLinesShareADownloadLetsNoneOfItInAndEveryLineComesAgain) {
    // Three lines on one address, its downloads held by the server when the cache is cleared.
    _linesPerAddress = 3;
    std::atomic<bool> isHeld = true;
    std::atomic<int> let = 0;
    ServeClips(0, 1, Testing::SpokenClip(), &isHeld, &let);
    ServeClips(1, 1, Testing::SpokenClip() + Testing::SpokenClip());
    const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
    _downloader->EnsurePhrasesCached(lines);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/audio/0.mp3").size() == 3; }));
    _downloader->ClearAllPhrases();
    _downloader->EnsurePhrasesCached(lines);
    isHeld = false;
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return AllCached(lines); }));
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    EXPECT_EQ(Server.RequestsTo("/audio/1.mp3").size(), 3);
    // Each line speaks the clip asked for after the clear, twice as long as the one held from before it.
    ExpectEachLineSpeaksItsSecondClip(lines);
    TakeWarnings();
}

// Three lines on one address, one of whose downloads the server answers with an error, whichever of the three it
// is. A download tries again at once: an error that does not last costs nothing, and every line speaks. One that
// lasts through every try leaves that line without a clip or a file, is told, and keeps no slot, and the line is
// fetched when asked for again; the two others speak their clips and are cached.
TEST_F(MenuVoiceDownloadTest, ALineWhoseSharedDownloadFailsIsNotCachedAndComesWhenAskedAgain) {
    for (const bool isLasting : {false, true}) {
        for (int failed = 0; failed < 3; ++failed) {
            SCOPED_TRACE(Format("download {0} of the address fails{1}", failed, isLasting ? " at every try" : " once"));
            _downloader->ClearAllPhrases();
            _addresses = 0;
            _linesPerAddress = 3;
            const std::string address = "/audio/0.mp3";
            const Reply clip{.Body = Testing::SpokenClip()};
            const Reply error{.Status = 500, .Body = "The clip could not be made."};
            // Three downloads at once, then the failed one's next tries; the last reply answers every later request.
            std::vector<Reply> replies(3, clip);
            replies[failed] = error;
            replies.push_back(isLasting ? error : clip);
            Server.On(address, std::move(replies));
            const size_t before = Server.RequestsTo(address).size();
            const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
            const size_t tries = isLasting ? 2 + Zemra::Zarar::Components::LoadRequestBase::DefaultRetryCount : 4;

            _downloader->EnsurePhrasesCached(lines);
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(address).size() == before + tries; }));
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->DownloadsInProgress == 0; }))
                << "no download keeps its slot";
            ASSERT_TRUE(Testing::AwaitQuietNetwork());
            PortixVoiceDownloader::PhraseTexts spoken;
            for (const auto& [id, text] : lines) {
                if (_downloader->GetPhraseAudioClip(id)) {
                    spoken[id] = text;
                }
            }
            EXPECT_EQ(spoken.GetCount(), isLasting ? 2 : 3);
            EXPECT_EQ(CachedFiles(), FilesOf(spoken));
            EXPECT_EQ(Log.Contains("500 Internal Server Error"), isLasting) << "a lasting failure is told";

            _linesPerAddress = 1;
            _addresses = 1;
            Server.Serve("/audio/1.mp3", Testing::SpokenClip());
            _downloader->EnsurePhrasesCached(lines);
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return AllCached(lines); }))
                << "the failed line comes when asked again";
            EXPECT_EQ(CachedFiles(), FilesOf(lines));
            TakeWarnings();
        }
    }
}

// The learner changes the language while three lines wait on one held download of the old language's clip: the
// lines are asked for again in the new language, and each speaks its new clip and is cached under its new name;
// nothing of the old download is let in once it arrives.
TEST_F(MenuVoiceDownloadTest, ALanguageChangedWhileLinesShareADownloadSpeaksEveryLineInTheNewOne) {
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    languages.SetCurrentLanguageCode("en_US");
    _linesPerAddress = 3;
    std::atomic<bool> isHeld = true;
    ServeClips(0, 1, Testing::SpokenClip(), &isHeld);
    ServeClips(1, 1, Testing::SpokenClip() + Testing::SpokenClip());
    const PortixVoiceDownloader::PhraseTexts english = ThreeLines();
    PortixVoiceDownloader::PhraseTexts german;
    for (const auto& [id, text] : english) {
        german[id] = Format("Die Zeile {0}.", id);
    }
    _downloader->EnsurePhrasesCached(english);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/audio/0.mp3").size() == 3; }));

    languages.SetCurrentLanguageCode("de_DE");
    _downloader->ClearAllPhrases();
    _downloader->EnsurePhrasesCached(german);
    isHeld = false;
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return AllCached(german); }));
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    EXPECT_THAT(Server.RequestsTo("/tts").back().Body, testing::HasSubstr(R"("language": "de_DE")"));
    EXPECT_EQ(Server.RequestsTo("/audio/1.mp3").size(), 3);
    EXPECT_EQ(_setup->GetLanguage(), "de_DE");
    ExpectEachLineSpeaksItsSecondClip(german);
    TakeWarnings();
}

/// What is on its way when the cache is cleared.
enum class OnItsWay { ServiceReply, EveryClip, LastClips };

TEST_F(MenuVoiceDownloadTest, NothingThatWasOnItsWayWhenTheCacheWasClearedSpeaksOrIsKeptAndEveryLineComesAgain) {
    // As many lines as clips may download at once: a slot that a clear leaves taken silences the lines after it.
    constexpr size_t Count = PortixVoiceDownloader::MaxParallelAudioDownloads;
    const auto [before, after] = LinesBeforeAndAfter(Count);
    // Two clips in one file: a clip of the texts asked for after the clear is twice as long as one of before.
    const std::string clipBefore = Testing::SpokenClip();
    const std::string clipAfter = Testing::SpokenClip() + Testing::SpokenClip();
    for (const OnItsWay onItsWay : {OnItsWay::ServiceReply, OnItsWay::EveryClip, OnItsWay::LastClips}) {
        for (const bool isLetGoFirst : {true, false}) {
            SCOPED_TRACE(Format("on its way: {0}, let go {1}", static_cast<int>(onItsWay),
                                isLetGoFirst ? "before the lines are answered again" : "after they arrived again"));
            _downloader->ClearAllPhrases();
            _addresses = 0;
            _serviceReplies = 0;
            std::atomic<bool> isBeforeHeld = true;
            std::atomic<int> clipsBeforeLet = 0;
            _isServiceReplyHeld[0] = onItsWay == OnItsWay::ServiceReply;
            _isServiceReplyHeld[1] = isLetGoFirst;
            _isServiceReplyHeld[2] = true;
            for (std::atomic<bool>& wasLet : _wasServiceReplyLet) {
                wasLet = false;
            }
            const size_t arrivedBefore = onItsWay == OnItsWay::LastClips ? 2 : 0;
            ServeClips(0, arrivedBefore, clipBefore);
            ServeClips(arrivedBefore, Count - arrivedBefore, clipBefore, &isBeforeHeld, &clipsBeforeLet);
            ServeClips(Count, Count + 1, clipAfter);
            const size_t requestsBefore = Server.RequestsTo("/tts").size();
            const size_t audioAtStart = AudioRequests(Count);

            _downloader->EnsurePhrasesCached(before);
            ASSERT_TRUE(Testing::AwaitNetwork([&] {
                return onItsWay == OnItsWay::ServiceReply
                           ? Server.RequestsTo("/tts").size() == requestsBefore + 1
                           : AudioRequests(Count) == audioAtStart + Count &&
                                 (arrivedBefore == 0 || (_downloader->GetPhraseAudioClip("Line0") != nullptr &&
                                                         _downloader->GetPhraseAudioClip("Line1") != nullptr));
            }));
            const size_t audioBefore = AudioRequests(Count);
            _downloader->ClearAllPhrases();
            ASSERT_EQ(CachedFiles(), std::vector<std::string>());
            _downloader->EnsurePhrasesCached(after);
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == requestsBefore + 2; }));
            // What was on its way goes out before the reply that comes after it, whichever that is.
            const auto letGo = [&] {
                _isServiceReplyHeld[0] = false;
                isBeforeHeld = false;
                ASSERT_TRUE(Testing::AwaitNetwork([&] {
                    return onItsWay == OnItsWay::ServiceReply
                               ? _wasServiceReplyLet[0].load()
                               : clipsBeforeLet == static_cast<int>(Count - arrivedBefore);
                })) << "the server let "
                    << clipsBeforeLet << " clips from before the clear go";
            };
            if (isLetGoFirst) {
                letGo();
                _isServiceReplyHeld[1] = false;
            }
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return AllCached(after); }));
            // One more line is answered only after what was on its way: once its clip is in, all of that is too.
            if (!isLetGoFirst) {
                letGo();
            }
            _isServiceReplyHeld[2] = false;
            _downloader->EnsurePhrasesCached({{"Last", "The last line."}});
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return _downloader->GetPhraseAudioClip("Last") != nullptr; }));

            const float lengthBefore = Kelvo::AudioClip::Decode(clipBefore)->GetLength();
            for (const auto& [id, text] : after) {
                const Ptr<Kelvo::AudioClip> clip = _downloader->GetPhraseAudioClip(id);
                ASSERT_TRUE(clip) << id;
                EXPECT_GT(clip->GetLength(), 1.5f * lengthBefore) << id;
            }
            EXPECT_EQ(AudioRequests(Count), audioBefore) << "no address from before the clear is fetched after it";
            PortixVoiceDownloader::PhraseTexts kept = after;
            kept["Last"] = "The last line.";
            EXPECT_EQ(CachedFiles(), FilesOf(kept)) << "only the lines as asked for after the clear are kept";
            for (const std::string& file : FilesOf(before)) {
                EXPECT_FALSE(Kelvo::PlayerPrefs::HasKey(file)) << file;
            }
            EXPECT_EQ(_downloader->DownloadsInProgress, 0);
            TakeWarnings();
        }
    }
}

TEST_F(MenuVoiceDownloadTest, ClearingWhileSavedLinesAreReadKeepsNoneOfThem) {
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    languages.UpdateSetupLanguage(*_setup);
    const auto folder = Testing::TempFolder() / "data/Cache/Portix/Tts";
    std::filesystem::create_directories(folder);
    const PortixVoiceDownloader::PhraseTexts lines = ThreeLines();
    for (const std::string& fileName : FilesOf(lines)) {
        std::ofstream(folder / fileName, std::ios::binary) << Testing::SpokenClip();
    }
    for (const auto& [id, text] : lines) {
        Kelvo::PlayerPrefs::SetString(Zemra::Zarar::Core::VoiceOvers::VoiceOverExtensions::GetHashedFilename(
                                          *PortixVoiceDownloader::MakePhrase(id, text), *_setup),
                                      id);
    }
    _downloader = Make<PortixVoiceDownloader>(&*_setup, languages, Queue,
                                              *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>());

    // A saved file is read as its load starts, and handed over in a later frame.
    _downloader->LoadSavedPhrases(lines);
    _downloader->ClearAllPhrases();
    RunFrames(10);
    for (const auto& [id, text] : lines) {
        EXPECT_FALSE(_downloader->GetPhraseAudioClip(id)) << id;
    }
    EXPECT_EQ(CachedFiles(), std::vector<std::string>());
    TakeWarnings();
}

} // namespace
