#pragma once

#include "kit/Kit.h"

namespace Quintor::Portix::Menu::Scripts {

/// The state of one content check: whether it runs, found newer content, and has ended.
class CheckNewAssetsResult : public Object {
    OBJECT(CheckNewAssetsResult, Object)

public:
    bool IsCheckingAsset = false;
    bool IsNewAssetsAvailable = false;
    bool IsDoneChecking = false;
};

} // namespace Quintor::Portix::Menu::Scripts
