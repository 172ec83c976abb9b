/*
 * Registers the hand controller and both rig components by passing their classes as template
 * arguments to one `RegisterType` call.
 */
#include "views/player/hands/HandTypes.h"

#include "views/player/hands/HandRigComponents.h"
#include "views/player/hands/SixenseHandController.h"

namespace Zemra::Zarar::Views {

void RegisterPlayerHandTypes() {
    RegisterType<SixenseHandController, Components::AdjustHandJointRootPosition, Components::HandFollowGvrController>();
}

} // namespace Zemra::Zarar::Views
