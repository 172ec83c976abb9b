#pragma once

#include "views/player/settings/BasePlayerSetting.h"

namespace Zemra::Zarar::Interfaces {
class IClassicCameraController;
}

namespace Zemra::Zarar::Views::PlayerSetting {

/// What all ways of getting about share: the spawn point, the pointer and the crosshair.
class BaseNavigationSetting : public BasePlayerSetting, public Interfaces::INavigationSetting {
    PLAIN_OBJECT(BaseNavigationSetting, BasePlayerSetting)

public:
    using BaseCameraController = Helpers::OVR::CameraControl::BaseCameraController;
    using Crosshair = Dependencies::OVR::Scripts::Crosshair;

    void Show() override;
    void Hide() override;

    Ptr<BaseCameraController> GetCameraController() const override { return _cameraController; }
    Ptr<Crosshair> GetCrosshair() const override { return _crosshair; }
    Kelvo::Vector2 GetInputPosition() const override;
    /// The screen shows only while the player is near.
    void SetupScreen(ScreenView& screenView) override;

protected:
    void SetCameraController(BaseCameraController& controller);
    void LeaveCamera();

private:
    void PrepareCrosshair();
    void UpdateCursorVisibility();

    Weak<BaseCameraController> _cameraController;
    Ref<Crosshair> _crosshair;
    bool _isFollowingCursor = false;
};

/// The camera flies from the focus camera of one element to that of the next.
class ClassicNavigationSetting : public BaseNavigationSetting {
    PLAIN_OBJECT(ClassicNavigationSetting, BaseNavigationSetting)

public:
    void Show() override;
    void Hide() override;

    float GetClickDistance() const override { return Kelvo::Mathf::Infinity; }
    void InitializeCameraController() override;
    Kelvo::GameObject& InstantiatePlayerGameObject() override;
    void SetupScreen(ScreenView& /*screenView*/) override {}

private:
    using Focusable = ViewModels::Focusable;

    Interfaces::IClassicCameraController& GetClassicController() const;
    void OnFocusedElementChanged(Ptr<Focusable> focused, Ptr<Focusable> prevFocused, bool isZoomingOut,
                                 bool instantTransition, const Callback& onTransitionComplete);
    void OnLookedAtElementChanged(Ptr<Focusable> focused, Ptr<Focusable> previousFocusable, bool isZoomingOut,
                                  bool instantTransition, const Callback& onTransitionComplete);
    void ExamineFromParent(Focusable& focused, bool isZoomingOut, bool isInstant, const Callback& onTransitionComplete);
    void OnIsPouringModeActiveChanged();
};

/// The player walks, aims with a crosshair and reaches three metres.
class WalkingNavigationSetting : public BaseNavigationSetting {
    PLAIN_OBJECT(WalkingNavigationSetting, BaseNavigationSetting)

public:
    void Hide() override;

    float GetClickDistance() const override { return 3; }
    void InitializeCameraController() override;
    Kelvo::GameObject& InstantiatePlayerGameObject() override;

private:
    void OnPlayerPositionChanged(Kelvo::GameObject& player);
};

/// The player stands at the spawn point and reaches everything in sight.
class PointingNavigationSetting : public WalkingNavigationSetting {
    PLAIN_OBJECT(PointingNavigationSetting, WalkingNavigationSetting)

public:
    float GetClickDistance() const override { return Kelvo::Mathf::Infinity; }
    Kelvo::GameObject& InstantiatePlayerGameObject() override;
};

} // namespace Zemra::Zarar::Views::PlayerSetting
