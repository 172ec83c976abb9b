#include "launcher/LauncherTypes.h"

#include "launcher/api/APIHandler.h"
#include "launcher/api/APIResponseHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/host/ZurozuAppMessageManager.h"
#include "launcher/menu/PortixScene.h"

namespace Quintor::Portix {

void RegisterLauncherTypes() {
    using namespace Menu::Scripts;
    RegisterType<PortixScene, DataAndAPI::APIHandler, DataAndAPI::APIResponseHandler, DataAndAPI::DataController>();
    RegisterType<DataAndAPI::Course, DataAndAPI::Simulation, Zurozu::ZurozuAppMessageManager>();
}

} // namespace Quintor::Portix
