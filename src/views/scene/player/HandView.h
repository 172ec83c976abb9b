#pragma once

#include "views/scene/placeholders/PlaceholderView.h"

namespace Zemra::Zarar::Components {
class HandFollowGvrController;
}

namespace Zemra::Zarar::Interfaces {
class IHandController;
}

namespace Zemra::Zarar::Views {

class KivtabPoser;
class PlayerView;

/// One of the player's hands. It connects the hand's object with its controller, which does the animating, and
/// itself raises and lowers the tablet.
class HandView : public PlaceholderView {
    PLAIN_OBJECT(HandView, PlaceholderView)

public:
    static constexpr float KivtabTweenDuration = 0.65f;

    void Init(ViewModels::Hand& viewModel, Ptr<IView> parent);

    ViewModels::Hand& GetHand() const;
    /// Null until the hand is shown.
    Ptr<Interfaces::IHandController> GetHandController() const { return _handController; }
    void SetHandController(Ptr<Interfaces::IHandController> controller) { _handController = controller; }
    HandView& GetOppositeHandView() const;

    // Requests for the controller; see `IHandController`.

    void PickupObject(Ptr<Kelvo::GameObject> target, const Callback& onPickup, const Callback& onPickupDone);
    void DropCurrentObject(Ptr<Kelvo::GameObject> toGameObject, bool isTrashing, const Callback& onDropped,
                           const Callback& onDropDone);
    void PourContent(Ptr<Kelvo::GameObject> targetObject, Ptr<HandView> targetHandView, const Callback& onPour,
                     const Callback& onPourDone);
    void PrepareToPourContent(Ptr<Kelvo::GameObject> targetObject, const Callback& onReadyToPour,
                              const Callback& onPourDone);
    void MoveToObject(Ptr<Kelvo::GameObject> target, const std::string& stateName, float repeatCount,
                      const Callback& onMoveDone);
    void ReverseHand(const Callback& onReversed);
    void CancelHandAnimation(const Callback& onFinish);
    void StartFollowingMouse(Ptr<Kelvo::GameObject> currentElement, Kelvo::Vector3 mousePosition);

    /// Places the hand for how far the tablet is raised. Does nothing unless it holds the tablet.
    void UpdateKivtabPosition(Kelvo::Camera& camera, bool isLookingCloser);

    void Show() override;
    void Hide() override;
    void Destroy() override;

    /// The tablet has come to rest, raised or lowered.
    Event<> EnlargingKivtabMovementFinished;

protected:
    Ptr<Kelvo::GameObject> DoFindGameObject() override;

private:
    Ptr<Kelvo::GameObject> GetHeldObject() const;
    std::optional<KivtabPoser> GetKivtabPoser();
    void ConnectController();
    void PrepareKivtab();
    void PlayGesture();
    Routine PlayGestureSoon();
    void MoveKivtab();
    void OnFullScreenImageChanged();
    void OnCameraAnimating(Kelvo::Camera& camera) { UpdateKivtabPosition(camera, false); }
    void OnScreenSizeChanged();
    void ApplyHandedness();
    Routine SettleKivtab();
    void SetUpControllerFollower();
    void OnHeldElementChanged(Ptr<ViewModels::Element> oldElement, Ptr<ViewModels::Element> newElement);
    void RefreshControllerFollower();
    void UpdateKivtabHint();
    void ChooseSkinColor();

    Weak<PlayerView> _playerView;
    Weak<Interfaces::IHandController> _handController;
    Weak<Components::HandFollowGvrController> _controllerFollower;
    Weak<Kelvo::GameObject> _handObject;
    Weak<Kelvo::GameObject> _origin;
    /// From 0, resting, to 1, enlarged.
    float _kivtabPositionState = 0;
    int _skinColorIndex = -1;
    bool _isLookingCloser = false;
};

} // namespace Zemra::Zarar::Views
