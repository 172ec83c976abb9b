/*
 * Holds back one action until the player and, where it has one, its view are ready. Start either
 * runs the action or stores it and listens to the player's IsShowing, whose handler checks again
 * before it runs it.
 */
#include "views/scene/player/PlayerShownWait.h"

#include "engine/IEngine.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views {

void PlayerShownWait::Start(Interfaces::IEngine& engine, const Callback& action) {
    Cancel();
    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    if (!player) {
        return;
    }
    _engine = engine;
    if (IsPlayerShown()) {
        action();
        return;
    }
    _action = action;
    player->AddHandler(ViewModels::Viewable::IsShowingProperty, {this, &PlayerShownWait::OnPlayerIsShowingChanged});
}

void PlayerShownWait::Cancel() {
    // The stored action doubles as the sign that the handler is attached.
    if (!_action) {
        return;
    }
    _action = {};
    if (const Ptr<ViewModels::Player> player = _engine ? _engine->GetPlayer() : nullptr) {
        player->RemoveHandler(ViewModels::Viewable::IsShowingProperty,
                              {this, &PlayerShownWait::OnPlayerIsShowingChanged});
    }
}

bool PlayerShownWait::IsPlayerShown() const {
    const Ptr<ViewModels::Player> player = _engine ? _engine->GetPlayer() : nullptr;
    if (!player || !player->IsShowing()) {
        return false;
    }
    // With a view, the player counts as shown once its view has its camera.
    const Ptr<PlayerView> view = Cast<PlayerView>(player->GetView());
    return !view || view->IsPlayerShown();
}

void PlayerShownWait::OnPlayerIsShowingChanged() {
    if (!IsPlayerShown()) {
        return;
    }
    // Copied because Cancel empties _action. The wait ends before the action runs, so the action
    // may start a new one on this object.
    const Callback action = _action;
    Cancel();
    if (action) {
        action();
    }
}

} // namespace Zemra::Zarar::Views
