#include "content/portix/EnvironmentMediator.h"

#include "content/assets/IAssetBundleManifestHelper.h"
#include "core/Deserializer.h"
#include "foundation/files/IFileIoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Path.h"
#include "kit/object/DeepCopy.h"
#include "kit/xml/XmlDocument.h"
#include "net/pipeline/Interfaces.h"
#include "net/queue/ILoadRequest.h"
#include "settings/SettingsCredentials.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/SavingInfo.h"

#include <filesystem>
#include <set>

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;
using Settings::SetupModel;
using ViewModels::SavingInfo;

struct MediatorState {
    EnvironmentMediator::LanguageFunction DefaultLanguage;
};

std::string WithoutFileScheme(std::string_view path) {
    return StringExtensions::TrimStart(path, "file://");
}

bool IsAbsoluteAddress(std::string_view name) {
    for (const std::string_view scheme : {"http://", "https://", "ftp://", "file://", "jar:file://"}) {
        if (name.starts_with(scheme)) {
            return true;
        }
    }
    return false;
}

/// Completes when the queued request has ended in any way; its error, if any, is the caller's to read.
Task<> WhenEnded(const Ref<ILoadRequest>& request) {
    const TaskSource<> ended;
    if (request->IsCompleted() || request->IsCancelled()) {
        ended.SetResult();
        return ended.GetTask();
    }
    const auto end = [ended](ILoadRequest&) { ended.SetResult(); };
    request->DownloadCompleted += {request, end};
    request->DownloadFailed += {request, end};
    request->DownloadCancelled += {request, end};
    return ended.GetTask();
}

} // namespace

void EnvironmentMediator::SetDefaultLanguageFunction(LanguageFunction function) {
    Global<MediatorState>().DefaultLanguage = std::move(function);
}

void EnvironmentMediator::Init(Ptr<Zarar::Interfaces::IFileIoHelper> fileIoHelper,
                               Ptr<Zarar::Interfaces::IServer> serverSetup,
                               Ptr<Core::DataLoading::Web::IHttpFileRequester> fileRequester,
                               Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper, LanguageFunction languageFunction,
                               SettingsReader settingsReader, SettingsWriter settingsWriter, XmlParser xmlParser) {
    _fileIoHelper = Require(fileIoHelper, "fileIoHelper");
    _server = Require(serverSetup, "serverSetup");
    _fileRequester = Require(fileRequester, "fileRequester");
    _loaderHelper = Require(loaderHelper, "loaderHelper");
    _languageFunction = languageFunction ? std::move(languageFunction) : Global<MediatorState>().DefaultLanguage;
    _settingsReader = std::move(settingsReader);
    if (!_settingsReader) {
        _settingsReader = [](const std::string& text) {
            return Ref<SetupModel>(Require(Core::Deserializer<SetupModel>::GetObjectFromXML(text), "Settings"));
        };
    }
    _settingsWriter = std::move(settingsWriter);
    if (!_settingsWriter) {
        _settingsWriter = [](const SetupModel& settings) {
            return Core::Deserializer<SetupModel>::GetSerializer().Serialize(settings);
        };
    }
    _xmlParser = std::move(xmlParser);
    if (!_xmlParser) {
        _xmlParser = [](const std::string& text) { return std::make_shared<XmlDocument>(XmlDocument::Parse(text)); };
    }
}

Task<std::shared_ptr<XmlDocument>> EnvironmentMediator::LoadEngineXml(Context context, Ref<SetupModel> settings) {
    return LoadEngineXml(context.BaseDestinationFolder, context.EngineXmlName, settings->SimulationUrlPrefix);
}

