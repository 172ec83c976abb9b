/*
 * Describes the seven typed lists of `FsmVariables`, the same ones that `Get` searches by name and
 * extends when a name is missing.
 */
#include "platform/statemachine/FsmVariables.h"

namespace Kelvo {

void FsmVariables::Describe(TypeBuilder<FsmVariables>& type) {
    type.Field("Floats", &FsmVariables::Floats)
        .Field("Ints", &FsmVariables::Ints)
        .Field("Bools", &FsmVariables::Bools)
        .Field("Strings", &FsmVariables::Strings)
        .Field("Colors", &FsmVariables::Colors)
        .Field("Vectors", &FsmVariables::Vectors)
        .Field("Objects", &FsmVariables::Objects);
}

} // namespace Kelvo
