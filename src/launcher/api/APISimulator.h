#pragma once

#include "launcher/api/ApiRecords.h"
#include "platform/scene/Component.h"

namespace Quintor::Portix::Menu::Scripts {

/// A stand-alone source of catalogue data for trying screens without a server: the scene sets its simulations and
/// courses.
class APISimulator : public Kelvo::Component {
    OBJECT(APISimulator, Kelvo::Component)

public:
    std::vector<Ref<DataAndAPI::Simulation>> simulations;
    std::vector<Ref<DataAndAPI::Course>> courses;

    const std::vector<Ref<DataAndAPI::Simulation>>& GetSimulationList() const { return simulations; }
    const std::vector<Ref<DataAndAPI::Course>>& GetCoursesList(bool /*persistent*/) const { return courses; }
};

} // namespace Quintor::Portix::Menu::Scripts
