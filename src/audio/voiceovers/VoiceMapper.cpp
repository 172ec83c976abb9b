/*
 * Turns the voice list of the data model into a lookup from voice id to the name used outside.
 * Init and Refresh both rebuild the whole lookup: the list is first folded by group, then each
 * voice of the model is placed within the folded list and its name stored.
 * ExternalVoiceIdForVoiceId only reads the result, so a changed model has no effect until Refresh
 * runs.
 */
#include "audio/voiceovers/VoiceMapper.h"

#include "model/media/AudioModels.h"

namespace Zemra::Zarar::Core::VoiceOvers {

namespace {

using Model::VoiceModel;
using Model::Enums::Gender;

std::string_view GenderCode(Gender gender) {
    switch (gender) {
    case Gender::Undefined:
        return "U";
    case Gender::Male:
        return "M";
    case Gender::Female:
        return "F";
    }
    throw ArgumentOutOfRangeException(
        "Specified argument was out of the range of valid values.\nParameter name: gender");
}

// Voices of undefined gender don't conflict: one male and one undefined voice make a male group.
// Only male together with female throws.
Gender CombineGender(const std::vector<Ptr<VoiceModel>>& voices, const std::string& group) {
    bool hasMale = false;
    bool hasFemale = false;
    for (const auto voice : voices) {
        hasMale |= voice->Gender == Gender::Male;
        hasFemale |= voice->Gender == Gender::Female;
    }
    if (hasMale && hasFemale) {
        throw PlatformException("Trying to combine male and female voices into \"" + group + "\" group.");
    }
    return hasMale ? Gender::Male : hasFemale ? Gender::Female : Gender::Undefined;
}

/// The entries that count places: the voices, with each group folded into one entry where its first voice stands.
std::vector<Ref<VoiceModel>> GetVoicesByGroup(const Model::VoiceManagerDataModel& model) {
    std::vector<Ref<VoiceModel>> voices(model.Voices->begin(), model.Voices->end());
    const bool hasGroups =
        std::ranges::any_of(voices, [](const auto& voice) { return !voice->Group.value_or("").empty(); });
    if (!hasGroups) {
        return voices;
    }
    std::vector<Ref<VoiceModel>> list;
    for (const auto& voice : voices) {
        const std::string group = voice->Group.value_or("");
        if (group.empty()) {
            list.push_back(voice);
            continue;
        }
        // The combined entry carries the group's name, so later members find it here and add
        // nothing to the counts.
        if (std::ranges::any_of(list, [&](const auto& entry) { return entry->Group.value_or("") == group; })) {
            continue;
        }
        std::vector<Ptr<VoiceModel>> members;
        for (const auto& other : voices) {
            if (other->Group.value_or("") == group) {
                members.push_back(other);
            }
        }
        const auto combined = Make<VoiceModel>();
        combined->Id = std::nullopt;
        combined->Group = group;
        combined->Gender = CombineGender(members, group);
        list.push_back(combined);
    }
    return list;
}

} // namespace

void VoiceMapper::Init(Model::VoiceManagerDataModel& model) {
    Super::Init();
    Refresh(model);
}

void VoiceMapper::Refresh(Model::VoiceManagerDataModel& model) {
    _defaultVoiceId = model.DefaultVoiceId.value_or("");
    _voiceDictionary.Clear();
    const std::vector<Ref<VoiceModel>> list = GetVoicesByGroup(model);
    for (const auto voice : *model.Voices) {
        const std::string group = voice->Group.value_or("");
        Ptr<VoiceModel> entry = voice;
        if (!group.empty()) {
            // The result needs no end check, since the folded list has an entry for every
            // non-empty group.
            entry = *std::ranges::find_if(list, [&](const auto& item) { return item->Group.value_or("") == group; });
        }
        // Counts only entries of the same gender, in model order and from 1. Male A, males B and C
        // in one group, then female D fold to three entries: A gets "1M2", B and C both get "2M2",
        // D gets "1F1".
        int position = 0;
        int count = 0;
        for (const auto& item : list) {
            if (item->Gender == entry->Gender) {
                ++count;
                if (item == entry) {
                    position = count;
                }
            }
        }
        const std::string externalId = Format("{0}{1}{2}", position, GenderCode(entry->Gender), count);
        // Voices may share a name through their group, but each needs its own id; a repeated id
        // throws.
        if (!_voiceDictionary.TryAdd(voice->GetId(), externalId)) {
            throw ArgumentException("An item with the same key has already been added. Key: " + voice->GetId());
        }
    }
}

std::string VoiceMapper::ExternalVoiceIdForVoiceId(const std::string& voiceId) const {
    // An empty id stands for the default voice of the last Refresh.
    return _voiceDictionary.At(voiceId.empty() ? _defaultVoiceId : voiceId);
}

} // namespace Zemra::Zarar::Core::VoiceOvers
