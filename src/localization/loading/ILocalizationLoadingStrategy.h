#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"
#include "platform/system/Application.h"

namespace Zemra::Zarar::Core::LocalizationLoading {

/// Hides from start-up where the translations come from. It is shown every document that is loaded, is told when
/// each kind of document is complete, and at last fills the engine's localization helper.
class ILocalizationLoadingStrategy {
public:
    virtual ~ILocalizationLoadingStrategy() = default;

    /// Takes a document that has been migrated. One that needs no documents leaves these four as they are.
    virtual void ProcessXml(std::string_view /*xml*/) {}
    virtual void FinishedProcessingEngineXml() {}
    virtual void FinishedProcessingExternalXmls() {}
    virtual void FinishedProcessingQuizBlocks() {}

    /// Advances with the engine's routines, for as long as the strategy lives.
    virtual Task<> LoadLocalizations(IEngine& engine, Interfaces::ISetup& setup, Kelvo::RuntimePlatform platform) = 0;
};

} // namespace Zemra::Zarar::Core::LocalizationLoading
