#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Model {
class VoiceManagerDataModel;
}

namespace Zemra::Zarar::ViewModels {
class Voice;
}

namespace Zemra::Zarar::Core::VoiceOvers {
class VoicedPhrase;
}

namespace Zemra::Zarar::Core::VoiceOvers::Interfaces {

class IVoiceMapper;

/// Speaks the texts of a simulation: it fetches their audio ahead of use, and decides what interrupts what.
class IVoiceManager {
public:
    virtual ~IVoiceManager() = default;

    virtual std::string GetDefaultVoiceId() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsFirstConversationCached() const = 0;
    virtual bool GetWaitForFirstPhraseToBeCached() const = 0;
    virtual bool IsTtsServerAvailable() const = 0;
    virtual bool GetPlayingVoice() const = 0;
    /// How many voices have begun to speak since the manager was made: whoever waits to speak tells by it whether the
    /// learner heard a voice meanwhile, however short.
    virtual uint64_t GetVoicesStarted() const = 0;
    virtual const std::vector<Ref<ViewModels::Voice>>& GetVoices() const = 0;
    virtual Ptr<IVoiceMapper> GetVoiceMapper() const = 0;
    virtual Ptr<VoicedPhrase> GetLastPlayedPhrase() const = 0;

    virtual void InitializeVoices(Model::VoiceManagerDataModel& model) = 0;
    virtual void RefreshVoices(Model::VoiceManagerDataModel& model) = 0;
    virtual void CacheFirstVoiceablePhrase() = 0;
    virtual void CacheAllVoicablePhrases() = 0;
    virtual void CacheAllFixedAccessibilityPhrases() = 0;

    /// Tells whether a voice started.
    virtual bool ConversationStarted(ViewModels::GUI::Dialogue::Conversation& conversation,
                                     const std::string& guiDialogueId, bool isMuted,
                                     const Callback& onFinishPlaying) = 0;
    /// Takes the id of a dialogue.
    virtual void ConversationEnded(const std::string& target) = 0;
    virtual void IsVoiceEnabledChanged() = 0;
    virtual void MessageShown(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) = 0;
    virtual bool ShouldVoiceInstructionsForTask(Ptr<ViewModels::Task> task) = 0;
    /// Whether the current task's instructions are still to be spoken or speaking: false once they have ended, and
    /// at once when they could not be spoken, for want of audio or of words.
    virtual bool AreInstructionsPending() const = 0;
    /// Once for each fixed step, while it is enabled.
    virtual void Update(double deltaTime) = 0;
    virtual void RepeatPhrase(const std::string& phrase, const std::string& voiceId) = 0;
    virtual bool ReadOutText(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) = 0;
    virtual void SubscribeToOnFinishPlaying(const Callback& onFinishPlaying) = 0;
};

} // namespace Zemra::Zarar::Core::VoiceOvers::Interfaces
