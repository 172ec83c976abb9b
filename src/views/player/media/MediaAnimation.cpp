/*
 * Shows a film over the lab and puts the room back afterwards. ShowMedia finds the asset and
 * instantiates its template, or loads its scene in a coroutine; once there is a root, both routes
 * go on in StartMediaAnimation, which prepares the player's camera and marks the film as playing.
 * The two derived classes differ in SetupMediaCamera: CinemaAnimation draws the film's cameras
 * onto a screen in front of the player, while StandardAnimation uses a camera of the film itself.
 * HideMedia destroys the film first and then restores the camera, the layers and the input.
 */
#include "views/player/media/MediaAnimation.h"

#include "content/scenes/SimpleLoadingScreen.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/RenderingExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "net/errors/FatalError.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/statemachine/FadeActions.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/system/Screen.h"
#include "platform/tween/Tween.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/cameras/CameraTextureController.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/input/Crosshair.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views::MediaAnimation {

namespace {

constexpr std::string_view AnimRootName = "AnimRoot";
constexpr int OverMediaLayer = 2;
constexpr int KivtabLayer = 22;
constexpr int CinemaLayer = 19;
constexpr int HiddenContentLayer = 29;
constexpr float CinemaBackground = 0.1f;

// A culling mask holds one bit for each layer: layer 2 gives 4 and layer 22 gives 4194304.
int LayerBit(int layer) {
    return 1 << layer;
}

Ptr<ViewableView> ViewOf(Ptr<ViewModels::Viewable> viewable) {
    return viewable ? Cast<ViewableView>(viewable->GetView()) : nullptr;
}

Ptr<Kelvo::GameObject> ObjectOf(Ptr<ViewModels::Viewable> viewable) {
    const Ptr<ViewableView> view = ViewOf(viewable);
    return view ? view->GetGameObject() : nullptr;
}

// The folder is cut off before the dot is looked for, so a dot in a folder's name does not matter:
// "films/v1.2/intro" gives "intro". Of several dots the last one counts, so "a.b.scene" gives
// "a.b".
std::string FileNameWithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// What every media animation does

void BaseAnimation::Init(IEngine& engine, ViewModels::MediaCenter& mediaCenter) {
    // GetEngine and GetMediaCenter dereference these two without a check, so Init has to run
    // before the other methods.
    Super::Init();
    _engine = &engine;
    _mediaCenter = &mediaCenter;
}

IEngine& BaseAnimation::GetEngine() const {
    return *_engine;
}

ViewModels::MediaCenter& BaseAnimation::GetMediaCenter() const {
    return *_mediaCenter;
}

void BaseAnimation::ReleaseReferences() {
    _lightProbes = nullptr;
    Super::ReleaseReferences();
}

Ptr<PlayerView> BaseAnimation::GetPlayerView() {
    if (!_playerView) {
        _playerView = PlayerView::Of(GetEngine());
    }
    return _playerView;
}

Ptr<Kelvo::Camera> BaseAnimation::GetMainCamera() {
    if (!_mainCamera) {
        const Ptr<PlayerView> playerView = GetPlayerView();
        _mainCamera = playerView ? playerView->GetCamera() : nullptr;
    }
    return _mainCamera;
}

bool BaseAnimation::IsHeadsetOrStereoDisplay() const {
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    return setup && (setup->IsOVRMode() || setup->IsZSpaceMode());
}

// Returns the first asset whose path equals the source exactly, skipping null entries. A missing
// collection or a path without a match throws, and ShowMedia turns that into a notice with a
// retry.
ViewModels::Asset& BaseAnimation::FindMediaAsset(const std::string& source) const {
    if (const auto assets = GetEngine().GetAssets()) {
        for (const Ptr<ViewModels::Asset> asset : *assets) {
            if (asset && asset->GetAssetPath() == source) {
                return *asset;
            }
        }
    }
    throw ElementException(&GetMediaCenter(),
                           "LoadMedia: Cannot find asset bundle named '{0}'. Please make sure it is listed in the "
                           "<Assets> node.",
                           source);
}

void BaseAnimation::ShowMedia() {
    const Ptr<ViewModels::Actions::ShowMedia> media = GetMediaCenter().GetCurrentShowMedia();
    const std::string source = media ? media->GetSource() : std::string();
    Ptr<ViewModels::Asset> asset;
    try {
        asset = &FindMediaAsset(source);
    } catch (const ElementException& failure) {
        DebugHelper::LogError(LogCategory::ContentOrArt, failure.what());
        RaiseFilmFailure(source, "The lab's document lists no asset of that path among its <Assets>.",
                         {this, &BaseAnimation::ShowMedia});
        return;
    }
    InstantiateFromAsset(*asset);
    SetEnabledInput(false);
}

void BaseAnimation::InstantiateFromAsset(ViewModels::Asset& asset) {
    if (const Ptr<Kelvo::GameObject> mainAsset = asset.GetMainAsset()) {
        InstantiateFromPrefab(*mainAsset);
    } else {
        GetEngine().StartCoroutine(InstantiateFromScene(&asset));
    }
}

void BaseAnimation::InstantiateFromPrefab(Kelvo::GameObject& mainAsset) {
    Kelvo::GameObject& root = mainAsset.Instantiate();
    // The copy is switched on whatever the template's own state, and gets the name by which the
    // scene route finds its root.
    root.SetActive(true);
    root.SetName(std::string(AnimRootName));
    _animRoot = &root;
    StartMediaAnimation();
}

Routine BaseAnimation::InstantiateFromScene(Ref<ViewModels::Asset> asset) {
    Ref<ViewModels::MediaCenter> mediaCenter = &GetMediaCenter();
    mediaCenter->SetIsMediaLoading(true);
    ShowLoadingScreen(asset->GetUrl());
    // Kept before the additive load, which may bring probes of its own. The flag is separate
    // because the probes themselves may be null, and DestroyMedia must know whether there is
    // anything to put back.
    _lightProbes = Kelvo::LightmapSettings::Current().Probes;
    _hasLightProbes = true;

    // Scenes that are already known need no download. The loop ends when loading stops, whether it
    // succeeded or not, so the scenes are tested again below.
    if (asset->GetScenes().empty()) {
        asset->Download(true);
        while (asset->IsLoading()) {
            co_yield NextFrame;
        }
    }
    // A film that was still on its way when it was asked for may have come as a template.
    if (const Ptr<Kelvo::GameObject> mainAsset = asset->GetMainAsset(); mainAsset && asset->GetScenes().empty()) {
        Helpers::SimpleLoadingScreen::DestroyLoadingScreen();
        mediaCenter->SetIsMediaLoading(false);
        InstantiateFromPrefab(*mainAsset);
        co_return;
    }
    if (!asset->GetScenes().empty()) {
        // Additive loading keeps the room's scene loaded beside the film. The scene is asked for
        // by its bare name, taken from its path, and only the first one of the asset is used.
        const Ref<Kelvo::SceneOperation> loading = Kelvo::SceneManager::LoadSceneAsync(
            FileNameWithoutExtension(asset->GetScenes().front()), Kelvo::LoadSceneMode::Additive);
        while (!loading->IsDone()) {
            co_yield NextFrame;
        }
    }
    Helpers::SimpleLoadingScreen::DestroyLoadingScreen();
    // The film's scene must hold an object of this name. The search is also the test of success: a
    // null root, as after a download that brought no scene, leads to the failure notice.
    _animRoot = Kelvo::GameObject::Find(AnimRootName);
    mediaCenter->SetIsMediaLoading(false);
    if (!_animRoot) {
        ReportMissingFilm(*asset);
        co_return;
    }
    StartMediaAnimation();
}

// Picks the closest reason for the learner: the message of the loading failure if there is one,
// else that the bundle gave no scene, else that the root is missing. The log gets the missing root
// in each case.
void BaseAnimation::ReportMissingFilm(ViewModels::Asset& asset) {
    const std::string reason =
        Format("BaseAnimation '{0}' doesn't have '{1}' GameObject", asset.GetUrl(), AnimRootName);
    DebugHelper::LogError(LogCategory::ContentOrArt, reason);
    std::string why = reason;
    if (const std::exception_ptr failure = asset.GetLoadingFailure()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& exception) {
            why = exception.what();
        }
    } else if (asset.GetScenes().empty()) {
        why = Format("Its bundle could not be loaded from '{0}'.", asset.GetUrl());
    }
    // The asset is held weakly, so an open notice does not keep it alive, and a retry after it has
    // gone does nothing.
    RaiseFilmFailure(asset.GetAssetPath(), why, {this, [this, weakAsset = Weak<ViewModels::Asset>(&asset)] {
                                                     if (const Ptr<ViewModels::Asset> film = weakAsset) {
                                                         GetEngine().StartCoroutine(InstantiateFromScene(film));
                                                     }
                                                 }});
}

