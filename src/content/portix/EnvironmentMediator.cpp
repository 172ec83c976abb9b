#include "content/portix/EnvironmentMediator.h"

#include "content/assets/IAssetBundleManifestHelper.h"
#include "content/portix/PrivateFolder.h"
#include "core/Deserializer.h"
#include "foundation/files/IFileIoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/object/DeepCopy.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "net/pipeline/Interfaces.h"
#include "net/queue/ILoadRequest.h"
#include "settings/SettingsCredentials.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/SavingInfo.h"

#include <filesystem>
#include <functional>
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
    const std::string dataFolder = WithoutFileScheme(baseDestinationFolder);
    const std::string address = isAbsolute ? name : StringExtensions::EnsureEndsWith(simulationUrlPrefix, "/") + name;
    Kelvo::HttpHeaders headers;
    if (isAbsolute) {
        if (const Ref<Zarar::Interfaces::IServer> server = _server.Get()) {
            headers = server->AddCustomHeaders(Model::Enums::Api::SettingsXml);
        }
    }
    // The document comes into a folder of the program's own and is then written into "Simulations" from the data
    // folder, held: a link in the place of that folder or of the document leads it nowhere else.
    const PrivateFolder arrival;
    const std::string arrived = arrival.GetPath() + "/" + fileName;
    const Core::DataLoading::Web::HttpResponse<Core::DataLoading::Web::FilePath> response =
        co_await _fileRequester->RequestTask({address, "GET", std::nullopt, 0, headers}, arrived);
    // An error page must not pass for the document.
    response.EnsureSuccessful("The engine document could not be downloaded from " + address);
    const Bytes document = File::ReadAllBytes(arrived);
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    HeldFolder::Open(dataFolder).Write(Context::LocalSimulationFolder + fileName, document);
    co_return self->_xmlParser(Text::Decode(document));
}

