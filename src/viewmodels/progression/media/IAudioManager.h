#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels::Actions {
class PlaySound;
}

namespace Zemra::Zarar::Interfaces {

/// The scene side of the audio center, made for it by the type registry. It plays on the scene's audio sources.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    /// These give the sources under "SceneRoot", "AnimRoot" or the object the center's present volumes.
    virtual void UpdateVolumeInSceneRoot() = 0;
    virtual void UpdateVolumeInAnimRoot() = 0;
    virtual void UpdateVolume(Ptr<Kelvo::GameObject> root) = 0;
    /// Raises the pitch of what is playing for a time lapse, or lowers it again.
    virtual void SetPitchInChildren(bool isTimeMultiplied, float duration) = 0;

    virtual void PlayAudio(Ptr<ViewModels::Element> target, ViewModels::Actions::PlaySound& playSound) = 0;
    /// An empty key stops everything that was started through the center.
    virtual void StopAudio(const std::string& key, Model::Enums::AudioType audioType, float fadeDuration) = 0;
    virtual void StopAudio(Model::Enums::AudioType audioType, float fadeDuration) = 0;
};

} // namespace Zemra::Zarar::Interfaces
