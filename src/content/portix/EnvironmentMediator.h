#pragma once

#include "content/portix/Context.h"
#include "kit/async/Task.h"

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Interfaces {
class IAssetBundleManifestHelper;
class IFileIoHelper;
class ILoaderHelper;
class IServer;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::DataLoading::Web {
class IHttpFileRequester;
}

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components::Portix::Interfaces {

/// The file and settings side of a download: fetches the settings and engine documents, keeps the three settings
/// files of a simulation's folder and rewrites the settings for local play.
class IEnvironmentMediator {
public:
    using SetupModel = Settings::SetupModel;

    virtual ~IEnvironmentMediator() = default;

    virtual Task<std::shared_ptr<XmlDocument>> LoadEngineXml(Context context, Ref<SetupModel> settings) = 0;
    /// Completes once the settings, in the launcher's language, are also written as the local "Settings.xml".
    virtual Task<Ref<SetupModel>> DownloadSettingsXml(Context context, std::optional<int> lastAttemptId,
                                                      std::optional<int> savePointId) = 0;
    /// The settings of the last complete download, or none.
    virtual Ref<SetupModel> LoadOldSettingsXml(const Context& context) = 0;
    virtual void LocalizeSettingsXml(const Context& context, bool isHashedStorage, SetupModel& settings) = 0;
    virtual void UpdateSaveGameToken(SetupModel& settings) = 0;
    virtual void SaveManifestToLocal(const Context& context, const SetupModel& settings,
                                     const Zarar::Interfaces::IAssetBundleManifestHelper& manifestHelper) = 0;
    virtual void DeleteSimulationDirectory(const Context& context) = 0;
    virtual void CopySettingsToTempSettings(const Context& context) = 0;
    virtual void RenameTempSettingsToSavedSettings(const Context& context) = 0;
    /// The settings exactly as downloaded become "SavedSettings.xml", the baseline of the next check.
    virtual void SaveDownloadedSettingsAsSaved(const Context& context, const SetupModel& downloaded) = 0;
    /// Moves what came into a staged folder into the simulation's own, over the files of the same paths, and leaves
    /// the others, the learner's autosave among them; the staged "SavedSettings.xml" comes last, so that the folder
    /// counts as a complete download only once the rest is in. The staged "Settings.xml" and "TempSettings.xml" stay.
    virtual void MoveStagedContent(const Context& staged, const Context& simulation) = 0;
};

} // namespace Zemra::Zarar::Components::Portix::Interfaces

namespace Zemra::Zarar::Components::Portix {

/// Performs the file and settings operations of the data downloader for the launcher. Credentials never reach the
/// settings files: they go to the protected credential store.
class EnvironmentMediator : public Object, public Interfaces::IEnvironmentMediator {
    PLAIN_OBJECT(EnvironmentMediator, Object)

public:
    using LanguageFunction = std::function<std::string(const std::string& engineXmlName)>;
    using SettingsReader = std::function<Ref<SetupModel>(const std::string& text)>;
    using SettingsWriter = std::function<std::string(const SetupModel& settings)>;
    using XmlParser = std::function<std::shared_ptr<XmlDocument>(const std::string& text)>;

    /// The default language function asks the launcher's language manager, which the launcher installs here.
    static void SetDefaultLanguageFunction(LanguageFunction function);

    void Init(Ptr<Zarar::Interfaces::IFileIoHelper> fileIoHelper, Ptr<Zarar::Interfaces::IServer> serverSetup,
              Ptr<Core::DataLoading::Web::IHttpFileRequester> fileRequester,
              Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper, LanguageFunction languageFunction = {},
              SettingsReader settingsReader = {}, SettingsWriter settingsWriter = {}, XmlParser xmlParser = {});

    Task<std::shared_ptr<XmlDocument>> LoadEngineXml(Context context, Ref<SetupModel> settings) override;
    Task<std::shared_ptr<XmlDocument>> LoadEngineXml(std::string baseDestinationFolder, std::string engineXmlName,
                                                     std::string simulationUrlPrefix);
    Task<Ref<SetupModel>> DownloadSettingsXml(Context context, std::optional<int> lastAttemptId,
                                              std::optional<int> savePointId) override;
    Ref<SetupModel> LoadOldSettingsXml(const Context& context) override;
    void LocalizeSettingsXml(const Context& context, bool isHashedStorage, SetupModel& settings) override;
    void UpdateSaveGameToken(SetupModel& settings) override;
    void SaveManifestToLocal(const Context& context, const SetupModel& settings,
                             const Zarar::Interfaces::IAssetBundleManifestHelper& manifestHelper) override;
    void DeleteSimulationDirectory(const Context& context) override;
    void CopySettingsToTempSettings(const Context& context) override;
    void RenameTempSettingsToSavedSettings(const Context& context) override;
    void SaveDownloadedSettingsAsSaved(const Context& context, const SetupModel& downloaded) override;
    void MoveStagedContent(const Context& staged, const Context& simulation) override;

private:
    /// Writes the model without its credentials, which go to the credential store of the simulation.
    void WriteSettings(const Context& context, const SetupModel& settings, const std::string& path);

    Ref<Zarar::Interfaces::IFileIoHelper> _fileIoHelper;
    Weak<Zarar::Interfaces::IServer> _server;
    Ref<Core::DataLoading::Web::IHttpFileRequester> _fileRequester;
    Ref<Zarar::Interfaces::ILoaderHelper> _loaderHelper;
    LanguageFunction _languageFunction;
    SettingsReader _settingsReader;
    SettingsWriter _settingsWriter;
    XmlParser _xmlParser;
    std::string _lastLocalizedCode;
};

} // namespace Zemra::Zarar::Components::Portix
