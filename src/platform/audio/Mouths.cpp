/*
 * Turns the loudness of a voice into the opening of a mouth. A routine measures the source at
 * intervals and writes Loudness. The late update makes a goal of it, moves the openness towards
 * that at a limited speed and passes it to Show, where a subclass swaps a texture or sets a blend
 * shape weight.
 */
#include "platform/audio/Mouths.h"

#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"

#include <numeric>

namespace Kelvo {
namespace {

/// The root mean square of a stressed vowel.
constexpr float LoudSpeech = 0.2f;
// Opening fully from closed takes at least 1/12 of a second.
constexpr float OpeningsPerSecond = 12;

float MeasureSpeech(const AudioSource& source) {
    std::array<float, 512> samples{};
    source.GetClipData(samples);
    return std::sqrt(std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.f) / samples.size());
}

} // namespace

void Mouth::Describe(TypeBuilder<Mouth>& type) {
    type.Field("Source", &Mouth::Source).Field("AudioUpdateDelay", &Mouth::AudioUpdateDelay);
}

// An input range that is empty or reversed gives outMin instead of a division by zero. For 0.1 in
// 0 to 0.2, mapped onto 0 to 0.012, the share is 0.5 and the result 0.006.
float Mouth::ScaleRange(float value, float inMin, float inMax, float outMin, float outMax) {
    const float share = inMax > inMin ? (std::clamp(value, inMin, inMax) - inMin) / (inMax - inMin) : 0;
    return std::max(outMin, std::min(std::abs(std::lerp(outMin, outMax, share)), outMax));
}

Ptr<AudioSource> Mouth::FindSource() const {
    return Source ? Ptr<AudioSource>(Source) : GetComponent<AudioSource>();
}

void Mouth::OnEnable() {
    StartRoutine(Listen());
}

Routine Mouth::Listen() {
    while (true) {
        Loudness = FindSource() ? ScaleRange(MeasureSpeech(*FindSource()), 0, LoudSpeech, 0, GetFullLoudness()) : 0;
        co_yield WaitForSeconds{AudioUpdateDelay};
    }
}

void Mouth::OnLateUpdate() {
    // Listen scales to the same full loudness, so 0.006 of 0.012 and 0.3 of 0.6 both give 0.5.
    const float goal = std::clamp(Loudness / GetFullLoudness(), 0.f, 1.f);
    // A silent mouth is left to whatever animates the face.
    if (goal == 0 && _openness == 0) {
        // The frame that brings the openness down to 0 still gets to Show, so the closed mouth is
        // drawn once.
        return;
    }
    const float reach = OpeningsPerSecond * Time::GetUnscaledDeltaTime();
    _openness = std::clamp(goal, _openness - reach, _openness + reach);
    Show(_openness);
}

void Murmo2D::Describe(TypeBuilder<Murmo2D>& type) {
    type.Field("Sprites", &Murmo2D::Sprites);
}

void Murmo2D::Show(float openness) {
    const Ptr<Renderer> renderer = GetComponent<Renderer>();
    if (renderer && !Sprites.empty()) {
        // Four sprites at openness 0.5 give 1.5, rounded to index 2.
        const auto index = std::lround(openness * static_cast<float>(Sprites.size() - 1));
        renderer->GetMaterial().SetMainTexture(Sprites.at(index));
    }
}

void BlendShapeMouth::Describe(TypeBuilder<BlendShapeMouth>& type) {
    type.Field("Face", &BlendShapeMouth::Face).Field("BlendShapeIndex", &BlendShapeMouth::BlendShapeIndex);
}

void BlendShapeMouth::Show(float openness) {
    // The renderer found is kept, and looked for again once the weak reference is empty.
    if (!Face) {
        Face = GetComponentInChildren<SkinnedMeshRenderer>();
    }
    if (Face) {
        Face->SetBlendShapeWeight(BlendShapeIndex, 100 * openness);
    }
}

void Murmo3D::SetAudioClip(Ptr<AudioClip> clip) {
    if (const Ptr<AudioSource> source = FindSource()) {
        source->SetClip(clip);
    }
}

void Murmo3D::Play() {
    if (const Ptr<AudioSource> source = FindSource()) {
        source->Play();
    }
}

} // namespace Kelvo