Task<std::shared_ptr<XmlDocument>> EnvironmentMediator::LoadEngineXml(std::string baseDestinationFolder,
                                                                      std::string engineXmlName,
                                                                      std::string simulationUrlPrefix) {
    const Ref<EnvironmentMediator> self = this;
    const std::string name = StringExtensions::EnsureEndsWith(engineXmlName, ".xml");
    const bool isAbsolute = IsAbsoluteAddress(name);
    // The local copy is named by the last segment, so an address or a name with folders stays inside "Simulations".
    const std::string fileName = name.substr(name.find_last_of("/\\") + 1);
    const std::string localPath = StringExtensions::EnsureEndsWith(WithoutFileScheme(baseDestinationFolder), "/") +
                                  Context::LocalSimulationFolder + fileName;
    const std::string address = isAbsolute ? name : StringExtensions::EnsureEndsWith(simulationUrlPrefix, "/") + name;
    Kelvo::HttpHeaders headers;
    if (isAbsolute) {
        if (const Ref<Zarar::Interfaces::IServer> server = _server.Get()) {
            headers = server->AddCustomHeaders(Model::Enums::Api::SettingsXml);
        }
    }
    _fileIoHelper->EnsureDirectoryExists(localPath.substr(0, localPath.find_last_of('/')));
    const Core::DataLoading::Web::HttpResponse<Core::DataLoading::Web::FilePath> response =
        co_await _fileRequester->RequestTask({address, "GET", std::nullopt, 0, headers}, localPath);
    // An old copy or an error page must not pass for the document.
    response.EnsureSuccessful("The engine document could not be downloaded from " + address);
    co_return self->_xmlParser(self->_fileIoHelper->LoadTextData(localPath));
}

Task<Ref<SetupModel>> EnvironmentMediator::DownloadSettingsXml(Context context, std::optional<int> lastAttemptId,
                                                               std::optional<int> savePointId) {
    const Ref<EnvironmentMediator> self = this;
    const Context local = context;
    const std::string base = WithoutFileScheme(local.BaseDestinationFolder);
    const std::string settingsPath = WithoutFileScheme(local.LocalSettingsPath);
    _fileIoHelper->EnsureDirectoryPathExists(settingsPath.substr(0, settingsPath.find_last_of('/')), base);

    const Ref<Zarar::Interfaces::IServer> server = _server.Get();
    if (!server) {
        throw ArgumentNullException("serverSetup");
    }
    const Ref<ILoadRequest> request = server->GetSaveGame().GetSettingsXml(savePointId, lastAttemptId);
    co_await WhenEnded(request);
    if (request->IsCancelled()) {
        throw OperationCanceledException("The settings download was cancelled.");
    }
    if (const std::optional<std::string> error = request->GetError()) {
        const std::exception_ptr failure = request->GetErrorAsException();
        request->CancelAndDispose();
        if (failure) {
            std::rethrow_exception(failure);
        }
        throw PlatformException("The settings could not be downloaded: {0}", *error);
    }
    const Ref<SetupModel> settings = self->_settingsReader(request->GetResultAsText());
    if (self->_languageFunction) {
        settings->Language = self->_languageFunction(local.EngineXmlName);
    }
    // Written before the task completes, so that whoever awaits it finds the file.
    self->WriteSettings(local, *settings, local.LocalSettingsPath);
    co_return settings;
}

Ref<SetupModel> EnvironmentMediator::LoadOldSettingsXml(const Context& context) {
    if (!_fileIoHelper->IsFileExist(context.SavedSettingsPath)) {
        return nullptr;
    }
    // These settings are only the baseline of the next check, and the server has the whole of them: a file damaged
    // on the device, or one that the disk cannot read, counts as no complete download, so that it is downloaded again
    // rather than never checked.
    try {
        return _settingsReader(_fileIoHelper->LoadTextData(context.SavedSettingsPath));
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(LogCategory::General, Format("The settings of the last download, {0}, cannot be read, "
                                                             "so the simulation counts as not downloaded: {1}",
                                                             context.SavedSettingsPath, failure.what()));
        return nullptr;
    }
}

