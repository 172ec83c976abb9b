#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "engine/services/IPauseManager.h"
#include "foundation/host/External.h"

namespace Zemra::Zarar::Helpers {

/// Carries out what entering and leaving each pause state means: for the sound, the time scale, the minutes
/// played, analytics and the host.
class PauseManager : public DependencyObject, public Interfaces::IPauseManager {
    OBJECT(PauseManager, DependencyObject)

public:
    static const Property<PauseState> StateProperty;

    void Init(IEngine& engine);

    void Initialize() override;
    PauseState GetState() const override { return Get(StateProperty); }
    void SetState(PauseState state) override { Set(StateProperty, state); }
    /// For an engine that goes while paused or frozen: gives back the sound and the time scale that the pause took,
    /// which belong to the whole process and so to the next lab, without telling anyone of a resume.
    void Release();

private:
    void OnStateChanged(PauseState oldState, PauseState newState);
    void Pause();
    void Resume();
    void Freeze();
    void Unfreeze();
    void TellHost(External::SimulationEvent event) const;

    Weak<IEngine> _engineRoot;
    bool _isInitialized = false;
    float _defaultTimeScale = 1;
    float _audioListenerVolume = 1;
};

} // namespace Zemra::Zarar::Helpers
