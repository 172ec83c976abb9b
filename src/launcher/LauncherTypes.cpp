/*
 * Hands the launcher's types to `RegisterType` in groups, as template arguments and with no
 * objects passed, then lets the menu register its own, so that one call from outside covers both.
 */
#include "launcher/LauncherTypes.h"

#include "content/portix/ManagerAssetBundle.h"

#include "launcher/api/APIHandler.h"
#include "launcher/api/APIResponseHandler.h"
#include "launcher/api/APISimulator.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/download/DataDownloaderComponent.h"
#include "launcher/explorer/SimpleAssetLoader.h"
#include "launcher/host/ZurozuAppMessageManager.h"
#include "launcher/menu/MenuTypes.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/zurozu/AutomaticFlow.h"

namespace Quintor::Portix {

// The using directive holds for this body only: `DataAndAPI` below is found as
// `Quintor::Portix::Menu::Scripts::DataAndAPI`.
void RegisterLauncherTypes() {
    using namespace Menu::Scripts;
    RegisterType<PortixScene, APISimulator, DataAndAPI::APIHandler, DataAndAPI::APIResponseHandler,
                 DataAndAPI::DataController>();
    RegisterType<DataAndAPI::Course, DataAndAPI::Simulation, Zurozu::ZurozuAppMessageManager>();
    // The leading `::` is needed: inside `Quintor::Portix` a plain `Portix` would name that
    // namespace, not the global one that holds `LanguageManager`.
    RegisterType<::Portix::Menu::Scripts::DataAndAPI::LanguageManager, SimulationObject, Zurozu::AutomaticFlow>();
    RegisterType<Zemra::Zarar::Components::Portix::QuintorPlayerComponentBase,
                 Zemra::Zarar::Components::Portix::DataDownloaderComponent>();
    RegisterType<Zemra::Zarar::Components::Portix::ManagerAssetBundle,
                 Zemra::Zarar::Components::Portix::UnloadAssetBundle,
                 Zemra::Zarar::Components::Portix::UnloadAssetBundleCompressedContents,
                 Zemra::Zarar::Zurozu::AssetExplorer::SimpleAssetLoader>();
    // Runs last, after the groups above; callers of this function need no separate call for the
    // menu types.
    RegisterMenuTypes();
}

} // namespace Quintor::Portix