void EnvironmentMediator::LocalizeSettingsXml(const Context& context, bool isHashedStorage, SetupModel& settings) {
    const std::string folder = StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/");
    settings.SimulationUrlPrefix = context.BaseSimulationFolder;
    settings.InterfaceUrlPrefix = folder + "Interface";
    settings.TemplatesUrlPrefix = "";
    settings.URLPrefix = "";
    settings.PlayerUrlPrefix = "";
    if (!isHashedStorage) {
        settings.AssetUrlPrefix = folder + "Assets";
    }
    const std::string engineXml = settings.EngineXML.value_or("");
    const bool isZipAddress = StringExtensions::IsHTTP(engineXml) &&
                              StringExtensions::GetFileExtensionFromUrl(engineXml).value_or("") == ".zip";
    if (!isZipAddress) {
        settings.EngineXML = StringExtensions::EnsureEndsWith(context.EngineXmlName, ".xml");
    }
    settings.CameraMode = Model::Enums::CameraModes::OculusRift;
    WriteSettings(context, settings, context.LocalSettingsPath);
    _lastLocalizedCode = context.SimulationCode;
}

void EnvironmentMediator::UpdateSaveGameToken(SetupModel& settings) {
    const Ref<Zarar::Interfaces::IServer> server = _server.Get();
    if (!server || !settings.Server) {
        return;
    }
    const Ptr<Settings::ServerAPIModel> saveGame = settings.Server->Find(Model::Enums::Api::SaveGame);
    if (!saveGame || Text::IsNullOrEmpty(server->GetAuthentication().GetAccessToken())) {
        return;
    }
    saveGame->Token = server->AddCustomHeaders(Model::Enums::Api::SettingsXml).Get("Authorization");
    // The local settings were written before; the token joins the other credentials of the simulation.
    if (!_lastLocalizedCode.empty()) {
        const Ref<SetupModel> copy = CastOrThrow<SetupModel>(*DeepCopy(settings));
        Settings::SettingsCredentials::MoveToStore(*copy, _lastLocalizedCode);
    }
}

void EnvironmentMediator::SaveManifestToLocal(const Context& context, const SetupModel& settings,
                                              const Zarar::Interfaces::IAssetBundleManifestHelper& manifestHelper) {
    using Core::DataLoading::BundlingStrategy;
    const std::string simulationFolder = WithoutFileScheme(context.BaseSimulationFolder);
    switch (manifestHelper.GetStrategy()) {
    case BundlingStrategy::HashedStorage: {
        // With its scheme the folder reads as absolute, and so comes back unchanged.
        const std::string root = WithoutFileScheme(_loaderHelper->GenerateRootPath(context.BaseSimulationFolder));
        const std::string folder = StringExtensions::EnsureEndsWith(root, "/") + "ConnectedAssets/Android";
        _fileIoHelper->EnsureDirectoryPathExists(folder, simulationFolder);
        manifestHelper.SaveManifestToLocal(folder + "/Assets.manifest");
        break;
    }
    case BundlingStrategy::Original: {
        const std::string base =
            StringExtensions::EnsureEndsWith(WithoutFileScheme(context.BaseDestinationFolder), "/") +
            Context::LocalAssetFolder;
        // The folder comes with the settings from the server, and must not lead the manifest out of the assets.
        if (!Path::StaysInside(settings.AssetFolder)) {
            throw IOException("The asset folder '{0}' leads out of the folder '{1}'.", settings.AssetFolder,
                              base + "Android");
        }
        const std::string folder = base + "Android/" + settings.AssetFolder;
        _fileIoHelper->EnsureDirectoryPathExists(folder, base);
        manifestHelper.SaveManifestToLocal(folder + "/Assets.manifest");
        break;
    }
    default:
        break;
    }
}

