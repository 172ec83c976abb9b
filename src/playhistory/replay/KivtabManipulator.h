#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::PlayHistory {

/// Raises or lowers the tablet when a replay is stuck, since the recorded interaction may only work the other way.
class KivtabManipulator : public Object {
public:
    void Init(IEngine& engine, ViewModels::Action& showKivtabClick, ViewModels::Action& hideKivtabClick,
              int manipulationLimit, double waitAfterManipulation);

    bool IsManipulationDone(double deltaTime);
    /// False once the limit is reached, or when the tablet cannot be moved. The first try only lets the stuck action
    /// run again.
    bool TryManipulate(double deltaTime);
    void Reset() { _manipulationCount = 0; }

private:
    /// False when the click has nothing to press.
    bool Run(ViewModels::Action& click);

    Weak<IEngine> _engine;
    Ref<ViewModels::Action> _showClick;
    Ref<ViewModels::Action> _hideClick;
    Weak<ViewModels::Action> _currentClick;
    double _waitAfterManipulation = 0;
    double _pendingWait = 0;
    int _manipulationLimit = 0;
    int _manipulationCount = 0;
};

} // namespace Zemra::Zarar::Core::PlayHistory
