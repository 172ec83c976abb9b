/*
 * Drives the plain and the caching voice downloader against a loopback server that plays both the
 * speech service and the host of its audio. A phrase goes into the queue, is posted to /tts in a
 * batch of its voice, gets an address back, and its audio is then fetched and handed to a
 * collector that stands in for the audio manager. The tests read the result from three places: the
 * requests the server has logged, the clips collected, and the files in the cache folder. Server
 * log and cache folder last for a whole test, so later steps compare against earlier counts or
 * depend on the order of rounds.
 */
#include "audio/voiceovers/VoiceDownloader.h"

#include "audio/voiceovers/SpokenClip.h"
#include "audio/voiceovers/VoiceAudioManager.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "net/queue/ILoadController.h"
#include "platform/audio/AudioClip.h"
#include "settings/Setup.h"
#include "support/NetworkTest.h"
#include "support/QuietNetwork.h"

#include <gmock/gmock.h>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

using namespace Zemra::Zarar;
using Core::VoiceOvers::CachedVoiceDownloader;
using Core::VoiceOvers::RequestProcessor;
using Core::VoiceOvers::VoiceDownloader;
using Core::VoiceOvers::VoicedPhrase;
using Testing::AwaitNetwork;
using testing::ElementsAre;
using Testing::LoadSetupDocument;
namespace VoiceOverExtensions = Core::VoiceOvers::VoiceOverExtensions;
using testing::HasSubstr;

/// Holds what the downloader hands over, as the voice audio manager would.
class ClipCollector : public Object, public Core::VoiceOvers::Interfaces::IVoiceAudioManager {
    PLAIN_OBJECT(ClipCollector, Object)

public:
    bool IsEmpty() const override { return Clips.empty(); }
    bool GetPlayingVoice() const override { return false; }
    bool GetJustStartedPlaying() const override { return false; }
    void ResetCurrentAudioSourceIfNotPlaying() override {}
    bool Play(VoicedPhrase&, const Callback&) override { return false; }
    // A failed load is recorded too, with length 0, so the number of entries tells how many loads
    // ended, and a length above 0 tells that there was sound.
    void AddAudioSourceFromLoadRequest(ILoadRequest& loadRequest, Ptr<VoicedPhrase> phrase) override {
        const auto clip = loadRequest.HasError() ? nullptr : loadRequest.GetResultAsAudio();
        Clips.emplace_back(phrase->Phrase, clip ? clip->GetLength() : 0.0f);
    }
    // The downloader never learns from here that a phrase already has audio, so whatever it
    // declines to fetch again it has decided from its own records or its cache.
    bool HasAudioForPhrase(Ptr<VoicedPhrase>) const override { return false; }
    void UpdateVolume() override {}
    void StopVoice() override {}

    std::vector<std::pair<std::string, float>> Clips;
};

