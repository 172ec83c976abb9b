/*
 * Replaces the running engine by one freshly loaded from text. The three public calls differ in
 * the mode they demand, read from whether a builder is present, and in the mode they load; all of
 * them end in LoadAgain. It checks the setup and the bootstrap, tears down the old builder and
 * engine, waits for the dispatcher where needed, cleans the scene and then loads. That order
 * matters, since after the teardown there is nothing left to go back to.
 */
#include "authoring/remote/PlayModeCommunicationService.h"

#include "authoring/protocol/BuilderEngineLoader.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/protocol/CommunicationManager.h"
#include "engine/services/IEngineHost.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/threading/KelvoThreadDispatcher.h"
#include "settings/Setup.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

using Core::EngineLoading::DefaultBuilderEngineLoader;
using Core::EngineLoading::IBootstrapper;
using Helpers::Logging::DebugHelper::Log;

namespace {

/// The simulation's bootstrap is the host of the running engine; it is also what loads an engine in builder mode.
IBootstrapper& GetDefaultBootstrapper() {
    // The host need not be a bootstrap; the cast gives null then, and the caller gets an exception
    // rather than a null reference.
    const Ptr<IBootstrapper> bootstrapper = Cast<IBootstrapper>(Zarar::Interfaces::IEngineHost::GetDefault());
    if (!bootstrapper) {
        throw Core::Exceptions::BuilderException("There is no bootstrap that could load the engine.");
    }
    return *bootstrapper;
}

// Replaces whatever standard exception the settings raise by a BuilderException, so callers meet
// one kind of error here.
Settings::Setup& GetSetup() {
    try {
        return Settings::Setup::Default();
    } catch (const std::exception&) {
        throw Core::Exceptions::BuilderException("GetSetup cannot find a suitable setup.");
    }
}

} // namespace

// A reload goes from builder mode to builder mode, so it demands a builder and asks for one again.
Task<> PlayModeCommunicationService::Reload(std::string engineXml, std::optional<std::string> quizBlockXml) {
    if (!_builder) {
        throw InvalidOperationException("Builder must not be null when reloading.");
    }
    co_await LoadAgain(std::move(engineXml), std::move(quizBlockXml), true);
}

Task<> PlayModeCommunicationService::SwitchToPlayMode(std::string engineXml, std::optional<std::string> quizBlockXml) {
    Log(LogCategory::PlatformBuilder, "SwitchToPlayMode");
    if (!_builder) {
        throw InvalidOperationException("Builder must not be null when switching to Play mode.");
    }
    co_await LoadAgain(std::move(engineXml), std::move(quizBlockXml), false);
}

// The reverse test of the other two calls: a builder still present means that editing is already
// under way.
Task<> PlayModeCommunicationService::SwitchToBuilderMode(std::string engineXml,
                                                         std::optional<std::string> quizBlockXml) {
    Log(LogCategory::PlatformBuilder, "SwitchToBuilderMode");
    if (_builder) {
        throw InvalidOperationException("Builder must be null when switching to Builder mode.");
    }
    co_await LoadAgain(std::move(engineXml), std::move(quizBlockXml), true);
}

Task<> PlayModeCommunicationService::LoadAgain(std::string engineXml, std::optional<std::string> quizBlockXml,
                                               bool builderMode) {
    // The manager lets go of this service when it is cleared; the call still has to answer.
    const Ref<PlayModeCommunicationService> self = this;
    // Both lookups can throw, so they stand before TearDown; moved below it, a failure would leave
    // no engine running.
    Settings::Setup& setup = GetSetup();
    IBootstrapper& bootstrapper = GetDefaultBootstrapper();
    // Taken before the teardown and held strongly, so that the old engine can still be asked
    // afterwards whether it is destroyed. It is null when no engine was running.
    const Ref<ViewModels::Engine> closing =
        ViewModels::Engine::HasDefault() ? &ViewModels::Engine::GetDefault() : nullptr;
    TearDown();
    // A message is handled inside a call of the platform into the program, as a click is, so the engine closes only
    // once that call is over; the scene is cleaned up and the next engine begins after it.
    if (closing && !closing->IsDestroyed()) {
        // The source is copied into the queued action, and both copies complete the same task. The
        // coroutine resumes once the dispatcher has run the action.
        const TaskSource<> closed;
        Zarar::Components::Threading::KelvoThreadDispatcher::DefaultInstance().EnqueueAction(
            [closed] { closed.SetResult(); });
        co_await closed.GetTask();
    }
    // Must come after the wait, or the scene would be cleaned while the old engine is still
    // closing.
    bootstrapper.CleanupScene();
    const Ref<DefaultBuilderEngineLoader> loader = Make<DefaultBuilderEngineLoader>(setup, bootstrapper);
    co_await loader->LoadEngineFromXml(std::move(engineXml), std::move(quizBlockXml), builderMode);
}

// Goes from the outside in: services first, then the builder, then the scene and the engine.
void PlayModeCommunicationService::TearDown() {
    // Held strongly because the member is weak and the clearing below could otherwise release the
    // builder before Destroy is called on it.
    const Ref<Interfaces::IBuilder> builder = _builder.Get();
    Managers::CommunicationManager::GetInstance().Clear();
    if (builder) {
        builder->Destroy();
    }
    // From here on this service counts as being in play mode, since the public calls test this
    // member.
    _builder = nullptr;
    if (ViewModels::Engine::HasDefault()) {
        const Ref<ViewModels::Engine> engine = &ViewModels::Engine::GetDefault();
        if (const Ptr<ViewModels::Collections::SceneCollection> scenes = engine->GetScenes()) {
            if (const Ref<ViewModels::Scene> current = scenes->GetCurrentScene().Get()) {
                // The current scene is hidden and deactivated while its engine still exists.
                current->Hide();
                current->Deactivate();
            }
        }
        engine->Destroy();
    }
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
