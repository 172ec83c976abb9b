/*
 * Shows a label through a camera that sees nothing else, with everything kept in one global state
 * that the functions share. Creation makes the camera's parent, the camera and then the label,
 * because the camera is finally turned towards the label. Whether a fade component exists decides
 * how the screen goes: without one all three objects are destroyed at once, with one the camera
 * and its parent stay, hidden, for the next creation to reuse. While a fatal error is present,
 * nothing here activates the camera.
 */
#include "content/scenes/SimpleLoadingScreen.h"

#include "content/scenes/IScreenFade.h"
#include "engine/services/IEngineHost.h"
#include "localization/LocalizationHelper.h"
#include "localization/fonts/FontScaler.h"
#include "localization/labels/Labels.h"
#include "net/errors/FatalError.h"
#include "platform/headset/Headset.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/Font.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Helpers::SimpleLoadingScreen {

namespace {

using Components::FatalError;
using Kelvo::GameObject;
using ViewModels::Engine;

constexpr std::string_view DefaultFontName = "OpenSansRegular";
constexpr int FontSize = 27;
constexpr float FadeTime = 1;
/// Only the label lies on it.
constexpr int LoadingLayer = 29;
// Used only when the camera covers the screen; one that draws into a texture gets depth 0.
constexpr float CoveringDepth = 999;

// The objects are held weakly and tested before use, since the scene may destroy them. The font is
// held by a Ref, which is why GetLoadingFont asks whether it is still alive.
struct LoadingScreen {
    Weak<GameObject> CameraParent;
    Weak<GameObject> Camera;
    Weak<GameObject> Label;
    Weak<Kelvo::Component> CameraFade;
    Ref<Kelvo::Font> Font;
    Routine Recentring;
    const Type* FadeType = nullptr;
};

LoadingScreen& State() {
    return Global<LoadingScreen>();
}

bool IsImmersive() {
    const Ptr<ISetup> setup = Engine::HasDefault() ? Engine::GetDefault().GetSetup() : nullptr;
    return setup && (setup->IsOVRMode() || setup->IsZSpaceMode());
}

GameObject& CreateUnderGUIRoot(std::string name) {
    const auto host = Interfaces::IEngineHost::GetDefault();
    const Ptr<GameObject> root = host ? host->GetGUIRoot() : nullptr;
    return root ? GameObject::Create(std::move(name), root->GetTransform()) : GameObject::Create(std::move(name));
}

// The field is emptied before the object is destroyed, so calling this twice, or on a field that
// was never set, does nothing.
template <class T>
void DestroyAndForget(Weak<T>& entity) {
    if (const Ptr<T> present = std::exchange(entity, nullptr)) {
        present->Destroy();
    }
}

// The localized asset may carry the font in a font component or merely on a label, whose font is
// then borrowed. Null tells GetLoadingFont to take the default.
Ptr<Kelvo::Font> FindLoadingFont() {
    if (!Engine::HasDefault()) {
        return nullptr;
    }
    Engine& engine = Engine::GetDefault();
    const auto asset =
        engine.FindAsset(LocalizationHelper::GetLocalizedFontPath(DefaultFontName, engine.GetSetup()->GetLanguage()));
    if (!asset) {
        return nullptr;
    }
    if (const auto font = asset->GetComponent<Kelvo::UIFont>()) {
        return font->DynamicFont;
    }
    const auto label = asset->GetComponent<Kelvo::UILabel>();
    return label ? label->GetFont() : nullptr;
}

void CreateCamera(Ptr<Kelvo::RenderTexture> renderTexture) {
    State().CameraParent = CreateUnderGUIRoot("SceneLoadingCameraParent");
    State().Camera = GameObject::Create("SceneLoadingCamera", State().CameraParent->GetTransform());
    State().Camera->SetActive(!FatalError::HasDefault());

    Kelvo::Camera& camera = State().Camera->AddComponent<Kelvo::Camera>();
    camera.ClearFlags = Kelvo::CameraClearFlags::SolidColor;
    camera.BackgroundColor = Kelvo::Color::Black;
    // A mask with the single bit 29 set, 536870912. RecreateLoadingLabel puts the label on the
    // same layer; if the two differed, the screen would stay black.
    camera.CullingMask = 1 << LoadingLayer;
    camera.IsOrthographic = !IsImmersive();
    camera.OrthographicSize = 1;
    camera.NearClipPlane = 0.01f;
    camera.FarClipPlane = 100;
    camera.Depth = renderTexture ? 0 : CoveringDepth;
    camera.TargetTexture = renderTexture;
}

// Null as long as no fade type has been set. FadeIn then does nothing, and DestroyLoadingScreen
// takes its immediate way.
Ptr<Interfaces::IScreenFade> GetOrAddFade() {
    if (!State().CameraFade && State().FadeType) {
        State().CameraFade = State().Camera->AddComponent(*State().FadeType);
    }
    return Cast<Interfaces::IScreenFade>(State().CameraFade);
}

void FadeIn() {
    if (const auto fade = GetOrAddFade(); fade && !FatalError::HasDefault()) {
        fade->FadeInOver(FadeTime);
    }
}

// The camera is only hidden, as ShowAgain needs it. With the label gone, ShowCamera cannot bring
// back an empty black screen.
void OnFadedOut() {
    HideCamera();
    DestroyAndForget(State().Label);
    DestroyAndForget(State().CameraFade);
}

/// The headset turns the camera, so its parent is turned to bring the label in front of the viewer.
Routine KeepLabelInView(Kelvo::Transform& cameraParent) {
    co_yield NextFrame;
    // Cancels the camera's own turn: with a local yaw of 30 degrees the parent is turned by -30.
    cameraParent.Rotate(Kelvo::Vector3::Up, -State().Camera->GetTransform().GetLocalEulerAngles().y);
    while (true) {
        if (State().Label && Kelvo::Headset::Current().GetController().WasRecentered) {
            cameraParent.LookAt(State().Label->GetTransform().GetPosition());
        }
        co_yield NextFrame;
    }
}

// Called before a new routine is started as well as on destruction, so that no two of them turn
// the same parent.
void StopRecentring() {
    if (const Routine running = std::exchange(State().Recentring, nullptr)) {
        running.Stop();
    }
}

void ShowAgain() {
    // A fade-out that is still under way would take the new screen down when it ends.
    if (State().CameraFade) {
        // Gone at once rather than later, so that FadeIn below adds a new component instead of
        // finding this one.
        State().CameraFade->DestroyImmediate();
    }
    if (!FatalError::HasDefault()) {
        State().Camera->SetActive(true);
        State().Camera->GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    }
    FadeIn();
    RecreateLoadingLabel();
    StopRecentring();
    Kelvo::Transform& cameraParent = State().CameraParent->GetTransform();
    State().Recentring = cameraParent.StartRoutine(KeepLabelInView(cameraParent));
}

} // namespace

