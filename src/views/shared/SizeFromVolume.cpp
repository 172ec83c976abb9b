#include "views/shared/SizeFromVolume.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace Zemra::Zarar::Shared {

void SizeFromVolume::Describe(TypeBuilder<SizeFromVolume>& type) {
    type.Field("qSamples", &SizeFromVolume::qSamples)
        .Field("MinimumScale", &SizeFromVolume::MinimumScale)
        .Field("MaximumScale", &SizeFromVolume::MaximumScale)
        .Field("rmsMax", &SizeFromVolume::rmsMax)
        .Field("ResizeObject", &SizeFromVolume::ResizeObject)
        .Method("ResetSampling", &SizeFromVolume::ResetSampling);
}

float SizeFromVolume::MeasureLoudness() {
    const auto source = GetComponent<Kelvo::AudioSource>();
    if (!source || !source->IsPlaying() || qSamples <= 0) {
        _samples.clear();
        return 0;
    }
    _samples.assign(static_cast<size_t>(qSamples), 0.0f);
    source->GetOutputData(_samples);
    float sum = 0;
    for (const float sample : _samples) {
        sum += sample * sample;
    }
    return std::sqrt(sum / static_cast<float>(_samples.size()));
}

void SizeFromVolume::OnUpdate() {
    rmsValue = MeasureLoudness();
    const float share = rmsMax > 0 ? std::clamp(rmsValue / rmsMax, 0.0f, 1.0f) : 0.0f;
    const float scale = MinimumScale + (MaximumScale - MinimumScale) * share;
    Kelvo::Transform& target = ResizeObject ? *ResizeObject : GetTransform();
    target.SetLocalScale({scale, scale, scale});
}

} // namespace Zemra::Zarar::Shared
