#pragma once

#include "kit/Kit.h"
#include "platform/math/Vector.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Interfaces {

/// One of the four parts from which the player's view builds its rig. They are shown and hidden with the view.
class IPlayerSetting {
public:
    virtual ~IPlayerSetting() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// The player's eye.
class ICameraSetting : public virtual IPlayerSetting {
public:
    virtual float GetCrosshairSize() const = 0;
    /// The largest float when there is none.
    virtual float GetDefaultPlayerHeight() const = 0;

    // How the tablet is held on a screen, raised ("active") and lowered.
    virtual float GetKivtabHandScale() const = 0;
    virtual Kelvo::Vector3 GetKivtabActiveViewportCoordinates() const = 0;
    virtual Kelvo::Vector3 GetKivtabInActiveViewportCoordinates() const = 0;
    virtual float GetKivtabActiveBaseAngle() const = 0;
    virtual float GetKivtabInactiveAngleOffset() const = 0;
    /// Its distance from the eye.
    virtual float GetKivtabScaleFactor() const = 0;

    /// Throws while no main camera is bound.
    virtual Ptr<Kelvo::Camera> GetCamera() const = 0;
    virtual const Type& GetUICameraType() const = 0;
    virtual Kelvo::Vector3 GetHandsPositionOffset() const = 0;
    virtual Ptr<Kelvo::GameObject> GetPlayerHandsRootParent() const = 0;
    /// Borrows the current scene's main camera until `Hide`.
    virtual void SetupSceneCamera(Ptr<Helpers::OVR::CameraControl::BaseCameraController> cameraControllerComponent) = 0;
    virtual Kelvo::Vector3 GetPlayerEyeWorldPosition() const = 0;
    virtual bool IsMainCameraInitialized() const = 0;
    virtual void FadeMainCamera(bool isFadeIn, const Callback& cameraFadeOnCompleteAction) = 0;
    virtual void EnableMainCamera(bool isEnabled) = 0;
    virtual void SetPlayerHeight(float newPlayerHeight) = 0;
    virtual void BeginFadeOut() = 0;
    /// These two are for headsets only.
    virtual void AttachPlayerToAnotherCamera(Kelvo::Camera& camera) = 0;
    virtual void DetachPlayerFromAnotherCamera() = 0;
    virtual void AdjustRestingHandTransform(Kelvo::Transform& handTransform) = 0;
    virtual void SetupAudioListener() = 0;
};

/// How the player gets about, and what the pointer is.
class INavigationSetting : public virtual IPlayerSetting {
public:
    virtual float GetClickDistance() const = 0;
    virtual Ptr<Helpers::OVR::CameraControl::BaseCameraController> GetCameraController() const = 0;
    /// In pixels; negative infinity while the camera moves.
    virtual Kelvo::Vector2 GetInputPosition() const = 0;
    virtual void InitializeCameraController() = 0;
    virtual Kelvo::GameObject& InstantiatePlayerGameObject() = 0;
    virtual void SetupScreen(Views::ScreenView& screenView) = 0;
    /// Only in walking mode and on a headset.
    virtual Ptr<Dependencies::OVR::Scripts::Crosshair> GetCrosshair() const = 0;
};

/// Where the hands come from.
class IHandSetting : public virtual IPlayerSetting {
public:
    virtual Kelvo::GameObject& InstantiateHandGameObject() = 0;
};

/// What drives the hands.
class IInputSetting : public virtual IPlayerSetting {
public:
    virtual void SetupHandsGameObject(Kelvo::GameObject& handsGO) = 0;
    virtual void EnableInput(bool isEnabled) = 0;
    virtual bool IsCrosshairAllowed() const = 0;
};

} // namespace Zemra::Zarar::Interfaces
