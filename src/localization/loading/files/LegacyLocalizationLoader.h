#pragma once

#include "engine/Forward.h"
#include "net/queue/FileLimits.h"
#include "net/queue/ILoadRequest.h"
#include "platform/system/Application.h"

namespace Zemra::Zarar::Helpers {
class LocalizationHelperBase;
}

namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading {

/// Reads translation files, whose lines are "English text=translation", into a localization helper. It also requests
/// pictures in the language of the run; such a request does not need the loader any longer.
class LegacyLocalizationLoader : public Object {
    PLAIN_OBJECT(LegacyLocalizationLoader, Object)

public:
    void Init(IEngine& engine, Ptr<Helpers::LocalizationHelperBase> targetLocalizationHelper);
    /// Without an engine no translation file can be fetched.
    void Init(Ptr<Interfaces::ISetup> setup, Ptr<Helpers::LocalizationHelperBase> targetLocalizationHelper);

    /// "Engine_X_de_DE.txt" for "Engine_X.xml".
    static std::string GetLocalizationFileName(std::string_view engineName, std::string_view languageCode);

    bool IsFinishedLoading() const { return _isFinishedLoading; }
    std::string GetSetupLanguageCode() const;

    /// The common file of the language, then the simulation's. One that is missing is only a warning.
    Routine LoadLanguage(std::string engineName, std::string languageCode);
    /// A larger file, or one of more lines, is refused before any of it is read: reading it costs several times
    /// its bytes, and no lab has that much to say.
    static constexpr std::size_t MostBytes = Zemra::Zarar::Components::FileLimits::MostTranslationBytes;
    static constexpr std::size_t MostLines = 200'000;

    /// Stores every sound line, and then fails if some translation was empty.
    void ParseLocalizationFile(std::string_view content, std::string_view fileName);

    /// Asks for the version in the language of the run, and falls back to the general language and to English.
    Ref<ILoadRequest> CreateLoadRequest(std::string_view url, bool catchError, bool allowCache,
                                        const Interfaces::LoadRequestEventHandler& downloadCompleted = {}) const;
    /// "pic.en_US.png" becomes "pic.de_DE.png". Only the addresses of pictures change, and never their host.
    std::string AlterImageLanguageCode(std::string_view url) const;
    /// The addresses to try, in order; at least one.
    std::vector<std::string> GenerateAlternateUrls(std::string_view url) const;

protected:
    virtual std::string_view GetBaseFolder() const { return "Localizations"; }
    Routine LoadFile(std::string fileName);

    Ref<Helpers::LocalizationHelperBase> _targetLocalizationHelper;
    bool _isFinishedLoading = false;

private:
    Ref<ILoadRequest> CreateFileLoadRequest(std::string_view fileName) const;
    std::string GetLocalAssetUrl(std::string_view url) const;

    Weak<IEngine> _engine;
    Weak<Interfaces::ISetup> _setup;
};

/// Reads the file that exchanges English phrases for those of one kind of device, such as "tap" for "click".
class LegacyPlatformPhrasesLoader : public LegacyLocalizationLoader {
    PLAIN_OBJECT(LegacyPlatformPhrasesLoader, LegacyLocalizationLoader)

public:
    /// Disables the target on a platform that has no phrases of its own.
    Routine LoadPlatformPhrases(bool isVRMode, Kelvo::RuntimePlatform platform);

protected:
    std::string_view GetBaseFolder() const override { return "Interface"; }
};

} // namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading
