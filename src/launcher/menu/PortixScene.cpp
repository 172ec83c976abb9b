/*
 * Keeps one menu root alive across scene loads, hides and shows the menu below it, and runs the
 * gesture for testing mode. A root registers itself on creation; when one is registered already,
 * the new copy is switched off and the kept one turned on. Hiding and showing act on the first
 * camera's object, which is looked up when first needed and then remembered. The gesture is a
 * routine spread over frames that clears the production flag.
 */
#include "launcher/menu/PortixScene.h"

#include "foundation/environment/KelvoHelper.h"
#include "foundation/scene/ReloadSurvivors.h"
#include "launcher/api/LanguageManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Time.h"
#include "settings/Setup.h"
#include "views/player/vr/VrInfo.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

/// Holding Home and App longer than this switches testing mode on.
constexpr float CheatHoldSeconds = 8;

void LogRoot(std::string_view message) {
    Zemra::Zarar::Helpers::Logging::DebugHelper::Log(Zemra::Zarar::LogCategory::Platform, message);
}

bool IsShiftCHeld() {
    using Kelvo::Input::GetKey;
    return (GetKey(Kelvo::KeyCode::LeftShift) || GetKey(Kelvo::KeyCode::RightShift)) && GetKey(Kelvo::KeyCode::C);
}

} // namespace

void PortixScene::Describe(TypeBuilder<PortixScene>& type) {
    type.Field("IsSavingEnabled", &PortixScene::IsSavingEnabled)
        .Member("IsProductionSession", &PortixScene::IsProductionSession)
        .Member("IsDemoMode", &PortixScene::IsDemoMode)
        .Field("whiteSphere", &PortixScene::whiteSphere)
        .Field("cheatCodeAudioClip", &PortixScene::cheatCodeAudioClip)
        .Method("ActivateCheatCode", &PortixScene::ActivateCheatCode);
}

void PortixScene::OnCreate() {
    RegisterOrGiveWay(*this);
}

void PortixScene::OnStart() {
    // A value given through SetProductionSession before the start does not last, as it is
    // overwritten here.
    _isProductionSession = true;
    Zemra::Zarar::Helpers::KelvoHelper::SetIsKelvoAvailable(true);
}

void PortixScene::OnApplicationPause(bool isPaused) {
    if (!isPaused) {
        Zemra::Zarar::Settings::Setup::Default().RefreshHandedness();
    }
}

bool PortixScene::IsTurnedOn() {
    const Ptr<Kelvo::GameObject> main = GetMainObject();
    // Only the object's own switch counts, not that of its parents; with no camera below the root
    // the answer is false.
    return main && main->IsActiveSelf();
}

void PortixScene::ActivateCheatCode() {
    (void)StartRoutine(CheatCodeRoutine());
}

Routine PortixScene::CheatCodeRoutine() {
    namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;
    if (!_isProductionSession) {
        co_return;
    }
    LogRoot("Cheat code activation start");
    const float startTime = Kelvo::Time::GetTime();
    // The wait ends when either button is let go, not at 8 s, so the mode comes on at release: 9 s
    // of holding is enough, exactly 8 s is not, and after 3 s Shift and C decide.
    while (VrInfo::GetHomeButton() && VrInfo::GetAppButton()) {
        LogRoot(Format("tick: {0}", startTime));
        co_yield NextFrame;
    }
    if (!(Kelvo::Time::GetTime() - startTime > CheatHoldSeconds || IsShiftCHeld())) {
        LogRoot("Cheat code activation end");
        co_return;
    }
    // Cleared before the signal's waits, so that a gesture made meanwhile ends at the first check.
    _isProductionSession = false;
    ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::SetDebugMode(true);
    LogRoot("Running on testing mode");
    // SignalTestingMode uses both without checking them, so they are checked here.
    if (cheatCodeAudioClip && whiteSphere) {
        co_yield SignalTestingMode();
    }
    LogRoot("Cheat code activation end");
}

Routine PortixScene::SignalTestingMode() {
    const Ptr<Kelvo::Renderer> renderer = whiteSphere->GetComponentInChildren<Kelvo::Renderer>(true);
    // Held across the waits, so that the colour can be put back without asking the sphere again.
    // With no renderer the sound plays alone.
    const Ref<Kelvo::Material> material = renderer ? Ref<Kelvo::Material>(&renderer->GetMaterial()) : nullptr;
    const Kelvo::Color remembered = material ? material->GetColor() : Kelvo::Color::White;
    if (material) {
        material->SetColor(Kelvo::Color::Red);
    }
    const Kelvo::Vector3 position = whiteSphere->GetTransform().GetPosition();
    Kelvo::AudioSource::PlayClipAtPoint(*cheatCodeAudioClip, position, 4);
    co_yield WaitForSeconds{0.2f};
    Kelvo::AudioSource::PlayClipAtPoint(*cheatCodeAudioClip, position, 4);
    // Red lasts about 0.5 s in all: 0.2 s up to the second clip and 0.3 s after it.
    co_yield WaitForSeconds{0.3f};
    if (material) {
        material->SetColor(remembered);
    }
}

void PortixScene::HasInstance(PortixScene& self) {
    KelvoBehaviourSingletonPersistent::HasInstance(self);
    // This copy goes dark, and the menu kept from before is shown in its place.
    GetGameObject().SetActive(false);
    if (const Ptr<PortixScene> registered = Instance()) {
        registered->TurnOn();
    }
}

Ptr<Kelvo::GameObject> PortixScene::GetMainObject() {
    if (const Ptr<Kelvo::GameObject> cached = _mainObject.Get(); cached && !cached->IsDestroyed()) {
        return cached;
    }
    // `true` takes in inactive objects: after TurnOff the camera's object is inactive, and TurnOn
    // must still find it.
    const Ptr<Kelvo::Camera> camera = GetComponentInChildren<Kelvo::Camera>(true);
    _mainObject = camera ? &camera->GetGameObject() : nullptr;
    return _mainObject.Get();
}

void PortixScene::TurnOff() {
    if (const Ptr<Kelvo::GameObject> main = GetMainObject()) {
        main->SetActive(false);
    }
    // Done at each TurnOff, even with no camera found, so that children added since the last one
    // are covered too.
    KeepThroughReloads(GetGameObject());
}

void PortixScene::KeepThroughReloads(Kelvo::GameObject& object) {
    // The simulation that starts now ends in a reload, which spares only the objects it is told of, one by one.
    Zemra::Zarar::ReloadSurvivors::Add(object);
    for (const Ptr<Kelvo::Transform> child : object.GetTransform().GetChildren()) {
        KeepThroughReloads(child->GetGameObject());
    }
}

void PortixScene::TurnOn() {
    if (const Ptr<Kelvo::GameObject> main = GetMainObject()) {
        main->SetActive(true);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