class VoiceDownloaderTest : public Testing::NetworkTest {
protected:
    VoiceDownloaderTest() {
        // The language set here comes back in the body of the posted request, and the server's own
        // address makes "tts" resolve to the /tts path that the tests watch.
        _setup = &LoadSetupDocument(Format(R"(<Settings Language="en_US"><Server Url="{0}" Token="t">
            <ServerAPI Id="Tts" Path="tts" CatchError="false"/></Server></Settings>)",
                                           Server.UrlOf()));
        Server.Serve("/audio/0.mp3", Testing::SpokenClip());
    }

    /// Answers each request with an address for each of its texts.
    void AnswerWithAddresses() {
        // The number of addresses follows the number of texts, so any batch size gets a matching
        // reply. Two texts give {"urls": [{"url": "…/audio/0.mp3"}, {"url": "…/audio/0.mp3"}]}:
        // the doubled braces belong to Format, while the outer part is joined without it and has
        // single ones.
        Server.Respond(
            "/tts", [this](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
                const Json body = ParseJson(request.Body);
                std::vector<std::string> urls;
                for (size_t i = 0; i < body["text"].size(); ++i) {
                    urls.push_back(Format(R"({{"url": "{0}"}})", Server.UrlOf("/audio/0.mp3")));
                }
                return Testing::LoopbackServer::Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
            });
    }

    /// Each lives as long as the test.
    Ref<CachedVoiceDownloader> MakeCached() {
        // The downloader works with the collector and setup of this moment, so a test that
        // replaces either must do so before calling this. Downloaders made in one test share the
        // cache folder, which is how a second one can play the next run.
        const auto downloader =
            Make<CachedVoiceDownloader>(&*_setup, Collector, *Make<RequestProcessor>(), Queue,
                                        "file://" + (Testing::TempFolder() / "Cache/Tts/").string());
        _downloaders.push_back(downloader);
        return downloader;
    }
    Ref<VoiceDownloader> MakePlain() {
        const auto downloader = Make<VoiceDownloader>(&*_setup, Collector, *Make<RequestProcessor>(), Queue);
        _downloaders.push_back(downloader);
        return downloader;
    }

    // Without an id the phrase keeps an empty optional, which matters offline, where the id names
    // the file to load.
    static Ref<VoicedPhrase> Phrase(std::string text, std::string voice, std::optional<std::string> id = {}) {
        const auto phrase = Make<VoicedPhrase>(std::move(text), "", 1.0f, std::move(voice));
        phrase->Id = std::move(id);
        return phrase;
    }

    /// The texts of each request to the service, in order, from the one of that index on.
    std::vector<std::string> Batches(size_t from = 0) const {
        // Retries show up as repeated entries, because each request that reached the server
        // counts. A batch of "A1" and "A2" reads "A1 A2"; an index past the last request gives an
        // empty list.
        std::vector<std::string> batches;
        const auto requests = Server.RequestsTo("/tts");
        for (size_t i = from; i < requests.size(); ++i) {
            const auto& request = requests[i];
            std::vector<std::string> texts;
            const Json body = ParseJson(request.Body);
            for (const auto& text : body["text"]) {
                texts.push_back(text.get<std::string>());
            }
            batches.push_back(Kit::Text::Join(" ", texts));
        }
        return batches;
    }

    // More clips than asked for also satisfy this, and so do failed loads. A test that cares about
    // the exact number has to let the network go quiet and then count.
    bool AwaitClips(size_t count) {
        return AwaitNetwork([&] { return Collector->Clips.size() >= count; });
    }

    Ref<ClipCollector> Collector = Make<ClipCollector>();
    Ptr<Settings::Setup> _setup;
    std::vector<Ref<Object>> _downloaders;
};

TEST_F(VoiceDownloaderTest, PostsOneVoiceInOneRequestAndKeepsTheAudioForTheNextRun) {
    AnswerWithAddresses();
    const auto downloader = MakeCached();
    downloader->EnsurePhrasesCached({Phrase("Add water .", "1F2", "Task1")});
    ASSERT_TRUE(AwaitClips(1));

    const auto requests = Server.RequestsTo("/tts");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    // The whole body is compared as text, so the order of the fields and the spaces between them
    // are fixed here as well as the values.
    EXPECT_EQ(requests[0].Body, R"({"text": ["Add water ."], "voice": "1F2", "language": "en_US", "codec": "MP3"})");
    EXPECT_EQ(requests[0].Headers.Get("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Headers.Get("Accept"), "application/json");
    EXPECT_NEAR(Collector->Clips[0].second, 0.6, 0.1);
    // A kept file is found again only if a later run works out the same name, so the name itself
    // is pinned. A change in how it is hashed would leave the files already on disk unused.
    const auto file = Testing::TempFolder() / "Cache/Tts/c1da94b44839e87eda11403c447e3b96.mp3";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), Testing::SpokenClip().size());

    // The next run reads it from disk.
    Collector = Make<ClipCollector>();
    MakeCached()->EnsurePhrasesCached({Phrase("Add water .", "1F2", "Task1")});
    ASSERT_TRUE(AwaitClips(1));
    // Still one request after the second downloader has delivered its clip: the audio can only
    // have come from the file.
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 1u);
    EXPECT_NEAR(Collector->Clips[0].second, 0.6, 0.1);
}