void BaseAnimation::RaiseFilmFailure(const std::string& source, const std::string& why, const Callback& retry) {
    // The lab waits for the film to end, which it never would: the learner is told why, and Retry tries again.
    Components::FatalError::Raise("The film could not be shown",
                                  Format("The lab could not show the film '{0}'.\n{1}", source, why), retry);
}

// An animation shown on from a save begins where the save found it, and its start was told before the save.
void BaseAnimation::StartMediaAnimation() {
    const bool isContinued = GetMediaCenter().IsMediaContinued();
    if (const double start = GetMediaCenter().GetMediaStartSeconds(); start > 0 && _animRoot) {
        GoOnFrom(GetMediaCenter().GetMediaSavedSeconds(), start);
    }
    // PrepareForAnimation alone sets the flag that lets UnprepareAnimation restore the player's
    // camera, so when it is skipped here the camera is left alone at both ends.
    if (GetMediaCenter().IsShowMedia()) {
        PrepareForAnimation();
    }
    GetMediaCenter().SetIsMediaPlaying(true);
    if (!isContinued) {
        GetEngine().BroadcastNotification(Model::Enums::Notification::MediaAnimationStarted);
    }
}

// The clips begin at `start`, and what their timelines announce from `saved` on, as a film's end, is announced now.
void BaseAnimation::GoOnFrom(double saved, double start) {
    // Events are gathered first and sent only once each enabled state stands at its new time. A
    // receiver that asks for the film's position then does not find some clips moved and others
    // not.
    std::vector<std::pair<Ref<Kelvo::GameObject>, Kelvo::AnimationClip::Occurrence>> due;
    for (const Ptr<Kelvo::Animation> animation : _animRoot->GetComponentsInChildren<Kelvo::Animation>()) {
        for (const Ptr<Kelvo::AnimationState> state : animation->GetStates()) {
            if (!state->IsEnabled) {
                continue;
            }
            if (start > saved) {
                for (const auto& occurrence :
                     state->GetClip().GetEventsBetween(saved, start, false, Kelvo::WrapMode::Once)) {
                    due.emplace_back(&animation->GetGameObject(), occurrence);
                }
            }
            state->SetPreciseTime(start);
        }
    }
    for (const auto& [object, occurrence] : due) {
        // Tells the receivers how late the message is: for a film saved at 10 seconds that goes on
        // from 12, an event at 11 is 1 second late. The value holds for that one message and is
        // cleared after it.
        GetMediaCenter().SetLateEventSeconds(start - occurrence.Time);
        object->SendMessage(occurrence.Event.FunctionName, occurrence.Event.Argument);
        GetMediaCenter().SetLateEventSeconds(std::nullopt);
    }
}

