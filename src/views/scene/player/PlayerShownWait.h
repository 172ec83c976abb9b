#pragma once

namespace Zemra::Zarar::Interfaces {
class IEngine;
}

namespace Zemra::Zarar::Views {

/// Runs a view's set-up that needs the player's camera once the player is shown: at once when it already is,
/// otherwise the first time it comes to be. A view that hides first cancels it.
class PlayerShownWait : public Object {
    PLAIN_OBJECT(PlayerShownWait, Object)

public:
    /// Replaces a wait that has not ended. Nothing happens in an engine without a player.
    void Start(Interfaces::IEngine& engine, const Callback& action);
    void Cancel();
    bool IsWaiting() const { return static_cast<bool>(_action); }

private:
    void OnPlayerIsShowingChanged();
    bool IsPlayerShown() const;

    Weak<Interfaces::IEngine> _engine;
    Callback _action;
};

} // namespace Zemra::Zarar::Views
