#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Interfaces {

class IClickable;

/// Clicks in place of the learner. Such a click is not recorded.
class IPlayHistoryClicker {
public:
    virtual ~IPlayHistoryClicker() = default;
    virtual void Click(IClickable& clickable, Model::HandType hand, const Callback& onFinished, bool rotateTowards) = 0;
};

} // namespace Zemra::Zarar::Interfaces
