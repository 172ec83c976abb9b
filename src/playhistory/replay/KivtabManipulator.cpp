#include "playhistory/replay/KivtabManipulator.h"

#include "engine/IEngine.h"
#include "playhistory/actions/Click.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Core::PlayHistory {

void KivtabManipulator::Init(IEngine& engine, ViewModels::Action& showKivtabClick, ViewModels::Action& hideKivtabClick,
                             int manipulationLimit, double waitAfterManipulation) {
    _engine = engine;
    _showClick = showKivtabClick;
    _hideClick = hideKivtabClick;
    _manipulationLimit = manipulationLimit;
    _waitAfterManipulation = waitAfterManipulation;
}

bool KivtabManipulator::IsManipulationDone(double deltaTime) {
    _pendingWait = std::max(0.0, _pendingWait - deltaTime);
    return !_currentClick || (!_currentClick->IsRunning() && _pendingWait <= 0);
}

bool KivtabManipulator::TryManipulate(double deltaTime) {
    const auto hand = _engine->GetPlayer() ? _engine->GetPlayer()->GetLeftHand() : nullptr;
    // Without a tablet in the left hand there is nothing to raise or lower, so the stalled action is forced at once.
    if (_manipulationCount >= _manipulationLimit || !hand || !hand->IsHoldingKivtab()) {
        return false;
    }
    if (IsManipulationDone(deltaTime) && _manipulationCount++ > 0) {
        return Run(hand->IsKivtabEnlarged() ? *_hideClick : *_showClick);
    }
    return true;
}

bool KivtabManipulator::Run(ViewModels::Action& click) {
    if (!click.IsActive()) {
        click.Activate();
    }
    // A tablet whose first page has no button to put it away cannot be lowered: a click on nothing would never end,
    // and the stuck action is forced through instead, as without a tablet.
    if (const auto press = Cast<ViewModels::Actions::Click>(click);
        press && !press->TryFindTarget() && !Cast<ViewModels::GUI::GUIButton>(press->GetTarget())) {
        click.Deactivate();
        return false;
    }
    click.Completed = {this, [this] { _pendingWait += _waitAfterManipulation; }};
    click.Invoke();
    _currentClick = click;
    return true;
}

} // namespace Zemra::Zarar::Core::PlayHistory
