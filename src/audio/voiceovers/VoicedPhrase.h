#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Model {
class VoiceManagerDataModel;
}

namespace Zemra::Zarar::ViewModels {
class Voice;
}

namespace Zemra::Zarar::Core::VoiceOvers {

/// What a voice-over is: a task's instruction, or any other text.
ENUM(VoiceType, Instruction, Conversation);

/// One text to be spoken, and the voice that speaks it. Two phrases share a clip when they have the same text and
/// the same external voice, so the phrase follows its voice when the voice gets another external id.
class VoicedPhrase : public Object {
    PLAIN_OBJECT(VoicedPhrase, Object)

public:
    /// The voice is required.
    void Init(std::string phrase, ViewModels::Voice& voice);
    /// For texts that belong to no voice of the simulation.
    void Init(std::string phrase, std::string elementTag, float voicePitch, std::string voiceExternalId);
    void Init(std::string phrase, Ptr<ViewModels::Voice> voice, std::string elementTag, float voicePitch,
              std::string voiceExternalId);

    std::string GetVoiceExternalId() const;
    std::string GetVoiceElementTag() const;
    float GetVoicePitch() const;
    Ptr<ViewModels::Voice> GetVoice() const { return _voice; }
    /// Missing, empty or blank.
    bool IsEmpty() const;

    /// The same voice, with the text as it is spoken, and no id.
    Ref<VoicedPhrase> CreateReadableCopy() const;

    /// The same text and the same external voice; the id does not count.
    bool Equals(const VoicedPhrase& other) const;
    static bool Equals(Ptr<const VoicedPhrase> first, Ptr<const VoicedPhrase> second);
    size_t GetHashCode() const;
    /// "{0}; Voice: {1}".
    std::string ToString() const override;

    /// Of the task, conversation, message or read-out text; may be absent.
    std::optional<std::string> Id;
    std::string Phrase;

private:
    Ref<ViewModels::Voice> _voice;
    std::string _elementTag;
    float _voicePitch = 0;
    std::string _voiceExternalId;
};

/// Also tells apart equal phrases of different ids: the stricter equality that drops duplicates before a download.
struct VoicedPhraseComparer {
    bool operator()(Ptr<const VoicedPhrase> first, Ptr<const VoicedPhrase> second) const;
    size_t operator()(Ptr<const VoicedPhrase> phrase) const;
};

/// Hashes and compares phrases as phrases, for the maps that find a clip or an address by phrase.
struct VoicedPhraseHash {
    size_t operator()(const Ref<VoicedPhrase>& phrase) const { return phrase ? phrase->GetHashCode() : 0; }
};
struct VoicedPhraseEqual {
    bool operator()(const Ref<VoicedPhrase>& first, const Ref<VoicedPhrase>& second) const {
        return VoicedPhrase::Equals(first, second);
    }
};

/// A phrase with what kind of voice-over it is.
struct VoiceOver {
    Ref<VoicedPhrase> Phrase;
    VoiceOvers::VoiceType VoiceType = VoiceOvers::VoiceType::Instruction;
};

struct ExternalVoice {
    std::string ExternalId;
    Model::Enums::Gender Gender = Model::Enums::Gender::Undefined;
};

} // namespace Zemra::Zarar::Core::VoiceOvers
