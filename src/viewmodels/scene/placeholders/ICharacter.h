#pragma once

#include "core/properties/IDependencyObject.h"
#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Interfaces {

/// Someone whom a script can send somewhere: the player or the assistant.
class ICharacter : public virtual IDependencyObject {
public:
    virtual bool IsMoving() const = 0;
    virtual void MoveTo(Ptr<ViewModels::Element> element, Model::Vector2 location, bool instant,
                        const Callback& onMoveCompleted) = 0;

    Event<ICharacter&> IsMovingChanged;
};

} // namespace Zemra::Zarar::Interfaces
