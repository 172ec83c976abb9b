#pragma once

#include "views/player/cameras/BaseCameraController.h"

#include <optional>
#include <vector>

namespace Zemra::Zarar::Components {
class CameraLerpBase;
}

namespace Zemra::Zarar::Interfaces {

/// The camera moves of classic navigation.
class IClassicCameraController {
public:
    virtual ~IClassicCameraController() = default;

    /// Flies to the pose and field of view of `toCamera`. A move that is under way calls back first, unless it goes
    /// there too: then this one ends with it. Tells whether it joined a move that had been under way before the call.
    virtual bool AnimateTo(Ptr<Kelvo::GameObject> toCamera, std::optional<Kelvo::Vector3> lookAt,
                           Ptr<Kelvo::GameObject> lookAtTarget, Ptr<Kelvo::GameObject> zoomTarget, bool isZoomOut,
                           bool instantFocus, const Callback& onCompleted) = 0;
    /// These two tilt the camera down and back, and call back without waiting for that.
    virtual void Examine(Ptr<Kelvo::GameObject> target, bool instant, const Callback& onCompleted) = 0;
    virtual void QuitExamine(bool instant, const Callback& onCompleted) = 0;
    virtual void LookAt(Kelvo::GameObject& target, bool instant, const Callback& onCompleted) = 0;
    virtual void LookAt(Kelvo::GameObject& target, float duration, const Callback& onCompleted) = 0;
    /// Turns no further than it takes to bring the middle of `target` into the middle of the view, so that what was
    /// in view around it mostly stays there, and what is `keptInView` stays in the picture wherever it fits with the
    /// target.
    virtual void TurnToShow(Kelvo::GameObject& target, const std::vector<Ptr<Kelvo::GameObject>>& keptInView,
                            bool instant, const Callback& onCompleted) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

/// Flies and turns the camera, and keeps the hands just below it and clear of what it zooms to.
class ClassicCameraController : public BaseCameraController, public Interfaces::IClassicCameraController {
    PLAIN_OBJECT(ClassicCameraController, BaseCameraController)

public:
    bool AnimateTo(Ptr<Kelvo::GameObject> toCamera, std::optional<Kelvo::Vector3> lookAt,
                   Ptr<Kelvo::GameObject> lookAtTarget, Ptr<Kelvo::GameObject> zoomTarget, bool isZoomOut,
                   bool instantFocus, const Callback& onCompleted) override;
    void Examine(Ptr<Kelvo::GameObject> target, bool instant, const Callback& onCompleted) override;
    void QuitExamine(bool instant, const Callback& onCompleted) override;
    void LookAt(Kelvo::GameObject& target, bool instant, const Callback& onCompleted) override;
    void LookAt(Kelvo::GameObject& target, float duration, const Callback& onCompleted) override;
    void TurnToShow(Kelvo::GameObject& target, const std::vector<Ptr<Kelvo::GameObject>>& keptInView, bool instant,
                    const Callback& onCompleted) override;
    void Show() override {}
    void Hide() override {}
    std::optional<Turn> GetTurnUnderWay() const override;
    void TakeUpTurn(const Turn& turn) override;

protected:
    void OnStart() override;
    virtual void OnAnimationCompleted(Components::CameraLerpBase& lerp);
    /// The field of view that the latest move set out with, from wherever a move that it broke into had come.
    float GetFieldOfViewSetOutWith() const { return _fieldOfViewSetOutWith; }
    virtual void AlignHandsToCamera();
    /// Follows the end of each turn of the look-at, examine and pouring roads.
    virtual void OnCameraTurned() {}
    /// Stops the turn under way, so that a newer jump or turn has the last word: the tweening kit replaces a turn
    /// only with another that runs, never with an instant one.
    virtual void StopTurns();

private:
    /// A move to where the move under way goes is that move: it ends as that one arrives. Tells whether it joined.
    bool JoinMoveUnderWay(Ptr<Kelvo::Camera> toCamera, Ptr<Kelvo::GameObject> lookAtTarget,
                          Ptr<Kelvo::GameObject> zoomTarget, bool instantFocus, const Callback& onCompleted);
    void OnLerpUpdate();
    /// Logs each start and end of a move of the view, which takes no turn of the learner's meanwhile.
    void SetIsCameraAnimating(bool isAnimating);
    /// `takenUpAt` seconds of the turn are gone already, from a save that broke into it.
    void RotateCameraAngles(Kelvo::Vector3 angles, float duration, const Callback& onCompleted, double takenUpAt = 0);

    /// While zooming in, what the camera was zoomed to before.
    Weak<Kelvo::GameObject> _zoomOrigin;
    Weak<Kelvo::GameObject> _zoomTarget;
    /// The look that the last move to a camera ended with: a turn to show a thing starts from it.
    std::optional<Kelvo::Vector3> _framedAngles;
    /// The pitch before the examine tilt.
    float _lastAngleX = 0;
    float _fieldOfViewSetOutWith = 0;
    /// What waits for the turn under way to end.
    Callback _turnCompleted;
    /// The turn under way, without its time, which its tween keeps.
    std::optional<Turn> _turn;
};

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
