#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/ViewlessDrivers.h"

#include "accessibility/KeyboardNavigationController.h"
#include "app/Modules.h"
#include "core/IoCContainer.h"
#include "engine/document/EngineDocument.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/engine/Engine.h"

#include <stdexcept>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using ViewModels::Engine;

/// N elements with tooltips in the lab's scene, each one a stop of keyboard navigation.
std::string MakeDocument(int count) {
    std::string text = R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab"><Elements>)";
    for (int index = 0; index < count; ++index) {
        text += Text::Replace(R"(<Element Id="Cup#" Tooltip="Cup #" IsClickable="true"/>)", "#", std::to_string(index));
    }
    return text + "</Elements></Scene></Scenes></Engine>";
}

/// Rebuilds the list of the lab room once, with every element on it.
double SecondsToRebuild(int count) {
    Modules::RegisterTypes();
    Kelvo::Debug::SetConsoleEnabled(false);
    Testing::LoadSetup(R"(IsAccessibilityMode="true")");
    const Ref<Core::IoCContainer> registry = Core::IoCContainer::GetGlobalInstance();
    Core::EngineIoCMapper(*registry).RegisterCoroutineManager(*Make<Core::CoroutineManager>(false));
    Modules::RegisterEngineMappings(*registry);
    std::vector<std::string> playback;
    Testing::RegisterViewlessDrivers(*registry, playback);
    const Ref<Model::EngineModel> model = Core::EngineDocument::DeserializeEngineModel(MakeDocument(count), false);
    const Engine::Collaborators collaborators{.IoCContainer = registry,
                                              .Setup = Settings::Setup::Default(),
                                              .LoaderHelper = Helpers::WWWLoaderHelper::Default()};
    const auto engine = Make<Engine>(*model, collaborators, Engine::FileMetaData(), *Make<Core::KelvoTimeProvider>());
    Engine::SetDefault(*engine);
    engine->PreInitialize();
    engine->Activate();
    engine->StartInitialize();
    for (int step = 0; step < 5; ++step) {
        engine->FixedTick(0.02);
    }
    const auto navigation = KeyboardNavigationController::GetInstance();
    if (!navigation) {
        throw std::runtime_error("accessibility mode made no keyboard navigation");
    }
    navigation->UpdateNavigatables();
    if (static_cast<int>(navigation->GetNavigatableElements().size()) != count) {
        throw std::runtime_error("the lab room does not list every element");
    }
    // A rebuild comes once, on a change of focus, scene or task, between frames that have walked the rest of the
    // lab: it finds none of its elements in the processor's caches.
    const double seconds = Bench::SecondsFromEmptyCaches([&] { navigation->UpdateNavigatables(); });
    engine->Destroy();
    FreeUnreferencedObjects();
    ResetGlobals();
    return seconds;
}

} // namespace

RATIO(LabRoomRebuildGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(250, &SecondsToRebuild);
}
