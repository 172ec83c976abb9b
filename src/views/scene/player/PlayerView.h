#pragma once

#include "engine/services/IPlayerView.h"
#include "model/Enums.h"
#include "views/scene/base/ViewableView.h"

class IOVRCameraRig;

namespace Dependencies::OVR::Scripts {
class Crosshair;
}

namespace Zemra::Zarar::Components {
class ExtendedUICamera;
}

namespace Zemra::Zarar::Helpers {
class PouringModeController;
}

namespace Zemra::Zarar::Helpers::OVR::CameraControl {
class BaseCameraController;
}

namespace Zemra::Zarar::Interfaces {
class ICameraSetting;
class IHandSetting;
class IInputSetting;
class INavigationSetting;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Views {

class HandView;
class ScreenView;

/// The learner's first-person rig. Four settings, chosen by the run's modes, supply its parts; the view is the hub
/// through which everything else reaches them, and passes the player's hand and camera requests on.
class PlayerView : public ViewableView, public IDestroyableView, public IPlayerView {
    PLAIN_OBJECT(PlayerView, ViewableView)

public:
    /// Null when the engine has no player, or the player no such view.
    static Ptr<PlayerView> Of(IEngine& engine);

    void Init(ViewModels::Player& viewModel, Ptr<IView> parent);

    ViewModels::Player& GetPlayerViewModel() const;
    IEngine& GetEngineRoot() const { return GetEngine(); }
    bool IsPlayerShown() const { return _isPlayerShown; }
    Ptr<Helpers::PouringModeController> GetPouringModeController() const { return _pouringModeController; }

    // The camera

    /// None before the player is shown and once it is gone, as when the lab is left.
    Ptr<Kelvo::Camera> GetCamera() const override;
    Interfaces::ICameraSetting& GetCameraSetting() const;
    Ptr<Helpers::OVR::CameraControl::BaseCameraController> GetCameraController() const;
    Kelvo::Vector3 GetDefaultCameraAngle() const override;
    /// The camera controller's, so only once the player has been shown.
    Event<Kelvo::Camera&>& GetOnCameraAnimating() const;
    Kelvo::GameObject& GetSceneMainCamera() const;
    Kelvo::Vector3 GetPlayerEyeWorldPosition() const;
    Kelvo::Vector3 GetEyeWorldPosition() const override { return GetPlayerEyeWorldPosition(); }
    bool IsFreeLookAllowed() const;
    void AttachToCamera(Kelvo::Camera& camera);
    void DetachFromCamera();
    /// While a media plays, the camera draws only what stays over it, as a tablet kept in view: it draws then though
    /// the room's view has faded out.
    void DrawOverMedia(bool isDrawingOverMedia);

    // The pointer

    float GetClickDistance() const;
    Ptr<Dependencies::OVR::Scripts::Crosshair> GetCrosshair() const;
    bool IsCrosshairAllowed() const;
    Kelvo::Vector2 GetInputPosition() const;
    void EnableInput(bool isEnabled);
    void SetupScreen(ScreenView& screenView);

    // The hands

    Ptr<Kelvo::GameObject> GetHandsRoot() const { return _handsRoot; }
    /// One for each hand that the player had at the first call; null for a hand without such a view.
    const std::vector<Weak<HandView>>& GetHandViews();
    /// Throws when there is no such hand.
    HandView& GetHandView(Model::HandType handType) const;
    bool IsTriggerPressed();
    bool IsTriggerUnpressed();
    /// Puts the parent of the hands under the rig, at the player's height.
    void AlignFollowForwardDirection(IOVRCameraRig& cameraRig, Kelvo::Vector3 eulerAngles);

    // The player's pose

    Kelvo::Vector3 GetSpawnPosition() const;
    Kelvo::Vector3 GetSpawnEulerAngles() const;
    /// Writes the rig's pose into the view model.
    void RefreshPositionAndLookingAngle();
    void UpdateCurrentLookAngle(Kelvo::Vector3 rotation);

    void Show() override;
    void Hide() override;
    void Destroy() override;

private:
    void ForwardHandRequests();
    /// Passes a request on to the hands in the frame's update, where a click of the learner's asks: a request that a
    /// fixed step makes, as a click of a play history or an action of the lab's, waits for it, and so does every one
    /// after it until then. A hand's move then sets out in the same frame whatever asked for it, and a save taken
    /// meanwhile holds as much of it as a lab resumed from it makes again.
    void TakeUpInTheFrame(std::function<void()> request);
    void TakeUpTheStepsRequests();
    void ForwardCameraRequests();
    std::string DescribeHandsFrame() const;
    void RemakeInHandsFrame(const std::string& frameText, const Callback& remake);
    /// The place and turn that a hands' frame names, or none for words that name none.
    static std::optional<std::pair<Kelvo::Vector3, Kelvo::Quaternion>> PoseOf(const std::string& text);
    void ChooseSettings();
    void PreparePlayer();
    void PrepareHands();
    void AttachHands();
    void PrepareEventCamera();
    void RemoveImageEffects() const;
    void OnSceneStartsShowing(ViewModels::Scene& scene);
    void OnIsMainCameraEnabledChanged();
    void OnFadeMainCamera(bool isFadeIn, const Callback& onComplete);
    void OnPouringModeChanged();
    void OnRotateCamera(Kelvo::Vector3 angles);
    void OnPlayerRotated(Kelvo::Vector2 angle);
    void LeaveExaminationUnlessOn(Ptr<Kelvo::GameObject> clicked);

    Ref<Interfaces::ICameraSetting> _cameraSetting;
    Ref<Interfaces::IHandSetting> _handSetting;
    Ref<Interfaces::IInputSetting> _inputSetting;
    Ref<Interfaces::INavigationSetting> _navigationSetting;
    Ref<Helpers::PouringModeController> _pouringModeController;
    Weak<Kelvo::GameObject> _playerSpawn;
    Weak<Components::ExtendedUICamera> _eventCamera;
    Weak<Kelvo::GameObject> _handsRoot;
    std::optional<std::vector<Weak<HandView>>> _handViews;
    std::vector<std::function<void()>> _requestsOfTheStep;
    bool _isPlayerShown = false;
    bool _isReportingLookAngle = false;
    bool _isDrawingOverMedia = false;
};

} // namespace Zemra::Zarar::Views
