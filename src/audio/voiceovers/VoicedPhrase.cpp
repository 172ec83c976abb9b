/*
 * Pairs a text with either a live voice object or a fixed set of voice values, and gives callers
 * one way to read both. The short Init overloads feed the long one, which stores all the fields;
 * the getters then prefer the voice object and fall back to the stored values. Equality and
 * hashing go through GetVoiceExternalId, so they see whatever id the voice has at that moment.
 */
#include "audio/voiceovers/VoicedPhrase.h"

#include "foundation/text/PhrasePreparer.h"
#include "kit/text/Text.h"
#include "viewmodels/progression/media/Voice.h"

namespace Zemra::Zarar::Core::VoiceOvers {

void VoicedPhrase::Init(std::string phrase, ViewModels::Voice& voice) {
    // The empty tag, zero pitch and empty id only fill the slots: no getter reads them while a
    // voice object is set.
    Init(std::move(phrase), &voice, {}, 0, {});
}

void VoicedPhrase::Init(std::string phrase, std::string elementTag, float voicePitch, std::string voiceExternalId) {
    // The null voice is what makes the getters answer from the three stored values.
    Init(std::move(phrase), nullptr, std::move(elementTag), voicePitch, std::move(voiceExternalId));
}

void VoicedPhrase::Init(std::string phrase, Ptr<ViewModels::Voice> voice, std::string elementTag, float voicePitch,
                        std::string voiceExternalId) {
    Super::Init();
    Phrase = std::move(phrase);
    _voice = voice;
    _elementTag = std::move(elementTag);
    _voicePitch = voicePitch;
    _voiceExternalId = std::move(voiceExternalId);
}

std::string VoicedPhrase::GetVoiceExternalId() const {
    // Asked anew on each call, so a phrase used as a map key changes its hash when its voice gets
    // another external id.
    return _voice ? _voice->GetExternalId() : _voiceExternalId;
}

std::string VoicedPhrase::GetVoiceElementTag() const {
    return _voice ? _voice->GetElementTag() : _elementTag;
}

float VoicedPhrase::GetVoicePitch() const {
    return _voice ? _voice->GetPitch() : _voicePitch;
}

bool VoicedPhrase::IsEmpty() const {
    return Text::IsBlank(Phrase);
}

Ref<VoicedPhrase> VoicedPhrase::CreateReadableCopy() const {
    // Both the voice and the stored values are handed on, so the copy answers the getters as this
    // phrase does. Id is not an argument of Init, so it stays absent in the copy.
    return Make<VoicedPhrase>(PhrasePreparer::GetReadablePhrase(Phrase, false, false), _voice, _elementTag, _voicePitch,
                              _voiceExternalId);
}

bool VoicedPhrase::Equals(const VoicedPhrase& other) const {
    // Element tag and pitch are left out: two phrases that differ just in pitch are equal.
    return this == &other || (Phrase == other.Phrase && GetVoiceExternalId() == other.GetVoiceExternalId());
}

bool VoicedPhrase::Equals(Ptr<const VoicedPhrase> first, Ptr<const VoicedPhrase> second) {
    if (!first || !second) {
        // Two nulls are equal; a null and a phrase are not.
        return !first && !second;
    }
    return first->Equals(*second);
}

size_t VoicedPhrase::GetHashCode() const {
    // Built from the same two values as Equals, so equal phrases hash alike. "Hello" with voice
    // "v1" hashes the string "Hello-v1".
    return std::hash<std::string>()(Phrase + "-" + GetVoiceExternalId());
}

std::string VoicedPhrase::ToString() const {
    return Format("{0}; Voice: {1}", Phrase, GetVoiceExternalId());
}

bool VoicedPhraseComparer::operator()(Ptr<const VoicedPhrase> first, Ptr<const VoicedPhrase> second) const {
    if (first == second) {
        return true;
    }
    if (!first || !second) {
        return false;
    }
    return first->Id == second->Id && first->Phrase == second->Phrase &&
           first->GetVoiceExternalId() == second->GetVoiceExternalId();
}

size_t VoicedPhraseComparer::operator()(Ptr<const VoicedPhrase> phrase) const {
    if (!phrase) {
        return 0;
    }
    const std::hash<std::string> hash;
    // Uses the three values that the equality above compares; a new field there may be left out
    // here, but a field here must also be compared there. An absent id adds 0.
    return (phrase->Id ? hash(*phrase->Id) : 0) ^ hash(phrase->Phrase) ^ hash(phrase->GetVoiceExternalId());
}

} // namespace Zemra::Zarar::Core::VoiceOvers
