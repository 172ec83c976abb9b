#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components {

/// On a camera's object: darkens or uncovers the whole screen in a second, calls back and removes itself.
/// A fade-in switches the camera on first, and a fade-out switches it off at the end.
class CameraFade : public Kelvo::Component {
    PLAIN_OBJECT(CameraFade, Kelvo::Component)

public:
    NESTED_ENUM(CameraFadeMode, FadeOut, FadeIn);

    void CompleteFade();
    /// Starts the fade at once, as far on as it would be after that many seconds, as in a lab resumed from a save that
    /// broke into it: in this frame it goes on from there as it went on in the lab that was saved. The seconds are
    /// taken whole, so that those of a save taken again are the ones that the lab that was saved would give.
    void SkipAhead(double seconds);
    bool HasStarted() const { return _isStarted; }
    /// How long it has been on its way, its head start and its wait to call back included.
    double GetSeconds() const { return _seconds; }
    bool IsCopied() const override { return false; }

    CameraFadeMode FadeMode = CameraFadeMode::FadeOut;
    /// Called once, also when the fade is cut short.
    Callback OnComplete;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnOverlay() override;
    void OnDisable() override { CompleteFade(); }

private:
    void Begin();
    void UpdateAlpha();
    void End();
    bool HasCome(double mark) const;
    void EnableCamera(bool isEnabled);

    float _alphaFadeValue = 0;
    double _seconds = 0;
    bool _isDone = false;
    bool _isStarted = false;
};

} // namespace Zemra::Zarar::Components