TEST_F(VoiceDownloaderTest, BatchesByVoice) {
    AnswerWithAddresses();
    const std::vector phrases{Phrase("A1", "1M1"), Phrase("B1", "1F2"), Phrase("A2", "1M1"),
                              Phrase("C1", "2F2"), Phrase("A3", "1M1"), Phrase("A4", "1M1")};
    // The plain downloader takes at most three phrases of a voice at a time. A1 A2 A3 go first,
    // which leaves B1, C1, A4 in the queue, so A4 travels last and alone.
    MakePlain()->EnsurePhrasesCached(phrases);
    ASSERT_TRUE(AwaitNetwork([&] { return Batches().size() == 4; }));
    EXPECT_THAT(Batches(), ElementsAre("A1 A2 A3", "B1", "C1", "A4"));

    // The plain run has kept nothing on disk, so the caching downloader asks for all six again. It
    // fits the four phrases of 1M1 into one request, hence three batches instead of four. Index 4
    // skips the requests of the first run.
    MakeCached()->EnsurePhrasesCached(phrases);
    ASSERT_TRUE(AwaitNetwork([&] { return Batches(4).size() == 3; }));
    EXPECT_THAT(Batches(4), ElementsAre("A1 A2 A3 A4", "B1", "C1"));
}

TEST_F(VoiceDownloaderTest, KeepsTheOrderOfBatchesOverAMixedQueueAndAsksAgainOnlyWhatWasGivenUp) {
    Testing::ExpectLogged("Adding phrases to the queue again.");
    Testing::ExpectLogged("Phrase with error: P15");
    Testing::ExpectLogged("Phrase with error: P16");
    Testing::ExpectLogged("Phrase with error: P17");
    // Every send of the batch that starts with "P15" fails until the test lets it through.
    std::atomic<bool> failing{true};
    Server.Respond("/tts", [&](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
        const Json body = ParseJson(request.Body);
        // Matching on the first text is enough, since P15 leads its batch: P14 has another voice
        // and leaves with P0 and P7, and P13 closes the batch before.
        if (failing && body["text"][0].get<std::string>() == "P15") {
            return {.Status = 500};
        }
        std::vector<std::string> urls;
        for (size_t i = 0; i < body["text"].size(); ++i) {
            urls.push_back(Format(R"({{"url": "{0}"}})", Server.UrlOf("/audio/0.mp3")));
        }
        return {.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
    });
    // A voice now and then among many phrases of another, and one that comes in a run of its own.
    std::vector<Ref<VoicedPhrase>> phrases;
    for (int i = 0; i < 60; ++i) {
        // Multiples of 7 win over the run of 2F2, so P42 is 1M1 and the run consists of P40, P41,
        // P43, P44 and P45.
        const char* voice = i % 7 == 0 ? "1M1" : (i >= 40 && i < 46) ? "2F2" : "1F1";
        phrases.push_back(Phrase("P" + std::to_string(i), voice, "T" + std::to_string(i)));
    }
    // The queue as the rule gives it: the first phrase's voice, its first three in queue order; the rest keep
    // their places.
    std::vector<std::string> expected;
    // Each pass takes one batch off the front. The first gives P0 P7 P14, the next P1 P2 P3, then
    // P4 P5 P6 and P8 P9 P10. Once P18 P19 P20 are gone, P21 is in front and draws P28 and P35
    // forward with it.
    for (std::vector<Ref<VoicedPhrase>> queue = phrases; !queue.empty();) {
        const std::string voice = queue.front()->GetVoiceExternalId();
        std::vector<std::string> texts;
        std::vector<Ref<VoicedPhrase>> rest;
        for (const auto& phrase : queue) {
            (texts.size() < 3 && phrase->GetVoiceExternalId() == voice ? texts.push_back(phrase->Phrase)
                                                                       : rest.push_back(phrase));
        }
        const std::string batch = Kit::Text::Join(" ", texts);
        // The failing batch goes out four times, each tried three times by its request, and is given up.
        for (int send = 0; send < (batch.starts_with("P15 ") ? 12 : 1); ++send) {
            // The twelve entries stand side by side because a batch that is being retried holds
            // back the ones behind it: P18 P19 P20 is expected only after the last try.
            expected.push_back(batch);
        }
        queue = std::move(rest);
    }
    // Guards the model itself: if the voices above were changed so that these three no longer
    // formed a batch, the failure under test would never happen.
    ASSERT_EQ(std::ranges::count(expected, "P15 P16 P17"), 12);

    const auto downloader = MakePlain();
    downloader->EnsurePhrasesCached(phrases);
    // Queued again while on the way: nothing that is in flight or has its address is asked twice.
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() >= 4; }));
    // Four requests cover P0 P7 P14, P1 P2 P3, P4 P5 P6 and P8 P9 P10, so each of P0 to P9 has
    // been sent by now. Any repeat would add a batch that the expected list lacks.
    downloader->EnsurePhrasesCached({phrases.begin(), phrases.begin() + 10});
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() >= expected.size(); }));
    // Reaching the expected count does not show that nothing more follows; the wait lets surplus
    // requests arrive before the comparison.
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    EXPECT_THAT(Batches(), testing::ElementsAreArray(expected));
    EXPECT_TRUE(downloader->PhrasesToCache.empty());

    // Queued again once all is done, only the batch that was given up is asked for again; an equal phrase of
    // another id has its clip's address already.
    failing = false;
    // P5 and P42 have their addresses from the first round, and P20 is matched by text and voice
    // although its id differs. That leaves P15, P16 and P17, which keep their order although P5
    // stands between them.
    downloader->EnsurePhrasesCached(
        {Phrase("P20", "1F1", "other"), phrases[15], phrases[5], phrases[16], phrases[17], phrases[42]});
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() > expected.size(); }));
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    EXPECT_THAT(Batches(expected.size()), ElementsAre("P15 P16 P17"));
}

TEST_F(VoiceDownloaderTest, EscapesTextsAndSendsEachClipOnce) {
    AnswerWithAddresses();
    const auto downloader = MakeCached();
    // Equal phrases of different ids both go out; the second address is refused, and one audio comes.
    downloader->EnsurePhrasesCached({Phrase(R"(C:\lab "tab"	end)", "1F1", "a"), Phrase("Same", "1F1", "x"),
                                     Phrase("Same", "1F1", "y"), Phrase("   ", "1F1")});
    ASSERT_TRUE(AwaitClips(2));
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    ASSERT_EQ(Server.RequestsTo("/tts").size(), 1u);
    const Json body = ParseJson(Server.RequestsTo("/tts")[0].Body);
    EXPECT_EQ(body["text"][0].get<std::string>(), "C:\\lab \"tab\"\tend");
    // Four phrases went in and three texts came out: the one made of blanks is left out of the
    // request, while both "Same" stay in.
    EXPECT_EQ(body["text"].size(), 3u);
    EXPECT_EQ(Collector->Clips.size(), 2u);
    EXPECT_TRUE(Log.Contains("Already have phrase \"Same; Voice: 1F1\""));
}

TEST_F(VoiceDownloaderTest, PhrasesThatTheServiceGivesOneAddressEachGetItsAudioOnce) {
    AnswerWithAddresses();
    // More phrases than downloads may run at once, in more than one batch.
    std::vector<Ref<VoicedPhrase>> phrases;
    std::vector<std::string> texts;
    for (int i = 0; i < 7; ++i) {
        texts.push_back(Format("Shared {0}", i));
        phrases.push_back(Phrase(texts.back(), "1F1", Format("s{0}", i)));
    }
    // The plain round has to come first. The folder lasts through both rounds, so files left by
    // the caching one would break the check that the plain one writes none.
    for (const bool isCached : {false, true}) {
        SCOPED_TRACE(isCached ? "cached" : "plain");
        Collector = Make<ClipCollector>();
        // The server's log carries over from round to round, so only the growth since this point
        // belongs to the current one.
        const size_t fetched = Server.RequestsTo("/audio/0.mp3").size();
        const Ref<VoiceDownloader> downloader = isCached ? Ref<VoiceDownloader>(MakeCached()) : MakePlain();
        downloader->EnsurePhrasesCached(phrases);
        ASSERT_TRUE(AwaitClips(phrases.size()));
        ASSERT_TRUE(Testing::AwaitQuietNetwork());

        std::vector<std::string> handedOver;
        for (const auto& [text, length] : Collector->Clips) {
            handedOver.push_back(text);
        }
        EXPECT_THAT(handedOver, testing::UnorderedElementsAreArray(texts));
        // One shared address does not mean one shared download: seven phrases cause seven fetches
        // in each round.
        EXPECT_EQ(Server.RequestsTo("/audio/0.mp3").size() - fetched, phrases.size());
        // The count of running downloads has to come back to zero, even after more phrases than
        // may run at once have passed through it.
        EXPECT_EQ(downloader->DownloadsInProgress, 0);
        for (const auto& phrase : phrases) {
            EXPECT_EQ(std::filesystem::exists(Testing::TempFolder() / "Cache/Tts" /
                                              VoiceOverExtensions::GetHashedFilename(*phrase, *_setup)),
                      isCached)
                << phrase->Phrase;
        }
    }
}

