#include "playhistory/replay/Clickers.h"

#include "viewmodels/scene/elements/IClickable.h"

namespace Zemra::Zarar::Core::PlayHistory {

void ViewModelClicker::Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                             bool) {
    clickable.OnGameObjectClick(hand, false);
    onFinished();
}

// Until the player's views can be hit by rays, a checked click is delivered like a direct one.
void ColliderClicker::Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished, bool) {
    if (onFinished)
        onFinished();
    clickable.OnGameObjectClick(hand, false);
}

} // namespace Zemra::Zarar::Core::PlayHistory