bool BaseAnimation::HasPlayedToItsEnd() const {
    const Ptr<Kelvo::GameObject> root = _animRoot;
    if (!root) {
        return false;
    }
    const auto animations = root->GetComponentsInChildren<Kelvo::Animation>();
    // none_of is true for an empty range, so without the first test a film with no animations
    // would count as finished at once.
    return !animations.empty() &&
           std::ranges::none_of(animations, [](Ptr<Kelvo::Animation> animation) { return animation->IsPlaying(); });
}

// A running clip comes first: with one animation ended at its length of 8 seconds and another
// running at 5, the answer is 5. Only when no state is enabled does the length of the first
// default clip found stand in. With no root or no such clip there is no answer.
std::optional<double> BaseAnimation::GetPlayedSeconds() const {
    const Ptr<Kelvo::GameObject> root = _animRoot;
    if (!root) {
        return std::nullopt;
    }
    std::optional<double> ended;
    for (const Ptr<Kelvo::Animation> animation : root->GetComponentsInChildren<Kelvo::Animation>()) {
        for (const Ptr<Kelvo::AnimationState> state : animation->GetStates()) {
            if (state->IsEnabled) {
                return state->GetPreciseTime();
            }
        }
        // A clip that has played to its end stops there, as the film waits for its fade out.
        if (const Ptr<Kelvo::AnimationClip> clip = animation->GetDefaultClip(); clip && !ended) {
            ended = clip->GetLength();
        }
    }
    return ended;
}

