#include "views/player/cameras/CameraFade.h"

#include "platform/render/components/Camera.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"
#include "platform/system/Screen.h"

namespace Zemra::Zarar::Components {

namespace {

/// The wait between the end of the fade and the call back.
constexpr float CallbackDelay = 0.1f;

} // namespace

void CameraFade::OnStart() {
    if (!_isStarted) {
        Begin();
    }
}

void CameraFade::SkipAhead(double seconds) {
    Begin();
    _headStart = static_cast<float>(seconds);
    _seconds = seconds;
    _alphaFadeValue = Kelvo::Mathf::Clamp(_alphaFadeValue + _alphaFadeDelta * _headStart, 0, 1);
}

void CameraFade::Begin() {
    if (FadeMode == CameraFadeMode::FadeIn) {
        _alphaFadeValue = 1;
        _alphaFadeDelta = -1;
        _alphaFadeDest = 0;
        EnableCamera(true);
    } else {
        _alphaFadeValue = 0;
        _alphaFadeDelta = 1;
        _alphaFadeDest = 1;
    }
    _isStarted = true;
}

void CameraFade::OnOverlay() {
    if (!_isStarted) {
        return;
    }
    _alphaFadeValue = Kelvo::Mathf::Clamp(_alphaFadeValue + _alphaFadeDelta * Kelvo::Time::GetDeltaTime(), 0, 1);
    _seconds += Kelvo::Time::GetDeltaTime();
    Kelvo::Overlay::DrawTexture(
        {0, 0, static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())},
        Kelvo::Texture2D::Black(), {0, 0, 0, _alphaFadeValue});
    if (!_isDone && Kelvo::Mathf::Approximately(_alphaFadeValue, _alphaFadeDest)) {
        _isDone = true;
        if (FadeMode == CameraFadeMode::FadeOut) {
            EnableCamera(false);
        }
        StartRoutine(FinishSoon());
    }
}

void CameraFade::EnableCamera(bool isEnabled) {
    if (const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>()) {
        camera->SetEnabled(isEnabled);
    }
}

Routine CameraFade::FinishSoon() {
    // What of the fade a head start had already taken past its end comes off the wait.
    const float wait = CallbackDelay - std::max(0.0f, _headStart - 1);
    if (wait > 0) {
        co_yield WaitForSeconds{wait};
    }
    CompleteFade();
    Destroy();
}

void CameraFade::CompleteFade() {
    const Callback onComplete = std::exchange(OnComplete, nullptr);
    onComplete();
}

} // namespace Zemra::Zarar::Components
