#include "playhistory/replay/Clickers.h"

#include "viewmodels/scene/elements/IClickable.h"

namespace Zemra::Zarar::Core::PlayHistory {

void ViewModelClicker::Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                             bool) {
    clickable.OnGameObjectClick(hand, false);
    onFinished();
}

} // namespace Zemra::Zarar::Core::PlayHistory
