#pragma once

#include "engine/Forward.h"
#include "views/player/settings/IPlayerSetting.h"

namespace Zemra::Zarar::Views::PlayerSetting {

/// A setting belongs to one player view: `Make<HandSetting>(playerView)`.
class BasePlayerSetting : public Object {
    PLAIN_OBJECT(BasePlayerSetting, Object)

public:
    void Init(PlayerView& playerView);

protected:
    PlayerView& GetPlayerView() const;
    Kelvo::GameObject& GetPlayerObject() const;
    IEngine& GetEngine() const;

private:
    Weak<PlayerView> _playerView;
};

/// Takes the hands from the simulation's asset "Hands".
class HandSetting : public BasePlayerSetting, public Interfaces::IHandSetting {
    PLAIN_OBJECT(HandSetting, BasePlayerSetting)

public:
    void Show() override {}
    void Hide() override {}
    Kelvo::GameObject& InstantiateHandGameObject() override;
};

/// Input by a pointer, whose rays the hands must never block.
class MouseInputSetting : public BasePlayerSetting, public Interfaces::IInputSetting {
    PLAIN_OBJECT(MouseInputSetting, BasePlayerSetting)

public:
    void Show() override {}
    void Hide() override {}
    void SetupHandsGameObject(Kelvo::GameObject& handsGO) override;
    /// The pointer stays on: interactive media and the tablet need its clicks.
    void EnableInput(bool /*isEnabled*/) override {}
    bool IsCrosshairAllowed() const override { return true; }
};

} // namespace Zemra::Zarar::Views::PlayerSetting
