#pragma once

#include "support/LoopbackServer.h"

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
    /// `seconds` of the lab's time. Words whose audio has not arrived are waited for from the service.
    bool AwaitSpoken(const std::string& words, size_t since, double seconds = 3);
    /// Lets the service deliver all that the screen reader asked for, as a learner waits for the voice.
    void AwaitFetches();

    /// Whether the screen reader asked the service for the words.
    bool WasAsked(const std::string& words) const;
    /// Whether the audio of the words has arrived from the service.
    static bool HasAudio(const std::string& words);
    /// The service answers in real time, however fast the lab's clock runs: on a busy machine a frame waits until a
    /// reply has come, up to a moment, so that the lab's seconds are not spent before the service could answer.
    static void AwaitReply();

private:
    LoopbackServer _server;
    std::vector<std::string> _spoken;
    /// The clip that played at the last call, compared by address only: it may be gone since.
    const Kelvo::AudioClip* _lastClip = nullptr;
    float _lastTime = 0;
};

} // namespace Testing