Task<Ref<SetupModel>> EnvironmentMediator::DownloadSettingsXml(Context context, std::optional<int> lastAttemptId,
                                                               std::optional<int> savePointId) {
    const Ref<EnvironmentMediator> self = this;
    const Context local = context;
    // The folder comes with the settings, which are written in it once they are read.
    local.OpenDataFolder().Folder(local.InDataFolder(local.BaseSimulationFolder));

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
    // A baseline that a link stands for, or that lies below one, is none of this simulation's.
    const HeldFolder data = context.OpenDataFolder();
    const std::string saved = context.InDataFolder(context.SavedSettingsPath);
    if (!data.HasFile(saved)) {
        if (data.Exists(saved)) {
            DebugHelper::LogWarning(LogCategory::General,
                                    Format("The settings of the last download, {0}, are no file of the simulation's "
                                           "own folder, as a link is not, so the simulation counts as not downloaded.",
                                           context.SavedSettingsPath));
        }
        return nullptr;
    }
    // These settings are only the baseline of the next check, and the server has the whole of them: a file damaged
    // on the device, or one that the disk cannot read, counts as no complete download, so that it is downloaded again
    // rather than never checked.
    try {
        return _settingsReader(data.ReadAllText(saved));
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
    const HeldFolder data = context.OpenDataFolder();
    switch (manifestHelper.GetStrategy()) {
    case BundlingStrategy::HashedStorage: {
        // With its scheme the folder reads as absolute, and so comes back unchanged.
        const std::string root = WithoutFileScheme(_loaderHelper->GenerateRootPath(context.BaseSimulationFolder));
        const std::string folder = StringExtensions::EnsureEndsWith(root, "/") + "ConnectedAssets/Android";
        data.Write(context.InDataFolder(folder + "/Assets.manifest"), manifestHelper.SerializeManifest());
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
        data.Write(context.InDataFolder(folder + "/Assets.manifest"), manifestHelper.SerializeManifest());
        break;
    }
    default:
        break;
    }
}

void EnvironmentMediator::DeleteSimulationDirectory(const Context& context) {
    const HeldFolder data = context.OpenDataFolder();
    const std::string relative = context.InDataFolder(context.BaseSimulationFolder);
    // A link in the folder's place is left as it is, and what it leads to with it: that is no folder of this
    // simulation's.
    const std::optional<HeldFolder> folder = data.FindFolder(relative);
    if (!folder) {
        return;
    }
    // The learner's autosave lies here too: a download that failed, of an update above all, must not take their
    // progress with it, so that it resumes once the download has gone through.
    if (!folder->HasFile(SavingInfo::AutosaveFileName)) {
        data.Remove(relative);
        return;
    }
    for (const HeldFolder::Entry& entry : folder->List()) {
        if (entry.Name != SavingInfo::AutosaveFileName) {
            folder->Remove(entry.Name);
        }
    }
}

void EnvironmentMediator::CopySettingsToTempSettings(const Context& context) {
    const HeldFolder data = context.OpenDataFolder();
    data.Copy(context.InDataFolder(context.LocalSettingsPath), context.InDataFolder(context.TemporarySettingsPath));
}

void EnvironmentMediator::RenameTempSettingsToSavedSettings(const Context& context) {
    const HeldFolder data = context.OpenDataFolder();
    data.Move(context.InDataFolder(context.TemporarySettingsPath), data,
              context.InDataFolder(context.SavedSettingsPath));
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
    context.OpenDataFolder().Write(context.InDataFolder(context.SavedSettingsPath), _settingsWriter(*copy));
}

void EnvironmentMediator::MoveStagedContent(const Context& staged, const Context& simulation) {
    // Both folders are opened once and held for the whole move, each of their parts taken without a link: a link that
    // takes the place of either, or of a folder in them, meanwhile leads nothing out of them.
    const HeldFolder data = simulation.OpenDataFolder();
    const std::string labFolder = simulation.InDataFolder(simulation.BaseSimulationFolder);
    const HeldFolder from = data.Folder(staged.InDataFolder(staged.BaseSimulationFolder), false);
    const HeldFolder to = data.Folder(labFolder);
    const std::set<std::string> settingsFiles = {Context::SettingsFileName, Context::TemporarySettingsFileName,
                                                 Context::SavedSettingsFileName};
    const auto moveOver = [&](const std::string& relative) {
        const std::size_t slash = relative.find_last_of('/');
        const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
        // A link or a file where a folder's files come gives way to a folder, and a folder where a file comes to the
        // file: the new content takes the place of what was there, and never writes through a link.
        const HeldFolder folder = to.Folder(slash == std::string::npos ? "" : relative.substr(0, slash), true, true);
        if (folder.HasFolder(name)) {
            folder.Remove(name);
        }
        from.Move(relative, folder, name);
    };
    std::vector<std::string> files;
    const std::function<void(const HeldFolder&, const std::string&)> collect = [&](const HeldFolder& folder,
                                                                                   const std::string& prefix) {
        for (const HeldFolder::Entry& entry : folder.List()) {
            const std::string relative = prefix + entry.Name;
            if (entry.IsFolder) {
                collect(folder.Folder(entry.Name, false), relative + "/");
            } else if (!settingsFiles.contains(relative)) {
                files.push_back(relative);
            }
        }
    };
    collect(from, "");
    for (const std::string& relative : files) {
        // The learner's progress is theirs, whatever the archive brings.
        if (relative == SavingInfo::AutosaveFileName && to.HasFile(relative)) {
            continue;
        }
        moveOver(relative);
    }
    if (from.HasFile(Context::SavedSettingsFileName)) {
        moveOver(Context::SavedSettingsFileName);
    }
    // Written into a folder that is no longer the simulation's, the content would be lost, and the download no
    // download at all.
    if (!to.IsAt(data, labFolder)) {
        throw IOException("The folder '{0}' was replaced while the download was moved into it, so the download did "
                          "not come whole into the simulation's folder.",
                          WithoutFileScheme(simulation.BaseSimulationFolder));
    }
}

void EnvironmentMediator::WriteSettings(const Context& context, const SetupModel& settings, const std::string& path) {
    const Ref<SetupModel> copy = CastOrThrow<SetupModel>(*DeepCopy(settings));
    Settings::SettingsCredentials::MoveToStore(*copy, context.SimulationCode);
    // A lab downloaded into a folder of its own has none of its own yet when its settings are first written there;
    // the folders are made as the file is written.
    context.OpenDataFolder().Write(context.InDataFolder(path), _settingsWriter(*copy));
}

} // namespace Zemra::Zarar::Components::Portix