void EnvironmentMediator::DeleteSimulationDirectory(const Context& context) {
    if (!_fileIoHelper->IsDirectoryExist(context.BaseSimulationFolder)) {
        return;
    }
    // The learner's autosave lies here too: a download that failed, of an update above all, must not take their
    // progress with it, so that it resumes once the download has gone through.
    const std::string autosave =
        StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/") + std::string(SavingInfo::AutosaveFileName);
    if (!_fileIoHelper->IsFileExist(autosave)) {
        _fileIoHelper->DeleteDirectory(context.BaseSimulationFolder, true);
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(WithoutFileScheme(context.BaseSimulationFolder))) {
        if (entry.path().filename() != SavingInfo::AutosaveFileName) {
            std::filesystem::remove_all(entry.path());
        }
    }
}

void EnvironmentMediator::CopySettingsToTempSettings(const Context& context) {
    _fileIoHelper->CopyFile(context.LocalSettingsPath, context.TemporarySettingsPath);
}

void EnvironmentMediator::RenameTempSettingsToSavedSettings(const Context& context) {
    _fileIoHelper->MoveFile(context.TemporarySettingsPath, context.SavedSettingsPath);
}

void EnvironmentMediator::SaveDownloadedSettingsAsSaved(const Context& context, const SetupModel& downloaded) {
    // The baseline is only compared, so it keeps no credentials at all.
    const Ref<SetupModel> copy = CastOrThrow<SetupModel>(*DeepCopy(downloaded));
    if (copy->Server) {
        copy->Server->Token.reset();
        copy->Server->AccessToken.reset();
        for (const Ptr<Settings::ServerAPIModel> entry : *copy->Server->ServerAPI) {
            entry->Token.clear();
        }
    }
    _fileIoHelper->SaveTextData(_settingsWriter(*copy), context.SavedSettingsPath);
}

void EnvironmentMediator::MoveStagedContent(const Context& staged, const Context& simulation) {
    namespace fs = std::filesystem;
    const fs::path from = WithoutFileScheme(staged.BaseSimulationFolder);
    const fs::path to = WithoutFileScheme(simulation.BaseSimulationFolder);
    const std::set<fs::path> settingsFiles = {Context::SettingsFileName, Context::TemporarySettingsFileName,
                                              Context::SavedSettingsFileName};
    const auto moveOver = [&](const fs::path& relative) {
        // A folder where a file comes, or a file where a folder's files come, gives way to the new content.
        fs::path folder = to;
        for (const fs::path& part : relative.parent_path()) {
            folder /= part;
            if (fs::exists(fs::symlink_status(folder)) && !fs::is_directory(fs::symlink_status(folder))) {
                fs::remove(folder);
            }
        }
        const fs::path target = to / relative;
        if (fs::is_directory(fs::symlink_status(target))) {
            fs::remove_all(target);
        }
        fs::create_directories(target.parent_path());
        fs::rename(from / relative, target);
    };
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = entry.path().lexically_relative(from);
        if (entry.is_regular_file() && !settingsFiles.contains(relative)) {
            files.push_back(relative);
        }
    }
    for (const fs::path& relative : files) {
        // The learner's progress is theirs, whatever the archive brings.
        if (relative == SavingInfo::AutosaveFileName && fs::exists(to / relative)) {
            continue;
        }
        moveOver(relative);
    }
    if (fs::exists(from / Context::SavedSettingsFileName)) {
        moveOver(Context::SavedSettingsFileName);
    }
}

void EnvironmentMediator::WriteSettings(const Context& context, const SetupModel& settings, const std::string& path) {
    const Ref<SetupModel> copy = CastOrThrow<SetupModel>(*DeepCopy(settings));
    Settings::SettingsCredentials::MoveToStore(*copy, context.SimulationCode);
    // A lab downloaded into a folder of its own has none of its own yet when its settings are first written there.
    const std::string local = WithoutFileScheme(path);
    _fileIoHelper->EnsureDirectoryExists(local.substr(0, local.find_last_of('/')));
    _fileIoHelper->SaveTextData(_settingsWriter(*copy), path);
}

} // namespace Zemra::Zarar::Components::Portix