// A phrase whose audio fails to download through every try has no audio, is neither handed over nor cached, and is
// asked of the service again the next time it is wanted, as the menu's lines are; the lab would otherwise stay silent
// on it for the rest of the run.
TEST_F(VoiceDownloaderTest, APhraseWhoseAudioFailsToDownloadIsAskedForAgainWhenNextWanted) {
    AnswerWithAddresses();
    // Plain goes first here too: the caching round ends with the phrase on disk under the very
    // name that the plain round expects to be missing.
    for (const bool isCached : {false, true}) {
        SCOPED_TRACE(isCached ? "cached" : "plain");
        Collector = Make<ClipCollector>();
        Server.On("/audio/0.mp3", {{.Status = 500, .Body = "No audio."}});
        const Ref<VoiceDownloader> downloader = isCached ? Ref<VoiceDownloader>(MakeCached()) : MakePlain();
        const Ref<VoicedPhrase> phrase = Phrase("Add water .", "1F2", "Task1");
        const size_t asked = Server.RequestsTo("/tts").size();
        downloader->EnsurePhrasesCached({phrase});
        // The failed load reaches the collector as an entry of length 0, so the wait looks for any
        // entry, while spoken() counts those with sound.
        ASSERT_TRUE(AwaitNetwork([&] { return !Collector->Clips.empty(); }));
        ASSERT_TRUE(Testing::AwaitQuietNetwork());
        EXPECT_EQ(downloader->DownloadsInProgress, 0);
        const auto spoken = [&] {
            return std::ranges::count_if(Collector->Clips, [](const auto& clip) { return clip.second > 0; });
        };
        EXPECT_EQ(spoken(), 0);
        EXPECT_FALSE(std::filesystem::exists(Testing::TempFolder() / "Cache/Tts" /
                                             VoiceOverExtensions::GetHashedFilename(*phrase, *_setup)));

        Server.Serve("/audio/0.mp3", Testing::SpokenClip());
        downloader->EnsurePhrasesCached({phrase});
        ASSERT_TRUE(AwaitNetwork([&] { return spoken() == 1; })) << "asked again";
        // One request for the failed round and one for the repeat. The address received the first
        // time is not reused once its audio could not be fetched.
        EXPECT_EQ(Server.RequestsTo("/tts").size() - asked, 2U);
        TakeWarnings();
    }
}

TEST_F(VoiceDownloaderTest, GivesUpAFailingBatchAfterThreeRetriesAndLaterOnesAtOnce) {
    Testing::ExpectLogged("Adding phrases to the queue again.");
    Testing::ExpectLogged("Phrase with error: First");
    Testing::ExpectLogged("Phrase with error: Fourth");
    Server.On("/tts", {{.Status = 500}});
    const auto downloader = MakeCached();
    downloader->EnsurePhrasesCached({Phrase("First", "1M1"), Phrase("Second", "1F1")});
    // Each send is itself tried three times by its request.
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 5 * 3; }));
    RunSeconds(2);
    EXPECT_THAT(Batches(), ElementsAre("First", "First", "First", "First", "First", "First", "First", "First", "First",
                                       "First", "First", "First", "Second", "Second", "Second"));

    // One good reply restores the retries.
    Server.On("/tts",
              {{.Body = Format(R"({{"urls": [{{"url": "{0}"}}]}})", Server.UrlOf("/audio/0.mp3"))}, {.Status = 500}});
    // The replies are used in order and the last one repeats. "Third" takes the good one with a
    // single request, and "Fourth" then has its full four sends of three tries again: 15 + 1 + 12
    // = 28.
    downloader->EnsurePhrasesCached({Phrase("Third", "1M1"), Phrase("Fourth", "1F1")});
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() == 15 + 1 + 4 * 3; }));
    // Time for a further retry to show itself; the exact count is then checked once more.
    RunSeconds(2);
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 15u + 1 + 4 * 3);
}

