#pragma once

#include "platform/audio/AudioSource.h"

namespace Kelvo {

class SkinnedMeshRenderer;
class Texture;

/// Opens a character's mouth as far as its voice is loud, also while that is muted. Stopping its routines ends
/// its own listening, and whoever does so may write `Loudness` instead.
class Mouth : public Component {
    OBJECT(Mouth, Component)

public:
    /// Clamps the value to the first range, and maps it onto the second.
    static float ScaleRange(float value, float inMin, float inMax, float outMin, float outMax);

    /// From 0 to 1; it follows the loudness smoothly.
    float GetOpenness() const { return _openness; }

    /// Unless it is set, the source on the same object.
    Weak<AudioSource> Source;
    float Loudness = 0;
    /// The seconds between two measurements.
    float AudioUpdateDelay = 0.05f;

protected:
    /// The loudness at which the mouth is wide open.
    virtual float GetFullLoudness() const { return 0.012f; }
    virtual void Show(float openness) = 0;

    Ptr<AudioSource> FindSource() const;
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }
    void OnLateUpdate() override;

private:
    Routine Listen();

    float _openness = 0;
};

/// A drawn mouth: it swaps the main texture of its object's renderer.
class Murmo2D : public Mouth {
    OBJECT(Murmo2D, Mouth)

public:
    /// From closed to wide open.
    std::vector<Ref<Texture>> Sprites;

protected:
    void Show(float openness) override;
};

/// A mouth that is a blend shape.
class BlendShapeMouth : public Mouth {
    OBJECT(BlendShapeMouth, Mouth)

public:
    /// Unless it is set, the first skinned renderer on or below the object.
    Weak<SkinnedMeshRenderer> Face;
    int BlendShapeIndex = 0;

protected:
    void Show(float openness) override;
};

/// A blend-shape mouth that is handed the clip, and plays it on its source.
class Murmo3D : public BlendShapeMouth {
    PLAIN_OBJECT(Murmo3D, BlendShapeMouth)

public:
    void SetAudioClip(Ptr<AudioClip> clip);
    void Play();
};

/// The newer blend-shape mouth, which is handed a source. Its loudness is on a scale 50 times as large.
class Murmo : public BlendShapeMouth {
    PLAIN_OBJECT(Murmo, BlendShapeMouth)

public:
    static constexpr float LoudnessScale = 50;

protected:
    float GetFullLoudness() const override { return LoudnessScale * Mouth::GetFullLoudness(); }
};

} // namespace Kelvo
