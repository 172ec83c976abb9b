#pragma once

#include "support/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo {
class AudioClip;
}

namespace Testing {

/// A text-to-speech service on this machine for the screen reader of a lab played by keys. It answers every text with
/// the same real clip, named by the reader after the text it speaks, and the run's settings name it: made before the
/// lab starts, it lasts as long as the test. It hears what the screen reader says as long as the test listens.
class SpeechService {
public:
    SpeechService();

    /// Notes the words that the screen reader's voice began since the last call; call it every frame that matters.
    void Listen();
    /// The words spoken so far, each time they began.
    const std::vector<std::string>& GetSpoken() const { return _spoken; }
    /// Runs the lab for that long, listening.
    void Run(double seconds);
    /// Runs the lab, listening, until the words have been spoken among those begun after the first `since`, for up to
    /// `seconds` of the lab's time once their audio has come. Words that the screen reader asked for and whose audio
    /// has not come are waited for from the service first, as the reader says them when they come.
    bool AwaitSpoken(const std::string& words, size_t since, double seconds = 3);
    /// Lets the service deliver all that the screen reader asked for, as a learner waits for the voice.
    void AwaitFetches();

    /// From now on the service sends no reply until `LetGo`: what is asked meanwhile is held.
    void Hold() { _isHolding->store(true); }
    void LetGo() { _isHolding->store(false); }
    /// Whether the audio of the words has arrived from the service.
    static bool HasAudio(const std::string& words);
    /// The words that the screen reader has asked the service for so far, come or not.
    static std::vector<std::string> AskedByTheReader();

private:
    /// The service answers in real time, however fast the lab's clock runs: while it owes a reply, each frame first
    /// waits for the network's news, so that a busy machine costs the lab a few frames and not its seconds. Bounded in
    /// real time, and in frames for a reply that nothing is fetching any more.
    void AwaitReplies(const std::function<bool()>& isOwed);
    static bool IsOwed(const std::string& words);
    static constexpr std::chrono::seconds ReplyLimit{60};
    static constexpr int MostFramesForAReply = 1000;

    /// Asked on the server's threads.
    std::shared_ptr<std::atomic<bool>> _isHolding = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer _server;
    std::vector<std::string> _spoken;
    /// The clip that played at the last call, compared by address only: it may be gone since.
    const Kelvo::AudioClip* _lastClip = nullptr;
    float _lastTime = 0;
};

} // namespace Testing
