/*
 * Ties a setting to its player view and reaches the player's object and the engine through it, so
 * Init must run before the getters are used.
 */
#include "views/player/settings/BasePlayerSetting.h"

#include "engine/IEngine.h"
#include "platform/physics/Collider.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views::PlayerSetting {

void BasePlayerSetting::Init(PlayerView& playerView) {
    Super::Init();
    _playerView = &playerView;
}

PlayerView& BasePlayerSetting::GetPlayerView() const {
    // The reference is weak and isn't checked here, so the view must still exist at each call.
    return *_playerView;
}

Kelvo::GameObject& BasePlayerSetting::GetPlayerObject() const {
    const Ptr<Kelvo::GameObject> player = GetPlayerView().GetGameObject();
    if (!player) {
        throw PlatformException("The player has no scene object yet.");
    }
    return *player;
}

IEngine& BasePlayerSetting::GetEngine() const {
    return GetPlayerView().GetEngineRoot();
}

Kelvo::GameObject& HandSetting::InstantiateHandGameObject() {
    // Looked up anew each time, so the asset must be loaded at every call, and the caller gets a
    // new instance.
    const Ptr<Kelvo::GameObject> hands = GetEngine().FindAsset("Hands");
    if (!hands) {
        throw PlatformException(
            "Please include the 'Hand' asset. Could not load hands, because the Asset was not loaded.");
    }
    return hands->Instantiate();
}

void MouseInputSetting::SetupHandsGameObject(Kelvo::GameObject& handsGO) {
    for (const Ptr<Kelvo::Collider> collider : handsGO.GetComponentsInChildren<Kelvo::Collider>()) {
        // Disabling is enough to let rays pass, and the colliders stay on the hands.
        collider->SetEnabled(false);
    }
}

} // namespace Zemra::Zarar::Views::PlayerSetting
