#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

/// The ear of the scene.
class AudioListener : public Component {
    PLAIN_OBJECT(AudioListener, Component)

public:
    /// Of those that are active and enabled, the one that became so last; there need be none.
    static Ptr<AudioListener> Find();

    /// The master volume, from 0 to 1.
    static float GetVolume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelvo
