#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Actions {

/// Plays a media item through the media center.
class ShowMediaModel : public ActionModel {
    OBJECT(ShowMediaModel, ActionModel)

public:
    OptionalText Source;
    bool AllowSkip = true;
    bool AllowContinue = true;
    bool IsReplayable = true;
    /// The tablet stays visible meanwhile.
    bool IsKivtabVisible = true;
    Enums::MediaMode Mode = Enums::MediaMode::Cinema;
};

/// Controls the media animation that is playing.
class ControlMediaModel : public ActionModel {
    OBJECT(ControlMediaModel, ActionModel)

public:
    Enums::MediaControl Action = Enums::MediaControl::Resume;
    /// Zero stops the animation; a negative speed changes nothing.
    double Speed = -1;
    bool HasFrames = true;
    OptionalText ObjectName = "AnimRoot";
    OptionalText EventName;
};

/// Stops a media animation.
class StopAnimationModel : public ActionModel {
    OBJECT(StopAnimationModel, ActionModel)

public:
    OptionalText MediaSource;
};

/// Counts the models alive that name a sound, however they were made, read or copied, so that a check of the sounds
/// that a document names can tell at once that it names none. A member of each such model, taking no room in it.
class SoundNamers {
public:
    SoundNamers() noexcept;
    SoundNamers(const SoundNamers& other) noexcept;
    SoundNamers& operator=(const SoundNamers& other) noexcept = default;
    ~SoundNamers();

    static int Alive();
};

/// Plays a sound, at the target element if there is one.
class PlaySoundModel : public ElementWaitActionModel {
    OBJECT(PlaySoundModel, ElementWaitActionModel)

public:
    OptionalText SoundId;
    bool Wait = false;
    bool DontPlayIfThereIsAnotherAudioPlaying = false;
    float Volume = 1;

private:
    [[no_unique_address]] SoundNamers _counted;
};

/// Plays, stops or restores the background music.
class ControlMusicModel : public PlaySoundModel {
    OBJECT(ControlMusicModel, PlaySoundModel)

public:
    ControlMusicModel();

    Enums::ControlMusicMode Mode = Enums::ControlMusicMode::Play;
    float CrossfadeDuration = 0;
};

/// Stops a sound.
class StopSoundModel : public ActionModel {
    OBJECT(StopSoundModel, ActionModel)

public:
    OptionalText SoundId;

private:
    [[no_unique_address]] SoundNamers _counted;
};

/// Speaks a text in the screen reader's voice.
class ReadOutTextModel : public AsyncActionModel {
    OBJECT(ReadOutTextModel, AsyncActionModel)

public:
    OptionalText Text = "";
    OptionalText VoiceId = "";
};

} // namespace Zemra::Zarar::Model::Actions
