#pragma once

#include "content/scenes/IScreenFade.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class IOVRCameraRig;

namespace Kelvo {
class Material;
}

/// Covers what the camera of its object has drawn with a colour that comes and goes. It is how a headset fades.
class OVRScreenFade : public Kelvo::Component, public Zemra::Zarar::Interfaces::IScreenFade {
    OBJECT(OVRScreenFade, Kelvo::Component)

public:
    /// In seconds.
    float fadeTime = 2;
    Kelvo::Color fadeColor{0.01f, 0.01f, 0.01f, 1};
    Event<OVRScreenFade&> OnFadingFinished;

    void BeginFadeIn();
    void BeginFadeOut(bool keepFadingAfterFinished);
    void BeginFadeOutThenIn();
    void InstantFadeOut();
    void InstantFadeColor(Kelvo::Color color, float alpha);
    void StopFadeColor();
    /// While it is locked the calls above do nothing; a running fade goes on.
    void SetLock(bool locked) { _locked = locked; }

    Routine FadeIn();
    Routine FadeOut(bool keepFadingAfterFinished);
    Routine FadeOutThenIn();

    void FadeInOver(float seconds) override;
    void FadeOutOver(float seconds, const Callback& onFinished) override;

    /// What covers the view at present.
    std::optional<Kelvo::Color> GetCover() const { return _cover; }

    void OnPostRender() override;

private:
    Routine Darken();
    Routine FadeOutAndTell(Callback onFinished);
    float GetShare(float elapsed) const;

    Ref<Kelvo::Material> _fadeMaterial;
    std::optional<Kelvo::Color> _cover;
    bool _locked = false;
};

namespace Zemra::Zarar::Helpers::Extensions::OVRExtensions {

/// The fades on a rig, or new ones on the eye cameras when it has none: one when both eyes share a camera.
std::vector<Ptr<OVRScreenFade>> GetOrCreateOvrScreenFade(IOVRCameraRig& cameraController);

} // namespace Zemra::Zarar::Helpers::Extensions::OVRExtensions
