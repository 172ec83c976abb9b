#include "audio/voiceovers/VoiceDownloader.h"
#include "net/queue/ILoadRequest.h"
#include "settings/Setup.h"
#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar;
using Core::VoiceOvers::VoicedPhrase;

/// Gives each phrase of a request an address of its own, as the service does.
class NumberingProcessor : public Object, public Core::VoiceOvers::Interfaces::IRequestProcessor {
    PLAIN_OBJECT(NumberingProcessor, Object)

public:
    std::vector<std::string> GetUrls(ILoadRequest& loadRequest) override {
        // The count comes from the request itself, so there is one address for each of its
        // phrases: three phrases get 0.mp3, 1.mp3 and 2.mp3.
        const auto count = Core::VoiceOvers::VoiceDownloaderBase::GetPhrases(loadRequest).size();
        std::vector<std::string> urls;
        urls.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            urls.push_back("http://127.0.0.1/audio/" + std::to_string(i) + ".mp3");
        }
        return urls;
    }
};

/// The engine's downloader, answered at once: the queue, the batch, the cache look-ups, the request's body and the
/// reading of the reply, without the network.
class AnsweredDownloader : public Core::VoiceOvers::CachedVoiceDownloader {
    PLAIN_OBJECT(AnsweredDownloader, Core::VoiceOvers::CachedVoiceDownloader)

public:
    void SendRequest() override { VoiceUrlDownloadCompleted(*Request); }
    void DownloadAudioFromUrl(const std::string&) override { ++Downloads; }

    int Downloads = 0;
};

double SecondsToCache(int count) {
    Settings::Setup& setup =
        Testing::LoadSetupDocument(R"(<Settings Language="en_US"><Server Url="http://127.0.0.1/" Token="t">
        <ServerAPI Id="Tts" Path="tts"/></Server></Settings>)");
    const std::string folder = "file://" + (Testing::TempFolder() / "Cache/Tts/").string();
    std::vector<Ref<VoicedPhrase>> phrases;
    for (int i = 0; i < count; ++i) {
        // Text and Id both carry the index, so no two phrases of the batch are alike.
        const auto phrase = Make<VoicedPhrase>("Phrase number " + std::to_string(i) + ".", "", 1.0f, "1F1");
        phrase->Id = "Task" + std::to_string(i);
        phrases.push_back(phrase);
    }
    return Bench::SecondsOfPrepared([&] {
        const auto downloader =
            Make<AnsweredDownloader>(&setup, nullptr, *Make<NumberingProcessor>(), Testing::DownloadQueue(), folder);
        // The downloader is captured by value because the preparation's own reference ends before
        // the timed part runs. It is new in each round, while the phrases are shared by all of
        // them.
        return [downloader, &phrases] {
            downloader->EnsurePhrasesCached(phrases);
            benchmark::DoNotOptimize(downloader->Downloads);
        };
    });
}

} // namespace

RATIO(VoiceCacheGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(500, &SecondsToCache);
}
