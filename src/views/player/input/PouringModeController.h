#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "platform/math/Vector.h"
#include "views/player/Forward.h"

namespace Kelvo {
class LiquidRenderer;
class Tween;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers {

/// Pouring mode on a screen: a drag tips the container, letting go rights it, and a plain click ends the mode.
/// It also tells the pouring manager how much of the drawn liquid stands over the rim.
class PouringModeController : public Object {
    PLAIN_OBJECT(PouringModeController, Object)

public:
    /// The pixels of a drag from upright to fully tipped.
    static constexpr float DragDistance = 400;

    void Init(Views::PlayerView& playerView);

private:
    bool OnValidatePouringMode(ViewModels::Container& source, ViewModels::Container& target, std::string& errorMessage);
    bool OnGetSpillAmount(float& spillAmount);
    void OnIsReadyToPourChanged();
    void RenewSpillHook();
    Routine FollowDrag();
    float TiltOf(Kelvo::Vector2 drag) const;
    bool IsLabPlaying() const;
    void StartFallingBack();
    void StopFallingBack();

    Weak<Views::PlayerView> _playerView;
    Weak<IEngine> _engine;
    Weak<Interfaces::IPouringManager> _pouringManager;
    Weak<Kelvo::LiquidRenderer> _liquid;
    Weak<Kelvo::Tween> _tween;
    Routine _dragRoutine;
    /// Unlike the manager's, it may leave the range from 0 to 1.
    float _workingTilt = 0;
};

} // namespace Zemra::Zarar::Helpers
