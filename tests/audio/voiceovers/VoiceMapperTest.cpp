/*
 * Checks how the voices of a lab are turned into the ids that the speech service understands, and
 * when two phrases count as the same clip. Voices builds a model from short entries, and Map puts
 * it through a mapper and returns the external ids in the order asked. The phrase test then covers
 * equality, the readable copy and emptiness.
 */
#include "audio/voiceovers/VoiceMapper.h"

#include "audio/voiceovers/VoicedPhrase.h"
#include "model/media/AudioModels.h"
#include "support/Testing.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Core::VoiceOvers::VoicedPhrase;
using Core::VoiceOvers::VoicedPhraseComparer;
using Core::VoiceOvers::VoiceMapper;
using Model::Enums::Gender;

struct VoiceEntry {
    std::string Id;
    Gender Gender;
    std::string Group;
};

// The first entry becomes the default voice, so the list must not be empty. An entry without a
// group gets an empty one and stands alone.
Ref<Model::VoiceManagerDataModel> Voices(std::initializer_list<VoiceEntry> entries) {
    const auto model = Make<Model::VoiceManagerDataModel>();
    for (const auto& entry : entries) {
        const auto voice = Make<Model::VoiceModel>();
        voice->Id = entry.Id;
        voice->Gender = entry.Gender;
        voice->Group = entry.Group;
        model->Voices->Add(voice);
    }
    model->DefaultVoiceId = entries.begin()->Id;
    return model;
}

// One mapper answers for all the ids. An exception from building it or from a lookup passes
// through to the caller.
std::vector<std::string> Map(const Ref<Model::VoiceManagerDataModel>& model, std::initializer_list<std::string> ids) {
    const auto mapper = Make<VoiceMapper>(*model);
    std::vector<std::string> external;
    for (const auto& id : ids) {
        external.push_back(mapper->ExternalVoiceIdForVoiceId(id));
    }
    return external;
}

TEST(VoiceMapperTest, NumbersVoicesWithinTheirGenderAndFoldsGroups) {
    using testing::ElementsAre;
    // An id is made of the position within the gender, the gender's letter and the number of
    // entries of that gender. B and C fold into one entry, so there are two female ones: "1F2" for
    // the group and "2F2" for D. The empty id gives the default voice, A.
    EXPECT_THAT(
        Map(Voices(
                {{"A", Gender::Male}, {"B", Gender::Female, "g"}, {"C", Gender::Female, "g"}, {"D", Gender::Female}}),
            {"A", "B", "C", "D", ""}),
        ElementsAre("1M1", "1F2", "1F2", "2F2", "1M1"));
    EXPECT_THAT(Map(Voices({{"F1", Gender::Female}, {"M1", Gender::Male}, {"F2", Gender::Female}}), {"F1", "M1", "F2"}),
                ElementsAre("1F2", "1M1", "2F2"));
    EXPECT_THAT(Map(Voices({{"U1", Gender::Undefined, "g"}, {"U2", Gender::Undefined, "g"}}), {"U2"}),
                ElementsAre("1U1"));
    // A voice of undefined gender takes on the known gender of its group, so U and F together are
    // the single female entry.
    EXPECT_THAT(
        Map(Voices({{"U", Gender::Undefined, "g"}, {"F", Gender::Female, "g"}, {"M", Gender::Male}}), {"U", "M"}),
        ElementsAre("1F1", "1M1"));
    // Two groups are two entries, even of one gender.
    EXPECT_THAT(Map(Voices({{"A", Gender::Male, "x"}, {"B", Gender::Male, "y"}}), {"A", "B"}),
                ElementsAre("1M2", "2M2"));
}

TEST(VoiceMapperTest, RefusesMixedGroupsDuplicatesAndUnknownVoices) {
    // Building the mapper is enough to raise this and the duplicate error; no lookup is needed.
    EXPECT_THAT([] { Make<VoiceMapper>(*Voices({{"A", Gender::Male, "g"}, {"B", Gender::Female, "g"}})); },
                testing::ThrowsMessage<PlatformException>(
                    testing::HasSubstr("Trying to combine male and female voices into \"g\" group.")));
    EXPECT_THROW(Make<VoiceMapper>(*Voices({{"A", Gender::Male}, {"A", Gender::Male}})), ArgumentException);
    // The mapper itself does not fall back to the default for an unknown id. Only an empty id gets
    // that.
    EXPECT_THROW(Map(Voices({{"A", Gender::Male}}), {"Z"}), KeyNotFoundException);
    EXPECT_THROW(Map(Voices({{"A", static_cast<Gender>(7)}}), {"A"}), ArgumentOutOfRangeException);
}

TEST(VoicedPhraseTest, IsOneClipForOneTextAndVoiceWhateverItsId) {
    const auto first = Make<VoicedPhrase>("Mix well.", "Tag", 1.0f, "1F1");
    first->Id = "a";
    const auto second = Make<VoicedPhrase>("Mix well.", "", 2.0f, "1F1");
    second->Id = "b";
    const auto otherVoice = Make<VoicedPhrase>("Mix well.", "", 1.0f, "1M1");
    EXPECT_TRUE(first->Equals(*second));
    EXPECT_EQ(first->GetHashCode(), second->GetHashCode());
    EXPECT_FALSE(first->Equals(*otherVoice));
    // The comparer is stricter than Equals: it keeps these two apart although they share text and
    // external voice, because their other values differ.
    EXPECT_FALSE(VoicedPhraseComparer()(first, second));
    EXPECT_TRUE(VoicedPhraseComparer()(first, first));
    EXPECT_TRUE(VoicedPhrase::Equals(nullptr, nullptr));
    EXPECT_FALSE(VoicedPhrase::Equals(first, nullptr));
    EXPECT_EQ(first->ToString(), "Mix well.; Voice: 1F1");

    // The readable copy of a text that is readable already is the same clip, without the id.
    const auto copy = first->CreateReadableCopy();
    EXPECT_TRUE(copy->Equals(*first));
    EXPECT_FALSE(copy->Id);
    EXPECT_EQ(copy->GetVoiceElementTag(), "Tag");
    EXPECT_TRUE(Make<VoicedPhrase>("Add water (10 mL).", "", 1.0f, "1F1")
                    ->CreateReadableCopy()
                    ->Equals(*Make<VoicedPhrase>("Add water .", "", 1.0f, "1F1")));
    EXPECT_TRUE(Make<VoicedPhrase>(" \t", "", 1.0f, "1F1")->IsEmpty());
}

} // namespace
