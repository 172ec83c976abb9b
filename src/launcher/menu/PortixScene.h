#pragma once

#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class AudioClip;
}

namespace Quintor::Portix::Menu::Scripts {

/// The root of the launcher menu, kept across scene loads. It holds the session flags and switches the whole menu
/// off while a simulation runs and on again when the learner comes back.
class PortixScene : public Kelvo::Component, public KelvoBehaviourSingletonPersistent<PortixScene> {
    OBJECT(PortixScene, Kelvo::Component)

public:
    /// Hides and stops the menu: its main object, the first camera's object below the root. Idempotent. The menu
    /// then outlives the reload that ends the simulation.
    void TurnOff();
    void TurnOn();

    /// False in testing mode, which sends the web client to its alternative base.
    bool IsProductionSession() const { return _isProductionSession; }
    void SetProductionSession(bool value) { _isProductionSession = value; }
    /// The catalogue then keeps only the category "Demo".
    bool IsDemoMode() const { return _isDemoMode; }
    void SetDemoMode(bool value) { _isDemoMode = value; }

    /// Offer RESUME on the description page for a simulation that has a save point.
    bool IsSavingEnabled = false;
    /// Lit red, with `cheatCodeAudioClip`, when testing mode comes on.
    Weak<Kelvo::GameObject> whiteSphere;
    Ref<Kelvo::AudioClip> cheatCodeAudioClip;

    /// Whether the menu shows.
    bool IsTurnedOn();

    /// The gesture that switches the session to testing mode: Home and App held for more than 8 s, or let go
    /// while Shift and C are held. It does nothing once testing mode is on.
    void ActivateCheatCode();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool isPaused) override;
    void HasInstance(PortixScene& self) override;

private:
    Ptr<Kelvo::GameObject> GetMainObject();
    static void KeepThroughReloads(Kelvo::GameObject& object);
    Routine CheatCodeRoutine();
    Routine SignalTestingMode();

    Weak<Kelvo::GameObject> _mainObject;
    bool _isProductionSession = true;
    bool _isDemoMode = false;
};

} // namespace Quintor::Portix::Menu::Scripts
