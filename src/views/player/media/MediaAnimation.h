#pragma once

#include "engine/Forward.h"
#include "platform/math/Color.h"
#include "platform/render/components/Camera.h"
#include "views/player/Forward.h"

namespace Kelvo {
class LightProbes;
class Material;
class Renderer;
class RenderTexture;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Asset;
class MediaCenter;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Views::MediaAnimation {

/// One shown media: finds its asset, puts its "AnimRoot" in the scene, makes the player's camera draw over it (or
/// watch it on a screen), keeps the tablet in view when the media asks for that, holds player input back while it
/// plays, and undoes all of it when it is hidden. The media manager makes one for each media that is shown.
class BaseAnimation : public Object {
    PLAIN_OBJECT(BaseAnimation, Object)

public:
    /// What the player's camera was like before the media.
    struct CameraSettings {
        int CullingMask = 0;
        Kelvo::Color BackgroundColor;
        Kelvo::CameraClearFlags ClearFlags = Kelvo::CameraClearFlags::Skybox;
        float Depth = 0;
    };
    /// The layers of the tablet and whether the other hand showed, before the media.
    struct KivtabSettings {
        int KivtabLayer = 0;
        int KivtabMeshLayer = 0;
        int KivtabScreenLayer = 0;
        bool OppositeHandVisible = false;
    };

    void Init(IEngine& engine, ViewModels::MediaCenter& mediaCenter);

    /// Null before the animation is in the scene and after it is gone.
    Ptr<Kelvo::GameObject> GetAnimRoot() const { return _animRoot; }

    void ShowMedia();
    /// Follows the media centre's speed and pause.
    void AdjustAnimationSpeed();
    /// How far the clips of the animation have played, in seconds; none before it has begun.
    std::optional<double> GetPlayedSeconds() const;
    bool HasPlayedToItsEnd() const;
    void HideMedia();

    IEngine& GetEngine() const;
    ViewModels::MediaCenter& GetMediaCenter() const;

    void ReleaseReferences() override;

protected:
    virtual void ShowLoadingScreen(const std::string& mediaName) = 0;
    virtual void SetupMediaCamera(Kelvo::GameObject& animRoot) = 0;
    /// Kinds extend it and then call this one.
    virtual void DestroyMedia();

    /// The player's camera; null without a shown player.
    Ptr<Kelvo::Camera> GetMainCamera();
    /// Null when the engine's player has no player view.
    Ptr<PlayerView> GetPlayerView();
    bool IsHeadsetOrStereoDisplay() const;

private:
    ViewModels::Asset& FindMediaAsset(const std::string& source) const;
    void InstantiateFromAsset(ViewModels::Asset& asset);
    void InstantiateFromPrefab(Kelvo::GameObject& mainAsset);
    Routine InstantiateFromScene(Ref<ViewModels::Asset> asset);
    /// A film whose bundle brought nothing to play ends the lab's wait on the error screen.
    void ReportMissingFilm(ViewModels::Asset& asset);
    void RaiseFilmFailure(const std::string& source, const std::string& why, const Callback& retry);
    void StartMediaAnimation();
    void GoOnFrom(double saved, double start);
    void PrepareForAnimation();
    void PrepareMainCamera(Kelvo::Camera& camera);
    void DisplayKivtabInAnimation(Kelvo::Camera& camera);
    void DrawOverTheMedia(Kelvo::Camera& camera);
    void RestoreKivtabSettings();
    void UnprepareAnimation();
    void SetEnabledInput(bool isEnabled);
    void SetAnimationSpeed(float speed);

    Weak<IEngine> _engine;
    Weak<ViewModels::MediaCenter> _mediaCenter;
    Weak<Kelvo::GameObject> _animRoot;
    Weak<Kelvo::Camera> _mainCamera;
    Weak<PlayerView> _playerView;
    Ref<Kelvo::LightProbes> _lightProbes;
    bool _hasLightProbes = false;
    CameraSettings _mainCameraSettings;
    std::optional<KivtabSettings> _kivtabSettings;
    bool _isPreparedForAnimation = false;
    bool _isDrawingOverTheMedia = false;
};

/// In a headset, the media plays on a large screen in front of the player, against a dark grey background.
class CinemaAnimation : public BaseAnimation {
    PLAIN_OBJECT(CinemaAnimation, BaseAnimation)

public:
    static constexpr float CinemaCameraDepth = 34;
    static constexpr float DistanceMultiplier = 10;
    static constexpr float CinemaScreenWidth = 1.6f;
    static constexpr float ScreenDistance = 16;
    static constexpr int MaximumTextureWidth = 640;
    static constexpr int MaximumTextureHeight = 360;

    Ptr<Kelvo::RenderTexture> GetRenderTexture() const { return _renderTexture; }
    Ptr<Kelvo::GameObject> GetCinemaScreen() const { return _cinemaScreen; }
    /// The media's camera fades darken the screen instead of the view.
    void SetTintColor(Kelvo::Color color);

    void ReleaseReferences() override;

protected:
    void ShowLoadingScreen(const std::string& mediaName) override;
    void SetupMediaCamera(Kelvo::GameObject& animRoot) override;
    void DestroyMedia() override;

private:
    void InitiliazeCinemaMode();
    void SetupCinemaCamera();
    void SetupCinemaScreen();
    void RenderCamerasIntoCinema(Kelvo::GameObject& animRoot);
    void InitializeCameraFade(Kelvo::GameObject& animRoot);

    Ref<Kelvo::RenderTexture> _renderTexture;
    Weak<Kelvo::GameObject> _cinemaScreen;
    Weak<Kelvo::GameObject> _cinemaScreenFader;
    Ref<Kelvo::Material> _screenMaterial;
    Ref<Kelvo::Material> _faderMaterial;
    Weak<Kelvo::Renderer> _currentRenderer;
    /// Saved only once the cinema has put the crosshair on its own layer.
    std::optional<int> _crosshairLayer;
    bool _isCinemaRoomInitialized = false;
};

/// The media's own camera shows it. In a headset the player rides on that camera; on a flat screen in free look
/// the learner may look around.
class StandardAnimation : public BaseAnimation {
    PLAIN_OBJECT(StandardAnimation, BaseAnimation)

public:
    void Init(IEngine& engine, ViewModels::MediaCenter& mediaCenter, bool isFreeLook);

    /// Off while the tablet is enlarged.
    void ToggleMouseLook(bool newValue);
    Ptr<MouseLook> GetMouseLook() const { return _mouseLook; }

protected:
    void ShowLoadingScreen(const std::string& mediaName) override;
    void SetupMediaCamera(Kelvo::GameObject& animRoot) override;
    void DestroyMedia() override;

private:
    bool _isFreeLook = false;
    Weak<MouseLook> _mouseLook;
};

} // namespace Zemra::Zarar::Views::MediaAnimation
