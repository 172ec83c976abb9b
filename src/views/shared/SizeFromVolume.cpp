/*
 * Scales an object in each frame by how loud the audio source beside this component is. The update
 * takes the root mean square of the newest samples and maps it in a straight line between the two
 * scales.
 */
#include "views/shared/SizeFromVolume.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"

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
    const Ptr<Kelvo::AudioSource> source = GetComponent<Kelvo::AudioSource>();
    // The buffer follows qSamples from frame to frame and is filled with zeros after
    // ResetSampling. A negative count gives an empty buffer, which counts as silence below, so
    // nothing is divided by zero.
    _samples.resize(static_cast<std::size_t>(std::max(qSamples, 0)));
    // A web page samples the sound itself; there the buffer keeps what it was given.
    if (source && !(Kelvo::Application::IsWebBuild() && !Kelvo::Application::IsEditor())) {
        source->GetOutputData(_samples, 0);
    }
    if (!source || !source->IsPlaying() || _samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (const float sample : _samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

void SizeFromVolume::OnUpdate() {
    rmsValue = MeasureLoudness();
    const Ptr<Kelvo::Transform> target = ResizeObject;
    if (!target) {
        return;
    }
    // With the default values a loudness of 0.05 gives a share of 0.5 and a scale of 1.1; from 0.1
    // upwards it stays at 1.2.
    const float share = rmsMax > 0 ? std::min(rmsValue / rmsMax, 1.0f) : 1.0f;
    const float scale = MinimumScale + (MaximumScale - MinimumScale) * share;
    const Kelvo::Vector3 old = target->GetLocalScale();
    target->SetLocalScale({scale, scale, old.z});
}

} // namespace Zemra::Zarar::Shared
