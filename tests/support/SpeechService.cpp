/*
 * Answers the screen reader's speech requests from a loopback server and works out what was said
 * by watching its audio source. A request to `/tts` returns one clip address per text, and the
 * clips come from `/audio.mp3`; both replies wait on the same hold flag. The waiting methods step
 * the lab frame by frame and call `Listen` after each, as speech is noticed by comparing one call
 * with the last.
 */
#include "support/SpeechService.h"

#include "accessibility/ScreenReader.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "audio/voiceovers/SpokenClip.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/SceneTest.h"

#include <algorithm>
#include <chrono>

namespace Testing {

using namespace Zemra::Zarar;

namespace {

Accessibility::ScreenReaderVoiceManager& Voice() {
    return CastOrThrow<Accessibility::ScreenReaderVoiceManager>(
        *Accessibility::ScreenReader::GetInstance()->GetVoiceManager());
}

} // namespace

SpeechService::SpeechService() {
    // The handler and each reply copy the shared pointer, not the flag, so a later `Hold` or
    // `LetGo` reaches replies that are already waiting.
    _server.Respond("/audio.mp3", [clip = SpokenClip(), isHolding = _isHolding](const LoopbackServer::Request&) {
        return LoopbackServer::Reply{.Body = clip, .IsLet = [isHolding] { return !isHolding->load(); }};
    });
    _server.Respond("/tts", [this](const LoopbackServer::Request& request) {
        std::vector<std::string> urls;
        const Json body = ParseJson(request.Body);
        for (const auto& text : body["text"]) {
            // The words travel in the query, so "Open the door" gets the address
            // `/audio.mp3?Open_the_door` and different texts can be told apart though one route
            // serves them.
            const std::string query = Kit::Text::Replace(text.get<std::string>(), " ", "_");
            urls.push_back(Format(R"({{"url": "{0}?{1}"}})", _server.UrlOf("/audio.mp3"), query));
        }
        return LoopbackServer::Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}",
                                     .IsLet = [isHolding = _isHolding] { return !isHolding->load(); }};
    });
    // The lab plays offline; only the screen reader asks the service here for its words.
    Settings::Setup::Default().OnLoadSettings += {Owner(), [this](Settings::SetupModel& model) {
                                                      model.Server->Url = _server.UrlOf();
                                                      auto tts = Make<Settings::ServerAPIModel>();
                                                      tts->Id = Model::Enums::Api::Tts;
                                                      tts->Path = "tts";
                                                      tts->CatchError = false;
                                                      model.Server->ServerAPI->Add(tts);
                                                  }};
}

void SpeechService::Listen() {
    const Ptr<Kelvo::GameObject> object = Kelvo::GameObject::Find("ScreenReaderAudioSource");
    const Ptr<Kelvo::AudioSource> source = object ? object->GetComponent<Kelvo::AudioSource>() : nullptr;
    const Ptr<Kelvo::AudioClip> clip = source && source->IsPlaying() ? source->GetClip() : nullptr;
    // A clip counts as begun when it is another than last time, or when its time ran backwards:
    // the same clip at 1.5 seconds and then at 0.02 has been started again.
    if (clip && (clip.Get() != _lastClip || source->GetTime() < _lastTime)) {
        _spoken.push_back(clip->GetName());
    }
    // Silence stores null here, so the same clip heard after a pause counts anew, whatever its
    // time.
    _lastClip = clip.Get();
    _lastTime = source ? source->GetTime() : 0;
}

void SpeechService::Run(double seconds) {
    SceneTest::RunUntil(
        [this] {
            // The condition never holds, so the loop runs for the full time and its result says
            // nothing.
            Listen();
            return false;
        },
        seconds);
}

bool SpeechService::AwaitSpoken(const std::string& words, size_t since, double seconds) {
    const auto isHeard = [&] {
        Listen();
        // The start is clamped to the count: with three phrases spoken and a `since` of 5 the
        // search covers an empty range instead of starting past the end.
        return std::find(_spoken.begin() + static_cast<std::ptrdiff_t>(std::min(since, _spoken.size())), _spoken.end(),
                         words) != _spoken.end();
    };
    // Words that the reader asked for and that have not come are said when they come: that is waited for, however
    // long the service takes in real time, and the lab's seconds count only from there.
    AwaitReplies([&] { return !isHeard() && IsOwed(words); });
    return SceneTest::RunUntil(isHeard, seconds);
}

void SpeechService::AwaitFetches() {
    AwaitReplies([] { return !std::ranges::all_of(Voice().GetKnownTexts(), &HasAudio); });
}

void SpeechService::AwaitReplies(const std::function<bool()>& isOwed) {
    // Reaching either bound ends the wait without an error, so callers find out from what they
    // check next. Waits that each last their full 100 ms use up the 60 seconds after about 600
    // frames; the limit of 1000 frames, 20 seconds of lab time, ends those that return sooner.
    const auto deadline = std::chrono::steady_clock::now() + ReplyLimit;
    for (int frames = 0; isOwed() && frames < MostFramesForAReply && std::chrono::steady_clock::now() < deadline;
         ++frames) {
        Kelvo::WebRequest::WaitForActivity(Kit::TimeSpan::FromMilliseconds(100));
        SceneTest::RunFrames(1);
        Listen();
    }
}

std::vector<std::string> SpeechService::AskedByTheReader() {
    return Voice().GetKnownTexts();
}

bool SpeechService::IsOwed(const std::string& words) {
    return !words.empty() && std::ranges::count(Voice().GetKnownTexts(), words) > 0 && !HasAudio(words);
}

bool SpeechService::HasAudio(const std::string& words) {
    // Texts that the reader never asked for are answered here, before the voice is queried for a
    // clip.
    if (words.empty() || std::ranges::count(Voice().GetKnownTexts(), words) == 0) {
        return false;
    }
    const auto clip = Cast<Helpers::KelvoAudioClip>(Voice().GetPhraseAudioClip(words, ""));
    return clip && clip->GetClip();
}

} // namespace Testing