TEST_F(VoiceDownloaderTest, CountsAnUnreadableReplyAsAFailureAndIgnoresSurplusAddresses) {
    Testing::ExpectLogged("Adding phrases to the queue again.");
    Testing::ExpectLogged("Error while getting voice-over url:  FormatException: The text is not valid JSON");
    Testing::ExpectLogged("Phrase with error: First");
    Testing::ExpectLogged("Received 2 urls for 1 phrases.");
    Server.On("/tts", {{.Body = "not json"}});
    const auto downloader = MakeCached();
    downloader->EnsurePhrasesCached({Phrase("First", "1M1")});
    // A reply that arrives but cannot be parsed is no failure to the request itself, so its own
    // three tries do not apply. One send and three retries make 4 requests, not 12.
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/tts").size() >= 4; }));
    RunSeconds(1);
    EXPECT_EQ(Server.RequestsTo("/tts").size(), 4u);

    const std::string two =
        Format(R"({{"urls": [{{"url": "{0}"}}, {{"url": "{0}x"}}]}})", Server.UrlOf("/audio/0.mp3"));
    Server.On("/tts", {{.Body = two}});
    // The retries are spent by now, but a first send needs none. The first address belongs to the
    // phrase, and the second has no phrase to go with.
    downloader->EnsurePhrasesCached({Phrase("Second", "1M1")});
    ASSERT_TRUE(AwaitClips(1));
    EXPECT_TRUE(Log.Contains("Received 2 urls for 1 phrases."));
}

TEST_F(VoiceDownloaderTest, KeepsNoEmptyOrUnreadableFileAndRemovesOneThatCannotBeRead) {
    Server.Serve("/audio/0.mp3", "");
    AnswerWithAddresses();
    MakeCached()->EnsurePhrasesCached({Phrase("Silent", "1M1", "s")});
    // Seeing the request only means that the fetch has begun; the second that follows leaves time
    // for a file to be written, if one were going to be.
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/audio/0.mp3").size() == 1; }));
    RunSeconds(1);
    EXPECT_TRUE(std::filesystem::is_empty(Testing::TempFolder() / "Cache/Tts"));

    // Nor what is not a sound at all, such as a page that a proxy answers with.
    Server.Serve("/audio/0.mp3", "<html><body>Busy</body></html>");
    MakeCached()->EnsurePhrasesCached({Phrase("Paged", "1M1", "p")});
    ASSERT_TRUE(AwaitNetwork([&] { return Server.RequestsTo("/audio/0.mp3").size() == 2; }));
    RunSeconds(1);
    EXPECT_TRUE(std::filesystem::is_empty(Testing::TempFolder() / "Cache/Tts"));

    // A broken file in the cache is loaded once, and then goes.
    const auto phrase = Phrase("Broken", "1M1", "b");
    // The file has to bear the name the downloader will work out for this phrase, or it would be
    // passed over and the service asked instead.
    const std::string name = VoiceOverExtensions::GetHashedFilename(*phrase, *_setup);
    std::ofstream(Testing::TempFolder() / "Cache/Tts" / name) << "not a sound";
    // Earlier phrases may have left entries of length 0, so the wait counts from here rather than
    // from zero.
    const size_t handedOver = Collector->Clips.size();
    MakeCached()->EnsurePhrasesCached({phrase});
    ASSERT_TRUE(AwaitClips(handedOver + 1));
    EXPECT_FALSE(std::filesystem::exists(Testing::TempFolder() / "Cache/Tts" / name));
}

