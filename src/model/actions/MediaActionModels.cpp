/*
 * Maps the actions on media animations, sounds, music and speech to their form in a document, and
 * keeps a count of the living models that can name a sound. The `Describe` bodies bind attributes
 * to members, with the values at which they are omitted. The count works by itself:
 * `PlaySoundModel` and `StopSoundModel` hold a `SoundNamers` member, whose constructors and
 * destructor raise and lower one shared number. `ControlMusicModel` is counted through its base
 * class, and changes a default that it inherits.
 */
#include "model/actions/MediaActionModels.h"

#include "model/Annotations.h"

#include <atomic>

namespace Zemra::Zarar::Model::Actions {

namespace {

// The one counter behind `SoundNamers`. As a static inside a function it is ready at the first
// call, even for a model built during static initialisation, and being atomic it stays exact when
// models are made and destroyed on several threads.
std::atomic<int>& SoundNamersAlive() {
    static std::atomic<int> alive = 0;
    return alive;
}

} // namespace

SoundNamers::SoundNamers() noexcept {
    ++SoundNamersAlive();
}

// A copy is a further living object, whose destructor will lower the count, so it has to raise it
// too. The class declares no move constructor, so moves come here as well, and the source stays
// counted until it is destroyed. Copying one `PlaySoundModel` takes the count from 1 to 2, and
// destroying both brings it back to 0. Assignment leaves the count alone, as both objects already
// exist.
SoundNamers::SoundNamers(const SoundNamers& /*other*/) noexcept {
    ++SoundNamersAlive();
}

// Balances exactly one constructor call; a new constructor that did not count would drive the
// number below the true one.
SoundNamers::~SoundNamers() {
    --SoundNamersAlive();
}

// Gives the count at this moment, which may change at once if other threads make or destroy
// models. It counts models, not names: a `StopSoundModel` without a `SoundId` adds 1 as well, so 0
// proves that no sound is named, while a higher number proves nothing.
int SoundNamers::Alive() {
    return SoundNamersAlive();
}

void ShowMediaModel::Describe(TypeBuilder<ShowMediaModel>& type) {
    DescribeElement(type, "Plays a media animation; `AnimationEnded` tells of its end.");
    type.Attribute("Source", &ShowMediaModel::Source)
        .With(DescriptionAttribute{
            "The media animation to play: the `AssetPath` of an `Asset` of the engine's `Assets`."});
    type.Attribute("AllowSkip", &ShowMediaModel::AllowSkip)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner may skip the animation."});
    type.Attribute("AllowContinue", &ShowMediaModel::AllowContinue)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Once paused, the learner may resume it."});
    type.Attribute("IsReplayable", &ShowMediaModel::IsReplayable)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "The animation is added to the media list, from which the learner may play it again."});
    type.Attribute("IsKivtabVisible", &ShowMediaModel::IsKivtabVisible)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner's tablet stays in sight while it plays."});
    type.Attribute("Mode", &ShowMediaModel::Mode)
        .OmittedAt(Enums::MediaMode::Cinema)
        .With(DescriptionAttribute{
            "`Cinema` plays on a screen in the room in a headset, `Standard` over the whole view."});
}

void ControlMediaModel::Describe(TypeBuilder<ControlMediaModel>& type) {
    DescribeElement(type, "Resumes, pauses or stops the media animation that plays, or lets the learner skip it.");
    // `AllowSkip` lets an animation that `ShowMediaModel` started with its own `AllowSkip` at
    // false be skipped from a later point on.
    type.Attribute("Action", &ControlMediaModel::Action)
        .OmittedAt(Enums::MediaControl::Resume)
        .With(DescriptionAttribute{
            "`Resume`, `Pause` or `Stop` the media animation, or `AllowSkip` to show its skip button."});
    // The initial -1 means that the speed is left alone, so a plain `Resume` or `Pause` does not
    // touch it. 0 could not serve as that mark, since it stops the animation.
    type.Attribute("Speed", &ControlMediaModel::Speed)
        .OmittedAt(-1)
        .With(DescriptionAttribute{"Setting the speed to 0 will stop the animation. Setting it above 0 will adjust the "
                                   "animation speed. Below 0 will have no effect (reverse mode not supported)."});
    type.Attribute("HasFrames", &ControlMediaModel::HasFrames)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "The animation runs by its frames; without, `Resume` sends `EventName` to `ObjectName` instead."});
    // Matters when `HasFrames` is false. The object falls back to `AnimRoot`, whereas `EventName`
    // has no such fallback.
    type.Attribute("ObjectName", &ControlMediaModel::ObjectName)
        .OmittedAt("AnimRoot")
        .With(DescriptionAttribute{"The object of the animation whose state machines take `EventName`."});
    type.Attribute("EventName", &ControlMediaModel::EventName)
        .With(DescriptionAttribute{"The event that resumes an animation without frames.", "Resume"});
}

