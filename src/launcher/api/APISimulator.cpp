/*
 * Registers the simulation list's getter, and nothing else, with the type builder.
 */
#include "launcher/api/APISimulator.h"

namespace Quintor::Portix::Menu::Scripts {

void APISimulator::Describe(TypeBuilder<APISimulator>& type) {
    type.Member("GetSimulationList", &APISimulator::GetSimulationList);
}

} // namespace Quintor::Portix::Menu::Scripts