TEST_F(VoiceDownloaderTest, OfflineLoadsEachPhraseFromItsOwnFileInsideTheVoiceFolder) {
    const auto folder = Testing::TempFolder() / "Voices";
    std::filesystem::create_directories(folder);
    for (const char* id : {"One", "Two"}) {
        std::ofstream(folder / (std::string(id) + ".mp3"), std::ios::binary) << Testing::SpokenClip();
    }
    // The file really exists one level above the voice folder. The phrase "out" therefore stays
    // silent because its id is refused, not because nothing is there to load.
    std::ofstream(Testing::TempFolder() / "Secret.mp3", std::ios::binary) << Testing::SpokenClip();
    _setup = &LoadSetupDocument(Format(R"(<Settings Language="en_US"><Server Url="" Token="t">
        <ServerAPI Id="Tts" Path="file://{0}" CatchError="false"/></Server></Settings>)",
                                       folder.string()));

    MakeCached()->EnsurePhrasesCached({Phrase("one", "1M1", "One"), Phrase("two", "1M1", "Two"),
                                       Phrase("out", "1M1", "../Secret"), Phrase("none", "1M1")});
    ASSERT_TRUE(AwaitClips(2));
    // Two clips are already in; the extra frames give "out" and "none" the chance to turn up
    // before the list is compared as a whole.
    RunFrames(20);
    EXPECT_THAT(Collector->Clips,
                ElementsAre(testing::Pair("one", testing::Gt(0.5f)), testing::Pair("two", testing::Gt(0.5f))));
    EXPECT_TRUE(Log.Contains("Skipping the offline voice-over of \"out\""));
    EXPECT_TRUE(Server.RequestsTo("/tts").empty());
}

TEST_F(VoiceDownloaderTest, FetchesOggAsMp3OnlyWithoutTheCache) {
    // The ending is matched whatever its case, but only at the very end of the address, so ".ogg"
    // followed by ".wav" stays untouched.
    EXPECT_EQ(VoiceDownloader::ProcessUrl("http://a/b.OGG"), "http://a/b.mp3");
    EXPECT_EQ(VoiceDownloader::ProcessUrl("http://a/b.ogg.wav"), "http://a/b.ogg.wav");
    Server.Serve("/audio/1.mp3", Testing::SpokenClip());
    // The service names 1.OGG while the server holds only 1.mp3, so a clip of the right length
    // proves that the address was rewritten before the fetch.
    Server.Serve("/tts", Format(R"({{"urls": [{{"url": "{0}"}}]}})", Server.UrlOf("/audio/1.OGG")));
    MakePlain()->EnsurePhrasesCached({Phrase("Ogg", "1M1")});
    ASSERT_TRUE(AwaitClips(1));
    EXPECT_NEAR(Collector->Clips[0].second, 0.6, 0.1);
}

} // namespace

TEST_F(VoiceDownloaderTest, ACacheFolderThatCannotBeWrittenStillLetsEveryPhraseSpeak) {
    // Three phrases of one voice go out as one batch, and the reply gives each its own address by
    // way of the query.
    Server.Serve("/tts", Format(R"({{"urls": [{{"url": "{0}?1"}}, {{"url": "{0}?2"}}, {{"url": "{0}?3"}}]}})",
                                Server.UrlOf("/audio/0.mp3")));
    const auto downloader = MakeCached();
    // The folder goes after the downloader has made it: a file in its place takes no writes.
    const auto folder = Testing::TempFolder() / "Cache/Tts";
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    downloader->EnsurePhrasesCached({Phrase("First", "1M1"), Phrase("Second", "1M1"), Phrase("Third", "1M1")});
    ASSERT_TRUE(AwaitClips(3));
    // The three files come side by side, each in its own time.
    EXPECT_THAT(Collector->Clips, testing::UnorderedElementsAre(testing::Pair("First", testing::Gt(0.5f)),
                                                                testing::Pair("Second", testing::Gt(0.5f)),
                                                                testing::Pair("Third", testing::Gt(0.5f))));
    // The failed write is reported and the clip is played all the same: the audio in hand does not
    // depend on the file.
    EXPECT_TRUE(Log.Contains("The voice-over of \"First\" cannot be kept for later"));

    // A later run that cannot make the folder asks the service for everything.
    Collector->Clips.clear();
    // The fixed reply has three addresses, too many for the single phrase that follows, so it
    // gives way to one that counts the texts.
    AnswerWithAddresses();
    // The file still stands where the folder should be, so this downloader fails to create it and
    // logs a message about voice-overs in general, not about one phrase.
    MakeCached()->EnsurePhrasesCached({Phrase("Fourth", "1M1")});
    ASSERT_TRUE(AwaitClips(1));
    EXPECT_TRUE(Log.Contains("Voice-overs cannot be kept for later"));
}