void StopAnimationModel::Describe(TypeBuilder<StopAnimationModel>& type) {
    DescribeElement(type, "Written by a recorded play history where a media animation ended; it does nothing.");
    type.Attribute("MediaSource", &StopAnimationModel::MediaSource)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the media animation that ended; the action does nothing.", "Intro"});
}

void PlaySoundModel::Describe(TypeBuilder<PlaySoundModel>& type) {
    DescribeElement(type, "Plays a sound, at an element or else all round.");
    type.Attribute("SoundId", &PlaySoundModel::SoundId)
        .With(DescriptionAttribute{
            "The sound: the `Id` of an `Audio` of the `AudioCenter`, or the name, in any letter case, of a loaded "
            "object with an `AudioSource`, such as a child of the template \"SoundEffects\", or the name of an `.ogg` "
            "or "
            "`.mp3` file, which is streamed."});
    type.Attribute("Wait", &PlaySoundModel::Wait)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The action lasts until the sound has ended."});
    type.Attribute("DontPlayIfThereIsAnotherAudioPlaying", &PlaySoundModel::DontPlayIfThereIsAnotherAudioPlaying)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Plays nothing while another sound of its kind plays at the same element."});
    // Matches the member's initial value of 1. Were it 0 here, a silent sound would be written
    // without its volume and read back at full volume.
    type.Attribute("Volume", &PlaySoundModel::Volume).OmittedAt(1).With(DescriptionAttribute{"From 0, silent, to 1."});
}

// The base class starts this flag at false. It is set in the body because a member of a base class
// cannot stand in the initialiser list.
ControlMusicModel::ControlMusicModel() {
    DontPlayIfThereIsAnotherAudioPlaying = true;
}

void ControlMusicModel::Describe(TypeBuilder<ControlMusicModel>& type) {
    DescribeElement(type, "Plays other music, stops it, or returns to the scene's own; it never waits for the music.");
    type.Attribute("Mode", &ControlMusicModel::Mode)
        .OmittedAt(Enums::ControlMusicMode::Play)
        .With(DescriptionAttribute{
            "`Play` plays the music of `SoundId`, `Stop` stops it, `PlayDefault` returns to the scene's own."});
    type.Attribute("CrossfadeDuration", &ControlMusicModel::CrossfadeDuration)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The seconds over which the old music fades into the new."});
    type.Attribute("Wait", &ControlMusicModel::Wait)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Always `false` for music, whatever is written: the action ends at once and never waits for the music.",
            "false"});
    // Registers an inherited member again, with a text for music and with true as the omitted
    // value where `PlaySoundModel` has false. That value has to agree with the one set in the
    // constructor.
    type.Attribute("DontPlayIfThereIsAnotherAudioPlaying", &ControlMusicModel::DontPlayIfThereIsAnotherAudioPlaying)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "Always `true` for music, whatever is written: the music does not start while other music plays.", "true"});
}

void StopSoundModel::Describe(TypeBuilder<StopSoundModel>& type) {
    DescribeElement(type, "Stops a sound, or without one every sound and the music.");
    // Leaving this out widens the action from one sound to all of them and the music, so an absent
    // name is not harmless.
    type.Attribute("SoundId", &StopSoundModel::SoundId)
        .With(DescriptionAttribute{"The sound to stop, as `PlaySound` names it.", "Pour"});
}

void ReadOutTextModel::Describe(TypeBuilder<ReadOutTextModel>& type) {
    DescribeElement(type, "In accessibility mode, speaks a text and ends when it has been spoken.");
    type.Attribute("Text", &ReadOutTextModel::Text)
        .OmittedAt("")
        .With(DescriptionAttribute{"The text that the screen reader speaks in accessibility mode.", "Take the jug."});
    type.Attribute("VoiceId", &ReadOutTextModel::VoiceId)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "The voice that speaks it, by the `Id` of a voice of the voice manager; empty leaves it to the "
            "screen reader's own voice.",
            "Narrator"});
}

} // namespace Zemra::Zarar::Model::Actions
