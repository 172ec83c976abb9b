#pragma once

#include "platform/statemachine/BasicActions.h"

namespace Ombrelk::Stepvisor::Actions {

/// Covers the screen with a colour that comes or goes, for as long as its state lasts.
class CameraFade : public Wait {
    OBJECT(CameraFade, Wait)

public:
    Kelvo::FsmColor Color{Kelvo::Color::Black};
    /// In a headset the action draws nothing itself, and hands each colour to `FadeMediaCenter`.
    bool IsOvrMode = false;
    Delegate<void(Kelvo::Color)> FadeMediaCenter;

    void OnOverlay() override;

protected:
    /// From 0, clear, to 1, the full colour.
    virtual float GetCoverage() const = 0;
    void OnProgress() override;

private:
    Kelvo::Color GetCover() const;
};

/// From the colour to the picture.
class CameraFadeIn : public CameraFade {
    PLAIN_OBJECT(CameraFadeIn, CameraFade)

protected:
    float GetCoverage() const override { return 1 - GetProgress(); }
};

/// From the picture to the colour.
class CameraFadeOut : public CameraFade {
    PLAIN_OBJECT(CameraFadeOut, CameraFade)

protected:
    float GetCoverage() const override { return GetProgress(); }
};

/// Brings the alpha of an object's widget or panel to a value; at once when the time is 0.
class WidgetAlphaFade : public Wait {
    OBJECT(WidgetAlphaFade, Wait)

public:
    Kelvo::FsmOwnerDefault Target;
    /// The present alpha when none.
    Kelvo::FsmFloat From;
    Kelvo::FsmFloat To{1};

    void OnEnter() override;

protected:
    void OnProgress() override;

private:
    float _from = 0;
};

} // namespace Ombrelk::Stepvisor::Actions
