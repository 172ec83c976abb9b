#pragma once

#include "platform/math/Quaternion.h"
#include "views/player/settings/BasePlayerSetting.h"

namespace Zemra::Zarar::Views::PlayerSetting {

/// What all camera settings share: the poses of the tablet and the event camera.
class BaseCameraSetting : public BasePlayerSetting, public Interfaces::ICameraSetting {
    PLAIN_OBJECT(BaseCameraSetting, BasePlayerSetting)

public:
    void Show() override {}
    void Hide() override {}

    float GetDefaultPlayerHeight() const override { return _defaultPlayerHeight; }
    void SetDefaultPlayerHeight(float height) { _defaultPlayerHeight = height; }
    void SetPlayerHeight(float /*newPlayerHeight*/) override {}

    float GetKivtabHandScale() const override { return 1; }
    Kelvo::Vector3 GetKivtabActiveViewportCoordinates() const override { return {0.36f, 0.5f, GetKivtabScaleFactor()}; }
    Kelvo::Vector3 GetKivtabInActiveViewportCoordinates() const override { return {0, 0, GetKivtabScaleFactor()}; }
    float GetKivtabActiveBaseAngle() const override { return -90; }
    float GetKivtabInactiveAngleOffset() const override { return 20; }
    float GetKivtabScaleFactor() const override;

    const Type& GetUICameraType() const override;
    void SetupAudioListener() final;

protected:
    /// Everything but the overlay.
    static void SetCullingMask(Kelvo::Camera& camera);
    virtual void DoSetupAudioListener() {}

private:
    Routine SetupAudioListenerSoon();

    float _defaultPlayerHeight = Kelvo::Mathf::MaxValue;
};

/// On a screen, the player sees through the main camera of the current scene.
class StandardCameraSetting : public BaseCameraSetting {
    PLAIN_OBJECT(StandardCameraSetting, BaseCameraSetting)

public:
    using BaseCameraController = Helpers::OVR::CameraControl::BaseCameraController;

    void Hide() override;

    float GetCrosshairSize() const override { return 0.03f; }
    Kelvo::Vector3 GetHandsPositionOffset() const override { return {0, 0.4f, 0.5f}; }
    Ptr<Kelvo::GameObject> GetPlayerHandsRootParent() const override;

    void SetupSceneCamera(Ptr<BaseCameraController> cameraControllerComponent) override;
    Ptr<Kelvo::Camera> GetCamera() const override;
    Kelvo::Vector3 GetPlayerEyeWorldPosition() const override;
    bool IsMainCameraInitialized() const override { return static_cast<bool>(_mainCameraGO); }
    void FadeMainCamera(bool isFadeIn, const Callback& cameraFadeOnCompleteAction) override;
    void EnableMainCamera(bool isEnabled) override;

    void BeginFadeOut() override {}
    void AdjustRestingHandTransform(Kelvo::Transform& /*handTransform*/) override {}
    void AttachPlayerToAnotherCamera(Kelvo::Camera& camera) override;
    void DetachPlayerFromAnotherCamera() override;

protected:
    /// Puts the camera on the player, and gives the transform that the camera controller is to move.
    virtual Kelvo::Transform& MountCamera(Kelvo::Camera& camera);
    Ptr<IOVRCameraRig> FindRig() const;
    void DoSetupAudioListener() override;

private:
    Weak<Kelvo::GameObject> _mainCameraGO;
    mutable Weak<Kelvo::Camera> _camera;
    /// The player came with a rig, which the camera took the place of: the player walks or points, and the eye
    /// stands above its feet.
    bool _isEyeStanding = false;
};

/// For headsets and stereo displays. It keeps the player's rig, whose head then carries the scene's main camera,
/// and it lets the player ride on another camera.
class HeadsetCameraSetting : public StandardCameraSetting {
    PLAIN_OBJECT(HeadsetCameraSetting, StandardCameraSetting)

public:
    void Hide() override;
    void AttachPlayerToAnotherCamera(Kelvo::Camera& camera) override;
    void DetachPlayerFromAnotherCamera() override;

protected:
    Kelvo::Transform& MountCamera(Kelvo::Camera& camera) override;

private:
    /// Follows the other camera, with the player as its child.
    Weak<Kelvo::GameObject> _carrier;
    Weak<Kelvo::Transform> _parentBeforeRide;
    Kelvo::Vector3 _positionBeforeRide;
    Kelvo::Quaternion _rotationBeforeRide;
};

} // namespace Zemra::Zarar::Views::PlayerSetting
