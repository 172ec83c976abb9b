#pragma once

#include "localization/loading/ILocalizationLoadingStrategy.h"

namespace Zemra::Zarar::Core::LocalizationLoading {

/// The engine's strategy once start-up is over: documents that are loaded later are not collected.
class EmptyLocalizationLoadingStrategy : public Object, public ILocalizationLoadingStrategy {
    PLAIN_OBJECT(EmptyLocalizationLoadingStrategy, Object)

public:
    Task<> LoadLocalizations(IEngine&, Interfaces::ISetup&, Kelvo::RuntimePlatform) override {
        throw InvalidOperationException("LoadLocalizations should never be called on EmptyLocalizationLoadingStrategy. "
                                        "The translation process has been already finished.");
    }
};

} // namespace Zemra::Zarar::Core::LocalizationLoading