// Only the address is kept, so the type has to outlive every later use of the screen.
void SetScreenFadeType(const Type& type) {
    State().FadeType = &type;
}

std::string GetLoadingText() {
    return Extensions::StringExtensions::Localize(SimpleLoadingScreenLabel::Loading);
}

bool IsLoadingShown() {
    return State().Camera && State().Camera->IsActiveInHierarchy();
}

Kelvo::Font& GetLoadingFont() {
    // A default font is kept like a found one: a localized font that becomes available later is
    // not looked for while the default is alive.
    if (!IsAlive(State().Font)) {
        const Ptr<Kelvo::Font> found = FindLoadingFont();
        State().Font = found ? *found : Kelvo::Font::GetDefault();
    }
    return *State().Font;
}

void CreateLoadingScreen(Ptr<Kelvo::RenderTexture> renderTexture, std::string_view mediaName) {
    if (State().Camera && !IsImmersive()) {
        throw InvalidOperationException(
            "Trying to create 'SceneLoadingCamera' GameObject when showing {0}, SceneLoadingCamera already exists.",
            mediaName);
    }
    if (State().Camera) {
        ShowAgain();
        return;
    }
    CreateCamera(renderTexture);
    RecreateLoadingLabel();
    // Needs the label's position, so it has to come after RecreateLoadingLabel.
    State().Camera->GetTransform().LookAt(State().Label->GetTransform().GetPosition());
    if (IsImmersive()) {
        FadeIn();
    }
}

void DestroyLoadingScreen() {
    StopRecentring();
    if (!State().CameraFade) {
        DestroyAndForget(State().Camera);
        DestroyAndForget(State().Label);
        DestroyAndForget(State().CameraParent);
        return;
    }
    // Ends a fade-in that may still be running. The field was set through GetOrAddFade, so a fade
    // type is known and the call below can add a new component.
    State().CameraFade->DestroyImmediate();
    if (IsLoadingShown()) {
        GetOrAddFade()->FadeOutOver(FadeTime, OnFadedOut);
    } else {
        // Nothing is visible to fade, so OnFadedOut will not run, and the label has to be removed
        // here.
        DestroyAndForget(State().Label);
    }
}

void RecreateLoadingLabel() {
    DestroyAndForget(State().Label);
    GameObject& object = CreateUnderGUIRoot("SceneLoadingLabel");
    State().Label = object;
    object.SetLayer(LoadingLayer);
    object.GetTransform().SetLocalPosition({0, 0, 350});
    // A widget is drawn on the layer of its panel.
    object.AddComponent<Kelvo::UIPanel>();

    Kelvo::UILabel& label = object.AddComponent<Kelvo::UILabel>();
    label.SetFont(GetLoadingFont());
    FontScaler::ApplyAdjustedFontSize(label, FontSize);
    label.SetAlignment(Kelvo::TextAlignment::Center);
    label.SetDimensions(200, 100);
    label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
    // Without a localization helper the label shows the loading text as GetLoadingText gives it.
    const auto localization = LocalizationHelper::GetDefault();
    label.SetText(localization ? localization->UpdateUILabelText(GetLoadingText(), nullptr) : GetLoadingText());
}

void HideCamera() {
    if (State().Camera) {
        State().Camera->SetActive(false);
    }
}

void ShowCamera() {
    if (State().Camera && State().Label && !FatalError::HasDefault()) {
        State().Camera->SetActive(true);
    }
}

} // namespace Zemra::Zarar::Helpers::SimpleLoadingScreen