// The order matters. The main camera's settings are saved before anything alters them,
// SetupMediaCamera may then add layers to the emptied mask, and the kivtab comes last because it
// adds to that mask or replaces it.
void BaseAnimation::PrepareForAnimation() {
    const Ptr<Kelvo::Camera> camera = GetMainCamera();
    if (camera) {
        PrepareMainCamera(*camera);
    }
    SetupMediaCamera(*_animRoot);
    if (camera) {
        DisplayKivtabInAnimation(*camera);
    }
    AdjustAnimationSpeed();
    _isPreparedForAnimation = true;
}

void BaseAnimation::PrepareMainCamera(Kelvo::Camera& camera) {
    // Saved for UnprepareAnimation. The empty mask then keeps the camera from drawing the room,
    // and clearing only the depth leaves in place what earlier cameras have drawn.
    _mainCameraSettings = {camera.CullingMask, camera.BackgroundColor, camera.ClearFlags, camera.Depth};
    camera.CullingMask = 0;
    camera.ClearFlags = Kelvo::CameraClearFlags::Depth;
    camera.Depth = CinemaAnimation::CinemaCameraDepth;
}

void BaseAnimation::DisplayKivtabInAnimation(Kelvo::Camera& camera) {
    if (!GetMediaCenter().IsKivtabVisible()) {
        return;
    }
    DrawOverTheMedia(camera);
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    if (!hand) {
        return;
    }
    const Ptr<ViewModels::Element> kivtab = hand->GetCurrentElement();
    const Ptr<Kelvo::GameObject> kivtabObject = ObjectOf(kivtab);
    const Ptr<ElementView> kivtabView = kivtab ? Cast<ElementView>(kivtab->GetView()) : nullptr;
    const Ptr<Kelvo::GameObject> mesh = kivtabView ? kivtabView->GetMeshGameObject() : nullptr;
    const Ptr<Kelvo::GameObject> screen = ObjectOf(hand->GetKivtabGuiScreen());
    const Ptr<ViewModels::Hand> opposite = hand->GetOppositeHand();
    // Must be taken before the layers change and the other hand is hidden, or
    // RestoreKivtabSettings would put back the altered values.
    _kivtabSettings = KivtabSettings{kivtabObject ? kivtabObject->GetLayer() : 0, mesh ? mesh->GetLayer() : 0,
                                     screen ? screen->GetLayer() : 0, opposite && opposite->IsVisible()};
    if (kivtabObject) {
        kivtabObject->SetLayerRecursively(KivtabLayer);
    }
    if (opposite) {
        opposite->SetIsVisible(false);
    }
    // On a flat screen the mask becomes exactly the two layers, 4 + 4194304 = 4194308. With a
    // headset or stereo display the bits that SetupMediaCamera added stay, since the cinema's
    // screen is drawn through them.
    if (!IsHeadsetOrStereoDisplay()) {
        camera.CullingMask = 0;
    }
    camera.CullingMask |= LayerBit(OverMediaLayer) | LayerBit(KivtabLayer);
}

// The fade into the media switches the player's camera off as it ends, just after the media began, and the camera
// follows the room's faded view from then on: what it must draw over the media would go with it.
void BaseAnimation::DrawOverTheMedia(Kelvo::Camera& camera) {
    camera.SetEnabled(true);
    if (const Ptr<PlayerView> playerView = GetPlayerView()) {
        playerView->DrawOverMedia(true);
        _isDrawingOverTheMedia = true;
    }
}

void BaseAnimation::RestoreKivtabSettings() {
    // Taken out of the field at once, so a second call finds nothing and cannot overwrite layers
    // changed since.
    const std::optional<KivtabSettings> saved = std::exchange(_kivtabSettings, std::nullopt);
    if (!saved) {
        return;
    }
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    if (!hand) {
        return;
    }
    const Ptr<ViewModels::Element> kivtab = hand->GetCurrentElement();
    if (const Ptr<Kelvo::GameObject> kivtabObject = ObjectOf(kivtab)) {
        // This writes to everything below the element, so the mesh and the screen, which may lie
        // below it, get their own layers back only afterwards.
        kivtabObject->SetLayerRecursively(saved->KivtabLayer);
    }
    const Ptr<ElementView> kivtabView = kivtab ? Cast<ElementView>(kivtab->GetView()) : nullptr;
    if (const Ptr<Kelvo::GameObject> mesh = kivtabView ? kivtabView->GetMeshGameObject() : nullptr) {
        mesh->SetLayer(saved->KivtabMeshLayer);
    }
    if (const Ptr<Kelvo::GameObject> screen = ObjectOf(hand->GetKivtabGuiScreen())) {
        screen->SetLayerRecursively(saved->KivtabScreenLayer);
    }
    if (const Ptr<ViewModels::Hand> opposite = hand->GetOppositeHand()) {
        opposite->SetIsVisible(saved->OppositeHandVisible);
    }
}

void BaseAnimation::AdjustAnimationSpeed() {
    const Ptr<Kelvo::GameObject> root = _animRoot;
    if (!root) {
        return;
    }
    // PrepareForAnimation runs this too, so a film that begins while the media is paused stands
    // still from the start. Tweens do not follow the clips' speed and are paused and resumed
    // separately.
    if (GetMediaCenter().IsPaused()) {
        SetAnimationSpeed(0);
        Kelvo::Tween::PauseAll(*root);
    } else {
        SetAnimationSpeed(GetMediaCenter().GetAnimationSpeed());
        Kelvo::Tween::ResumeAll(*root);
    }
}

// Needs a root, which AdjustAnimationSpeed checks. States that are not enabled get the speed too,
// so a clip that starts later runs at the same pace.
void BaseAnimation::SetAnimationSpeed(float speed) {
    for (const Ptr<Kelvo::Animation> animation : _animRoot->GetComponentsInChildren<Kelvo::Animation>()) {
        for (const Ptr<Kelvo::AnimationState> state : animation->GetStates()) {
            state->Speed = speed;
        }
    }
}

void BaseAnimation::HideMedia() {
    // DestroyMedia is virtual: its overrides detach the player from the film's camera or put the
    // crosshair back, before the player's camera is restored.
    DestroyMedia();
    UnprepareAnimation();
}

void BaseAnimation::DestroyMedia() {
    if (const Ptr<Kelvo::GameObject> root = _animRoot) {
        for (const Ptr<Kelvo::Animation> animation : root->GetComponentsInChildren<Kelvo::Animation>()) {
            animation->StopAll();
        }
        root->Destroy();
    }
    _animRoot = nullptr;
    // Only the scene route saves probes, so a film made from a template leaves the lighting alone.
    // Exchanging the flag makes the restore happen once.
    if (std::exchange(_hasLightProbes, false)) {
        Kelvo::LightmapSettings::Current().Probes = std::exchange(_lightProbes, nullptr);
    }
    GetMediaCenter().SetIsMediaPlaying(false);
}

void BaseAnimation::UnprepareAnimation() {
    // Input comes back even when nothing was prepared, because ShowMedia switches it off while a
    // scene may still be loading.
    SetEnabledInput(true);
    // Without this test, hiding a film that never got as far as PrepareForAnimation would write
    // settings that were never saved onto the player's camera.
    if (!std::exchange(_isPreparedForAnimation, false)) {
        return;
    }
    if (const Ptr<PlayerView> playerView = std::exchange(_isDrawingOverTheMedia, false) ? GetPlayerView() : nullptr) {
        playerView->DrawOverMedia(false);
    }
    if (const Ptr<Kelvo::Camera> camera = GetMainCamera()) {
        camera->CullingMask = _mainCameraSettings.CullingMask;
        camera->BackgroundColor = _mainCameraSettings.BackgroundColor;
        camera->ClearFlags = _mainCameraSettings.ClearFlags;
        camera->Depth = _mainCameraSettings.Depth;
    }
    RestoreKivtabSettings();
}

void BaseAnimation::SetEnabledInput(bool isEnabled) {
    if (const Ptr<PlayerView> playerView = GetEngine().GetPlayer() ? GetPlayerView() : nullptr) {
        playerView->EnableInput(isEnabled);
    }
}

// The virtual screen of a headset

void CinemaAnimation::ReleaseReferences() {
    _renderTexture = nullptr;
    _screenMaterial = nullptr;
    _faderMaterial = nullptr;
    BaseAnimation::ReleaseReferences();
}

void CinemaAnimation::SetupMediaCamera(Kelvo::GameObject& animRoot) {
    // The screen and its texture are built once and serve until DestroyMedia. They have to exist
    // before the steps below, which place the screen and hand the texture to the film's cameras.
    if (!_isCinemaRoomInitialized) {
        InitiliazeCinemaMode();
    }
    SetupCinemaCamera();
    SetupCinemaScreen();
    RenderCamerasIntoCinema(animRoot);
    InitializeCameraFade(animRoot);
}

void CinemaAnimation::InitiliazeCinemaMode() {
    _isCinemaRoomInitialized = true;
    const int width = std::min(Kelvo::Screen::GetWidth(), MaximumTextureWidth);
    const int height = std::min(Kelvo::Screen::GetHeight(), MaximumTextureHeight);
    _renderTexture = Make<Kelvo::RenderTexture>(width, height, 16);

    Kelvo::GameObject& screen = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Plane);
    screen.SetName("CinemaScreen");
    screen.SetLayer(CinemaLayer);
    _screenMaterial = Make<Kelvo::Material>(Kelvo::ShaderNames::UnlitTexture);
    _screenMaterial->SetMainTexture(_renderTexture);
    screen.GetComponent<Kelvo::Renderer>()->SetMaterial(*_screenMaterial);

    Kelvo::GameObject& fader = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Plane);
    fader.SetName("CinemaScreenFader");
    fader.SetLayer(CinemaLayer);
    // As a child, the fader takes on the scale given to the screen below, moves with it, and goes
    // when DestroyMedia destroys the screen.
    fader.GetTransform().SetParent(&screen.GetTransform(), false);
    // Over the whole screen, in its plane as well as before it, so that the picture darkens evenly.
    _faderMaterial = Make<Kelvo::Material>(Kelvo::ShaderNames::TransparentColorOnTop);
    _faderMaterial->SetColor(Kelvo::Color::Clear);
    fader.GetComponent<Kelvo::Renderer>()->SetMaterial(*_faderMaterial);

    // The height, along z, follows from the width and the texture's ratio: 1600 by 900 gives 1.78,
    // so z is 0.5625 of x. The casts matter, as whole numbers would make that ratio 1 and the
    // screen square.
    screen.GetTransform().SetLocalScale(
        {CinemaScreenWidth * DistanceMultiplier, 1,
         CinemaScreenWidth * DistanceMultiplier / (static_cast<float>(width) / static_cast<float>(height))});
    _cinemaScreen = &screen;
    _cinemaScreenFader = &fader;
}

void CinemaAnimation::SetupCinemaCamera() {
    if (const Ptr<Kelvo::Camera> camera = GetMainCamera()) {
        // PrepareMainCamera has emptied the mask, so at this point it holds just these two layers
        // and the room is not drawn.
        camera->CullingMask |= LayerBit(CinemaLayer) | LayerBit(HiddenContentLayer);
        camera->BackgroundColor = Kelvo::Color::White * CinemaBackground;
        camera->ClearFlags = Kelvo::CameraClearFlags::SolidColor;
        camera->Depth = CinemaCameraDepth;
        camera->SetEnabled(true);
    }
    const Ptr<PlayerView> playerView = GetPlayerView();
    const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = playerView ? playerView->GetCrosshair() : nullptr;
    // The mask would leave the crosshair out on a layer of its own, so it moves to the cinema's.
    // The old layer is kept for DestroyMedia.
    if (const Ptr<Kelvo::GameObject> object = crosshair ? crosshair->GetCrosshairObject() : nullptr) {
        _crosshairLayer = object->GetLayer();
        object->SetLayer(CinemaLayer);
    }
}

void CinemaAnimation::SetupCinemaScreen() {
    const Ptr<PlayerView> playerView = GetPlayerView();
    const Ptr<Kelvo::GameObject> player = playerView ? playerView->GetGameObject() : nullptr;
    const Ptr<Kelvo::GameObject> screen = _cinemaScreen;
    if (!player || !screen) {
        return;
    }
    // Put in front of the player, and left there while the player turns.
    Kelvo::Transform& transform = screen->GetTransform();
    // Parented for a moment, so that the position and the angles count from the player. Letting go
    // with true below keeps the resulting place in the world.
    transform.SetParent(&player->GetTransform(), false);
    transform.SetLocalPosition({0, 0, ScreenDistance * DistanceMultiplier});
    transform.SetLocalEulerAngles({90, 180, 0});
    transform.SetParent(nullptr, true);
}

void CinemaAnimation::RenderCamerasIntoCinema(Kelvo::GameObject& animRoot) {
    // Passing true includes inactive cameras, so one that the film switches on later also draws
    // into the texture.
    for (const Ptr<Kelvo::Camera> camera : animRoot.GetComponentsInChildren<Kelvo::Camera>(true)) {
        auto& controller = camera->GetGameObject().GetOrAddComponent<Components::CameraTextureController>();
        controller.TargetTexture = _renderTexture;
    }
}

void CinemaAnimation::InitializeCameraFade(Kelvo::GameObject& animRoot) {
    // A zSpace display passes the first test without being a headset, hence the second. The first
    // also guards the second, as it is false when there is no setup.
    const bool isOvrMode = IsHeadsetOrStereoDisplay() && GetEngine().GetSetup()->IsOVRMode();
    for (const Ptr<Kelvo::StateMachine> machine : animRoot.GetComponentsInChildren<Kelvo::StateMachine>(true)) {
        for (const Ptr<Ombrelk::Stepvisor::Actions::CameraFade> fade :
             machine->GetActions<Ombrelk::Stepvisor::Actions::CameraFade>()) {
            fade->IsOvrMode = isOvrMode;
            fade->FadeMediaCenter = {this, &CinemaAnimation::SetTintColor};
        }
    }
}

void CinemaAnimation::SetTintColor(Kelvo::Color color) {
    // Found on the first fade and kept. DestroyMedia clears it, so that the fader of the next
    // cinema is looked up afresh.
    if (!_currentRenderer) {
        const Ptr<Kelvo::GameObject> fader = _cinemaScreenFader;
        _currentRenderer = fader ? fader->GetComponent<Kelvo::Renderer>() : nullptr;
    }
    if (const Ptr<Kelvo::Renderer> renderer = _currentRenderer) {
        Helpers::Extensions::KelvoExtensions::SetPropertyBlock(*renderer, "_Color", color);
    }
}

void CinemaAnimation::ShowLoadingScreen(const std::string& mediaName) {
    Helpers::SimpleLoadingScreen::CreateLoadingScreen(_renderTexture, mediaName);
}

void CinemaAnimation::DestroyMedia() {
    const Ptr<PlayerView> playerView = GetPlayerView();
    const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = playerView ? playerView->GetCrosshair() : nullptr;
    // A cinema hidden before it played never moved the crosshair, and leaves it where it is.
    const std::optional<int> layer = std::exchange(_crosshairLayer, std::nullopt);
    if (const Ptr<Kelvo::GameObject> object = crosshair ? crosshair->GetCrosshairObject() : nullptr; object && layer) {
        object->SetLayer(*layer);
    }
    if (const Ptr<Kelvo::GameObject> screen = std::exchange(_cinemaScreen, nullptr)) {
        screen->Destroy();
    }
    _cinemaScreenFader = nullptr;
    _currentRenderer = nullptr;
    _isCinemaRoomInitialized = false;
    BaseAnimation::DestroyMedia();
}

// The media's own camera

void StandardAnimation::Init(IEngine& engine, ViewModels::MediaCenter& mediaCenter, bool isFreeLook) {
    BaseAnimation::Init(engine, mediaCenter);
    _isFreeLook = isFreeLook;
}

void StandardAnimation::SetupMediaCamera(Kelvo::GameObject& animRoot) {
    Ptr<Kelvo::Camera> mediaCamera;
    // A child named "Camera" is preferred, without asking whether its camera is enabled; otherwise
    // the first enabled camera is taken. The loop goes on after that find, so that each camera has
    // its stereo output switched off.
    if (const Ptr<Kelvo::Transform> named =
            Helpers::Extensions::KelvoExtensions::FindChild(animRoot.GetTransform(), "Camera")) {
        mediaCamera = named->GetComponent<Kelvo::Camera>();
    } else {
        for (const Ptr<Kelvo::Camera> camera : animRoot.GetComponentsInChildren<Kelvo::Camera>()) {
            camera->StereoTargetEye = Kelvo::StereoTargetEyeMask::None;
            if (!mediaCamera && camera->IsEnabled()) {
                mediaCamera = camera;
            }
        }
    }
    if (!mediaCamera) {
        return;
    }
    const Ptr<PlayerView> playerView = GetPlayerView();
    if (IsHeadsetOrStereoDisplay()) {
        // Here the film's camera only lends its place: it is switched off and the player is
        // attached to it, so the view comes from the player's own camera.
        mediaCamera->SetEnabled(false);
        mediaCamera->StereoTargetEye = Kelvo::StereoTargetEyeMask::None;
        if (playerView) {
            playerView->AttachToCamera(*mediaCamera);
            const Ptr<Kelvo::Camera> eye = GetMainCamera();
            if (const Ptr<Kelvo::GameObject> player = playerView->GetGameObject(); player && eye) {
                // Takes out the way the head is turned at the start: an eye at 30 degrees turns
                // the player by -30, so the film begins straight ahead.
                player->GetTransform().Rotate({0, -eye->GetTransform().GetLocalEulerAngles().y, 0});
            }
        }
        if (const Ptr<ViewModels::Player> player = GetEngine().GetPlayer()) {
            player->FadeMainCamera(true, nullptr);
        }
        return;
    }
    if (!_isFreeLook) {
        return;
    }
    auto& look = mediaCamera->GetGameObject().GetOrAddComponent<MouseLook>();
    look.DefaultCameraAngles = mediaCamera->GetTransform().GetEulerAngles();
    _mouseLook = &look;
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    // While the kivtab is enlarged the mouse look starts switched off; ToggleMouseLook can switch
    // it on later.
    if (hand && hand->IsKivtabEnlarged()) {
        look.SetEnabled(false);
    }
}

void StandardAnimation::ToggleMouseLook(bool newValue) {
    // There is no look on a headset or stereo display, without free look, or when the film has no
    // usable camera; the call then does nothing.
    if (const Ptr<MouseLook> look = _mouseLook) {
        look->SetEnabled(newValue);
    }
}

void StandardAnimation::ShowLoadingScreen(const std::string& mediaName) {
    Helpers::SimpleLoadingScreen::CreateLoadingScreen(nullptr, mediaName);
}

void StandardAnimation::DestroyMedia() {
    if (IsHeadsetOrStereoDisplay()) {
        if (const Ptr<PlayerView> playerView = GetPlayerView()) {
            // Has to come before the base destroys the film, since the player is attached to a
            // camera that goes with it.
            playerView->DetachFromCamera();
        }
    }
    BaseAnimation::DestroyMedia();
}

} // namespace Zemra::Zarar::Views::MediaAnimation
