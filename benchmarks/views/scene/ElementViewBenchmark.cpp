/*
 * Measures how the time to show a scene grows with the number of elements in it. A document and a
 * room of game objects are generated with matching names, so that each element finds an object of
 * its own. The registry and the document text are set up once for a size, while the room, the
 * model and the engine are made anew for every round. Whatever the last round leaves is torn down
 * before the globals are reset.
 */
#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/ViewlessDrivers.h"

#include "app/Modules.h"
#include "core/IoCContainer.h"
#include "engine/document/EngineDocument.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/scene/base/SceneViewTypes.h"

namespace {

using namespace Zemra::Zarar;
using ViewModels::Engine;

constexpr int SmallSize = 500;

/// N sibling elements on one bench, each taking its own object of the scene, the way a lab's room holds its props.
std::string MakeDocument(int count) {
    std::string text = R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab"><Elements>
        <Element Id="Bench" GameObjectId="Bench"><Elements>)";
    for (int index = 0; index < count; ++index) {
        // Every # is replaced, so index 3 gives Cup3 both as the element's id and as the name of
        // its object.
        text += Text::Replace(R"(<Element Id="Cup#" GameObjectId="Cup#" Position="0,0" IsClickable="true"/>)", "#",
                              std::to_string(index));
    }
    return text + "</Elements></Element></Elements></Scene></Scenes></Engine>";
}

Kelvo::GameObject& BuildRoom(int count) {
    Kelvo::GameObject& bench = Kelvo::GameObject::Create("Bench");
    bench.AddComponent<Kelvo::BoxCollider>().SetSize({4, 1, 2});
    for (int index = 0; index < count; ++index) {
        // The name has to equal the GameObjectId that MakeDocument writes for the same index, and
        // the parent has to be the bench, as in the document.
        Kelvo::GameObject& cup = Kelvo::GameObject::Create("Cup" + std::to_string(index), bench.GetTransform());
        cup.AddComponent<Kelvo::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    }
    return bench;
}

/// Shows the lab's scene with real element views, up to every element standing on its object.
double SecondsToShow(int count) {
    Modules::RegisterTypes();
    Kelvo::Debug::SetConsoleEnabled(false);
    Testing::LoadSetup();
    const Ref<Core::IoCContainer> registry = Core::IoCContainer::GetGlobalInstance();
    Core::EngineIoCMapper(*registry).RegisterCoroutineManager(*Make<Core::CoroutineManager>(false));
    Modules::RegisterEngineMappings(*registry);
    Views::RegisterSceneViewMappings(*registry);
    std::vector<std::string> playback;
    Testing::RegisterViewlessDrivers(*registry, playback);
    const std::string document = MakeDocument(count);
    Ref<Model::EngineModel> model;
    Weak<Kelvo::GameObject> room;

    const double seconds = Bench::SecondsOfPrepared([&] {
        // The engine of the round before is still the default one. It is destroyed first, then its
        // room, and only then are unreferenced objects freed, so that no round starts with
        // leftovers of another.
        if (Engine::HasDefault()) {
            Engine::GetDefault().Destroy();
        }
        if (room) {
            room->DestroyImmediate();
        }
        FreeUnreferencedObjects();
        room = BuildRoom(count);
        // Parsing happens in the preparation, so the work covers building and starting the engine
        // but not reading the document. The model is held outside the lambda because the work uses
        // it after the preparation has returned.
        model = Core::EngineDocument::DeserializeEngineModel(document, false);
        return [&] {
            const Engine::Collaborators collaborators{.IoCContainer = registry,
                                                      .Setup = Settings::Setup::Default(),
                                                      .LoaderHelper = Helpers::WWWLoaderHelper::Default()};
            const auto engine =
                Make<Engine>(*model, collaborators, Engine::FileMetaData(), *Make<Core::KelvoTimeProvider>());
            // The local reference ends with the work; being the default is how the next
            // preparation, or the teardown below, finds this engine again.
            Engine::SetDefault(*engine);
            engine->PreInitialize();
            engine->Activate();
            engine->StartInitialize();
            // Five ticks of 0.02 seconds advance the engine by 0.1 simulated seconds, the same at
            // every size.
            for (int step = 0; step < 5; ++step) {
                engine->FixedTick(0.02);
            }
        };
    });
    // Preparations clean up only after the round before them, so the last round's engine and room
    // are left to this code.
    if (Engine::HasDefault()) {
        Engine::GetDefault().Destroy();
    }
    if (room) {
        room->DestroyImmediate();
    }
    model = nullptr;
    FreeUnreferencedObjects();
    ResetGlobals();
    return seconds;
}

} // namespace

RATIO(ElementViewsShowGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(SmallSize, &SecondsToShow);
}
