#pragma once

#include "localization/loading/ILocalizationLoadingStrategy.h"

namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading {

/// Reads the translation files that lie beside the simulation, and the phrases of the platform.
class LegacyStrategy : public Object, public ILocalizationLoadingStrategy {
    PLAIN_OBJECT(LegacyStrategy, Object)

public:
    Task<> LoadLocalizations(IEngine& engine, Interfaces::ISetup& setup, Kelvo::RuntimePlatform platform) override;

private:
    Routine Load(Weak<IEngine> engine, Weak<Interfaces::ISetup> setup, Kelvo::RuntimePlatform platform);
};

} // namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading
