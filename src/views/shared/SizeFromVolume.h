#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Shared {

/// Lets an object swell with the loudness of the sound on this component's own, as a speaker without a mouth does.
class SizeFromVolume : public Kelvo::Component {
    OBJECT(SizeFromVolume, Kelvo::Component)

public:
    /// For a new clip: what was heard of the last one no longer counts.
    void ResetSampling() { _samples.clear(); }

    int qSamples = 512;
    float MinimumScale = 1;
    float MaximumScale = 1.2f;
    /// The loudness now, and that which gives the maximum scale.
    float rmsValue = 0;
    float rmsMax = 0.1f;
    Weak<Kelvo::Transform> ResizeObject;

protected:
    void OnUpdate() override;

private:
    float MeasureLoudness();

    std::vector<float> _samples;
};

} // namespace Zemra::Zarar::Shared
