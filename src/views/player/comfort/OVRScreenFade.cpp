/*
 * Lays a flat colour over a camera's picture and fades it in or out. The timed routines and the
 * instant calls only write `_cover`, which is drawn after the camera has rendered; while it is
 * empty, nothing is drawn. A locked fade starts no routine and takes no instant change. The helper
 * at the end finds a rig's fades or adds them to its eye cameras.
 */
#include "views/player/comfort/OVRScreenFade.h"

#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "views/player/vr/IOVRCameraRig.h"

void OVRScreenFade::Describe(TypeBuilder<OVRScreenFade>& type) {
    type.Field("fadeTime", &OVRScreenFade::fadeTime).Field("fadeColor", &OVRScreenFade::fadeColor);
}

void OVRScreenFade::BeginFadeIn() {
    if (!_locked) {
        StartRoutine(FadeIn());
    }
}

void OVRScreenFade::BeginFadeOut(bool keepFadingAfterFinished) {
    if (!_locked && GetGameObject().IsActiveInHierarchy()) {
        StartRoutine(FadeOut(keepFadingAfterFinished));
    }
}

void OVRScreenFade::BeginFadeOutThenIn() {
    if (!_locked) {
        StartRoutine(FadeOutThenIn());
    }
}

void OVRScreenFade::InstantFadeOut() {
    InstantFadeColor(fadeColor, fadeColor.a);
}

// `alpha` replaces the colour's own. A routine under way is not stopped and overwrites this cover
// at its next step.
void OVRScreenFade::InstantFadeColor(Kelvo::Color color, float alpha) {
    if (!_locked) {
        _cover = color.WithAlpha(alpha);
    }
}

void OVRScreenFade::StopFadeColor() {
    if (!_locked) {
        _cover.reset();
        // The routines end without raising `OnFadingFinished`.
        StopAllRoutines();
    }
}

Routine OVRScreenFade::FadeIn() {
    _cover = fadeColor;
    for (float elapsed = 0; elapsed < fadeTime;) {
        // Waiting before counting the time shows the full colour for one frame first. With a
        // `fadeTime` of 2, the alpha is 0.75 after half a second.
        co_yield WaitForEndOfFrame{};
        elapsed += Kelvo::Time::GetDeltaTime();
        _cover = fadeColor.WithAlpha(1 - GetShare(elapsed));
    }
    _cover.reset();
    OnFadingFinished(*this);
}

Routine OVRScreenFade::FadeOut(bool keepFadingAfterFinished) {
    co_yield Darken();
    if (!keepFadingAfterFinished) {
        _cover.reset();
    }
    OnFadingFinished(*this);
}

void OVRScreenFade::FadeInOver(float seconds) {
    fadeTime = seconds;
    BeginFadeIn();
}

void OVRScreenFade::FadeOutOver(float seconds, const Callback& onFinished) {
    fadeTime = seconds;
    // When nothing starts here, `onFinished` is not called, though `fadeTime` has changed.
    if (!_locked && GetGameObject().IsActiveInHierarchy()) {
        StartRoutine(FadeOutAndTell(onFinished));
    }
}

Routine OVRScreenFade::FadeOutAndTell(Callback onFinished) {
    // By the time `onFinished` runs, the cover is already cleared and `OnFadingFinished` has been
    // raised.
    co_yield FadeOut(false);
    onFinished();
}

Routine OVRScreenFade::FadeOutThenIn() {
    // `Darken` raises no event, so `OnFadingFinished` comes once, at the end of the fade in.
    co_yield Darken();
    co_yield FadeIn();
}

void OVRScreenFade::OnPostRender() {
    if (!_cover) {
        return;
    }
    if (!_fadeMaterial) {
        _fadeMaterial = Make<Kelvo::Material>(Kelvo::ShaderNames::TransparentColorOnTop);
    }
    _fadeMaterial->SetColor(*_cover);
    Kelvo::Graphics::DrawViewportQuad(*_fadeMaterial);
}

Routine OVRScreenFade::Darken() {
    // Stays only if `fadeTime` is zero, when the loop is skipped and the view is covered at once.
    // Otherwise the first step replaces it before a frame is drawn.
    _cover = fadeColor;
    for (float elapsed = 0; elapsed < fadeTime;) {
        elapsed += Kelvo::Time::GetDeltaTime();
        _cover = fadeColor.WithAlpha(GetShare(elapsed));
        co_yield WaitForEndOfFrame{};
    }
}

float OVRScreenFade::GetShare(float elapsed) const {
    // A `fadeTime` of zero does not get as far as this division, because the loops of both fades
    // are then skipped.
    return Kelvo::Mathf::Clamp01(elapsed / fadeTime);
}

namespace Zemra::Zarar::Helpers::Extensions::OVRExtensions {

std::vector<Ptr<OVRScreenFade>> GetOrCreateOvrScreenFade(IOVRCameraRig& cameraController) {
    std::vector<Ptr<OVRScreenFade>> fades = cameraController.GetRigObject().GetComponentsInChildren<OVRScreenFade>();
    if (!fades.empty()) {
        return fades;
    }
    const Ptr<Kelvo::Camera> left = cameraController.GetLeftEyeCamera();
    const Ptr<Kelvo::Camera> right = cameraController.GetRightEyeCamera();
    if (left) {
        fades.push_back(&left->GetGameObject().GetOrAddComponent<OVRScreenFade>());
    }
    // Both eyes may share one camera, whose fade must not be listed twice.
    if (right && right != left) {
        fades.push_back(&right->GetGameObject().GetOrAddComponent<OVRScreenFade>());
    }
    return fades;
}

} // namespace Zemra::Zarar::Helpers::Extensions::OVRExtensions
