#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"
#include "platform/math/Vector.h"

namespace Zemra::Zarar::Components {

/// The argument of "OnHover_Hand" and "OnPress_Hand".
class HandClickArgs : public Object {
    PLAIN_OBJECT(HandClickArgs, Object)

public:
    void Init(Model::HandType hand, bool isOver, float x, float y) {
        Hand = hand;
        IsOver = isOver;
        Pos = {x, y};
    }

    Model::HandType Hand = Model::HandType::Unknown;
    /// Whether the hover or the press begins.
    bool IsOver = false;
    /// On the screen.
    Kelvo::Vector2 Pos;
};

} // namespace Zemra::Zarar::Components
