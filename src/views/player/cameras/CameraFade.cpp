#include "views/player/cameras/CameraFade.h"

#include "platform/render/components/Camera.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"
#include "platform/system/Screen.h"

namespace Zemra::Zarar::Components {

namespace {

/// How long the screen takes to darken or uncover.
constexpr double FadeLength = 1;
/// The wait between the end of the fade and the call back.
constexpr double CallbackDelay = 0.1;
/// The steps of a frame are floats, and their sum in seconds may fall short of a mark by their last bits.
constexpr double StepTolerance = 1e-6;

} // namespace

void CameraFade::OnStart() {
    if (!_isStarted) {
        Begin();
    }
}

// A fade saved past its end had ended in the lab that was saved, and one saved past its wait too calls back in this
// frame, as that lab would have.
void CameraFade::SkipAhead(double seconds) {
    Begin();
    _seconds = seconds;
    UpdateAlpha();
    if (HasCome(FadeLength)) {
        End();
    }
}

void CameraFade::End() {
    _isDone = true;
    if (FadeMode == CameraFadeMode::FadeOut) {
        EnableCamera(false);
    }
}

void CameraFade::Begin() {
    if (FadeMode == CameraFadeMode::FadeIn) {
        EnableCamera(true);
    }
    _isStarted = true;
    UpdateAlpha();
}

// How dark the screen is, and when the fade ends and calls back, follow from the seconds alone, which a save keeps
// whole: a lab resumed at any frame of the fade ends it, and calls back, at the frame of the lab that went on.
void CameraFade::UpdateAlpha() {
    const double done = Kelvo::Mathf::Clamp(static_cast<float>(_seconds / FadeLength), 0, 1);
    _alphaFadeValue = static_cast<float>(FadeMode == CameraFadeMode::FadeIn ? 1 - done : done);
}

bool CameraFade::HasCome(double mark) const {
    return _seconds >= mark - StepTolerance;
}

void CameraFade::OnOverlay() {
    if (!_isStarted) {
        return;
    }
    _seconds += Kelvo::Time::GetDeltaTime();
    UpdateAlpha();
    Kelvo::Overlay::DrawTexture(
        {0, 0, static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())},
        Kelvo::Texture2D::Black(), {0, 0, 0, _alphaFadeValue});
    if (!_isDone && HasCome(FadeLength)) {
        End();
    }
}

void CameraFade::EnableCamera(bool isEnabled) {
    if (const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>()) {
        camera->SetEnabled(isEnabled);
    }
}

// The wait after the end is over in the frame after the one whose drawing took the fade past it: the call back comes
// after the lab's step of that frame, whether the fade was drawn there or taken up there from a save.
void CameraFade::OnLateUpdate() {
    if (_isDone && HasCome(FadeLength + CallbackDelay)) {
        CompleteFade();
        Destroy();
    }
}

void CameraFade::CompleteFade() {
    const Callback onComplete = std::exchange(OnComplete, nullptr);
    onComplete();
}

} // namespace Zemra::Zarar::Components
