/*
 * Loads the translations in two stages: first the language's files into the engine's localization
 * helper, then the device phrases into the phrase helper that hangs on it. LoadLocalizations turns
 * the Load routine into a task on the engine's coroutine manager, and Load drives one loader to
 * its end before it makes the next.
 */
#include "localization/loading/files/LegacyStrategy.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/TaskHelper.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/files/LegacyLocalizationLoader.h"
#include "settings/ISetup.h"

namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading {

Task<> LegacyStrategy::LoadLocalizations(IEngine& engine, ISetup& setup, Kelvo::RuntimePlatform platform) {
    return Helpers::TaskHelper::WrapCoroutine(*engine.GetCoroutineManager(), Load(engine, setup, platform));
}

// The loaders are stepped from here rather than by the scheduler, so that their failures become the task's.
Routine LegacyStrategy::Load(Weak<IEngine> engine, Weak<ISetup> setup, Kelvo::RuntimePlatform platform) {
    const Ref<Helpers::LocalizationHelper> helper = engine->GetLocalizationHelper();
    // The engine's original XML name wins, and the setup's name stands in only when that one is
    // empty.
    const std::string name =
        engine->GetOriginalXMLName().empty() ? setup->GetEngineXML() : engine->GetOriginalXMLName();

    const auto translations = Make<LegacyLocalizationLoader>(*engine, helper);
    // What the loader yields is dropped: each of its steps that does not finish it costs exactly
    // one frame here.
    for (const Routine load = translations->LoadLanguage(name, setup->GetLanguage()); load.MoveNext();) {
        co_yield NextFrame;
    }
    DebugHelper::Log(LogCategory::Translation, "Load Localization Dictionary");

    const auto phrases = Make<LegacyPlatformPhrasesLoader>(*engine, helper->PlatformPhraseHelper);
    for (const Routine load = phrases->LoadPlatformPhrases(setup->IsOVRMode(), platform); load.MoveNext();) {
        co_yield NextFrame;
    }
    DebugHelper::Log(LogCategory::Translation, "Load Platform Phrase Dictionary");
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading
