/*
 * Turns each change of one state property into its effects on sound, time, analytics, the host and
 * the keyboard. The change handler undoes the old state before it applies the new one. Freeze lies
 * on top of a pause: the sound follows Play, while the time scale follows Freeze. Init has to come
 * first, since the handlers use the engine without a test.
 */
#include "engine/services/PauseManager.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/services/ServiceFactories.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::Helpers {

namespace {

void CaptureKeyboard(const IEngine& engine, bool isCaptured) {
    if (const auto accessibility = engine.GetIoCContainer()->GetInstance<Interfaces::IAccessibilitySwitch>()) {
        accessibility->SetWebGLKeyboard(isCaptured);
    }
}

} // namespace

const Property<PauseState> PauseManager::StateProperty{
    {.Flags = Flag::NonPersistent, .Changed = &PauseManager::OnStateChanged}};

void PauseManager::Describe(TypeBuilder<PauseManager>& type) {
    type.Implements<Interfaces::IPauseManager>().Property("State", StateProperty);
}

void PauseManager::Init(IEngine& engine) {
    Super::Init(engine.GetMarkupExtensionFactory());
    _engineRoot = engine;
}

void PauseManager::Initialize() {
    // While frozen the scale is 0, and the freeze has noted the one to return to.
    if (GetState() != PauseState::Freeze) {
        _defaultTimeScale = _engineRoot->GetTimeScale();
    }
    _isInitialized = true;
    SetState(PauseState::Play);
    _engineRoot->SetIsPlayerStart(true);
}

void PauseManager::OnStateChanged(PauseState oldState, PauseState newState) {
    // Play to Freeze runs Pause, then Freeze. Freeze to Play runs Unfreeze, then Resume. Freeze to
    // a state that is neither runs Unfreeze alone, so the sound stays off.
    if (oldState == PauseState::Play) {
        Pause();
    } else if (oldState == PauseState::Freeze) {
        Unfreeze();
    }

    if (newState == PauseState::Freeze) {
        Freeze();
    } else if (newState == PauseState::Play) {
        Resume();
    }
}

void PauseManager::Release() {
    const Ptr<IEngine> engine = _engineRoot;
    // In Play the noted volume may be out of date, or still the initial 1, so it is not written
    // back.
    if (!engine || GetState() == PauseState::Play) {
        return;
    }
    engine->SetAudioListenerVolume(_audioListenerVolume);
    if (GetState() == PauseState::Freeze) {
        engine->SetTimeScale(_defaultTimeScale);
    }
}

void PauseManager::Pause() {
    _engineRoot->GetAnalyticsManager()->GetPlatform()->SendPauseSignal();
    // Read before the mute, or Resume would bring back 0.
    _audioListenerVolume = _engineRoot->GetAudioListenerVolume();
    _engineRoot->SetAudioListenerVolume(0);
    _engineRoot->GetTime()->UpdateTotalMinutesPlayed();
    TellHost(External::SimulationEvent::Paused);
    CaptureKeyboard(*_engineRoot, false);
}

void PauseManager::Resume() {
    _engineRoot->GetAnalyticsManager()->GetPlatform()->SendResumeSignal();
    _engineRoot->SetAudioListenerVolume(_audioListenerVolume);
    _engineRoot->GetTime()->SetPlayerTime();
    TellHost(External::SimulationEvent::Resumed);
    CaptureKeyboard(*_engineRoot, true);
}

void PauseManager::Freeze() {
    // Once initialized, the manager keeps the scale that Initialize noted, and Unfreeze returns to
    // that one.
    if (!_isInitialized) {
        _defaultTimeScale = _engineRoot->GetTimeScale();
    }
    _engineRoot->SetTimeScale(0);
    External::Simulation::Paused();
}

void PauseManager::Unfreeze() {
    External::Simulation::Resumed();
    _engineRoot->SetTimeScale(_defaultTimeScale);
    _engineRoot->GetGUI()->RefreshAll();
}

void PauseManager::TellHost(External::SimulationEvent event) const {
    // A replay raises no event here, but Freeze and Unfreeze call the host in either mode.
    if (!_engineRoot->GetReplayMode()) {
        External::Simulation::TriggerEvent(event, *_engineRoot);
    }
}

} // namespace Zemra::Zarar::Helpers
