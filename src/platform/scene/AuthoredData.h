#pragma once

#include "kit/Kit.h"

namespace Kelvo {

/// A described object that is part of the component that holds it, like a state of a state machine.
/// Copying the component copies it too, whereas other objects (meshes, materials, clips) are shared.
class AuthoredData : public Object {
    PLAIN_OBJECT(AuthoredData, Object)
};

} // namespace Kelvo
