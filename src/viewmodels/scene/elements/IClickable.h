#pragma once

#include "model/Enums.h"

namespace Zemra::Zarar::Interfaces {

/// A view model that views and replays can click: an element, a button or a drop-down list.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual void OnGameObjectClick(Model::HandType handType, bool saveInPlayHistory) = 0;
};

} // namespace Zemra::Zarar::Interfaces
