/*
 * Loads the settings document into the one Setup object and brings the server interface to life
 * from it. LoadSettings runs as a routine over several frames: it takes the text from an override
 * or a download, parses it, merges what the launcher saved, restores the tokens, reads the page's
 * URL and lets OnLoadSettings handlers change the model before Apply puts it to use. Overrides
 * from the URL stay in fields beside the model, and the overriding getters combine the two. The
 * loader helper reads its locations back from this same object.
 */
#include "settings/Setup.h"

#include "core/Deserializer.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Digest.h"
#include "kit/io/Url.h"
#include "kit/text/Number.h"
#include "net/errors/FatalError.h"
#include "net/queue/LoadController.h"
#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/system/SystemInfo.h"
#include "settings/SettingsCredentials.h"
#include "settings/server/Server.h"

#include <iostream>

namespace Zemra::Zarar::Settings {
namespace {

using Components::FatalError;
using Helpers::WWWLoaderHelper;
using namespace Helpers::Extensions::StringExtensions;

constexpr const char* SavedSettingsFileName = "SavedSettings.xml";
constexpr int HighDensityScreenHeight = 1280;

/// The token outlasts a sign-in, which an access token does not; a part of its digest gives nothing of it away.
std::string GetUserIdentifier(const IServer& server) {
    const std::string& token = server.GetAuthentication().GetToken();
    // Without a token the result is empty, since a digest of the bare prefix would be one
    // identifier shared by everyone who has none.
    return token.empty() ? "" : Digest::Sha256("user:" + token).substr(0, 16);
}

Helpers::ContentLocationSettings GetLocationSettings() {
    const Setup& setup = Setup::Default();
    // The server is null until the first LoadServer, hence the fallbacks for the lab and the user
    // below.
    const Ptr<IServer> server = setup.GetServer();
    return {.IsLoaded = setup.IsLoaded(),
            .URLPrefix = setup.GetURLPrefix(),
            .SimulationUrlPrefix = setup.GetSimulationUrlPrefix(),
            .InterfaceUrlPrefix = setup.GetInterfaceUrlPrefix(),
            .AssetUrlPrefix = setup.GetAssetUrlPrefix(),
            .LabId = server ? server->GetLabId() : 0,
            .UserIdentifier = server ? GetUserIdentifier(*server) : ""};
}

struct DefaultSetup {
    // The function is handed over, not its result, so locations can be read as they stand at the
    // time of a request. Instance already exists here, as member initializers run before the body.
    DefaultSetup() { WWWLoaderHelper::SetSettingsSource(GetLocationSettings); }

    Ref<Setup> Instance = Make<Setup>();
};

/// With its final "/", or empty. The name comes from the catalogue or a host, so it must not lead elsewhere.
/// Both settings files lie in the folder of the simulation code, where the launcher writes them, even when the
/// code is the name's last part and so comes with ".xml".
std::string GetSettingsFolder(std::string_view engineXmlName) {
    const std::string code = Text::ToLower(GetSimulationCode(engineXmlName));
    if (code == ".." || code.find_first_of("/\\") != std::string::npos) {
        throw ArgumentException("The simulation code \"{0}\" is not valid.", code);
    }
    // An empty code adds no "/", so the file is then looked for directly at the prefix.
    return code.empty() ? code : code + '/';
}

Ref<SetupModel> ReadSettings(std::string_view text, std::string_view fileName) {
    try {
        return Require(Core::Deserializer<SetupModel>::GetObjectFromXML(text), "Settings");
    } catch (const std::exception& failure) {
        // The file name tells which of the two settings files failed, and the first exception is
        // kept as the cause.
        throw PlatformException(Format("{0} could not be read: {1}", fileName, failure.what()),
                                std::current_exception());
    }
}

// The request is taken by value, so the routine's frame keeps it alive between frames. One that is
// already complete costs no frame.
Routine WaitForCompletion(Ref<ILoadRequest> request) {
    while (!request->IsCompleted()) {
        co_yield NextFrame;
    }
}

} // namespace

void Setup::Describe(TypeBuilder<Setup>& type) {
    type.Member("IsLoaded", &Setup::IsLoaded)
        .Member("URLPrefix", &Setup::GetURLPrefix)
        .Member("LabId", &Setup::GetLabId);
}

Setup& Setup::Default() {
    return *Global<DefaultSetup>().Instance;
}

std::string Setup::GetParameterByName(std::string_view name) {
    const std::optional<Url> page = Url::TryParse(Kelvo::Application::GetAbsoluteUrl());
    // The "=" belongs to the comparison, so looking for "replay" does not find "replayed=1". Of
    // repeated parameters the first wins.
    const std::string start = std::string(name) + '=';
    for (const std::string& parameter : Text::Split(page ? page->Query : "", '&')) {
        if (parameter.starts_with(start)) {
            // The plus signs are replaced before unescaping, so that an escaped one survives:
            // "a+b%2Bc" becomes "a b+c".
            return Url::Unescape(Text::Replace(parameter.substr(start.size()), "+", " "));
        }
    }
    return {};
}

Routine Setup::LoadSettings(Weak<Kelvo::Component> monoObject, std::string engineXmlName,
                            Ref<ILoadController> loadController, std::string prefix) {
    // A second call does no more than bind the server to the new component; the other arguments
    // are ignored. Call Destroy first to have the document read again.
    if (_isLoaded) {
        LoadServer(monoObject, GetModel().Server);
        co_return;
    }
    // Capturing by reference holds across the yields because the parameter lives in the routine's
    // frame.
    const auto download = [&loadController](const std::string& url) {
        return (loadController ? *loadController : Components::LoadController::GetRegistered()).Add(url);
    };
    try {
        // This comes first so that an invalid code is refused before anything is downloaded.
        const std::string folder = GetSettingsFolder(engineXmlName);
        std::string text = GetOverriddenSettings();
        if (text.empty()) {
            const std::string path = prefix + folder + Helpers::PathHelper::SettingsFileName;
            const Ref<ILoadRequest> request = download(WWWLoaderHelper::Default().GenerateRootPath(path));
            co_yield WaitForCompletion(request);
            text = request->GetResultAsText();
        }
        SetModel(*ReadSettings(text, Helpers::PathHelper::SettingsFileName));

        // A simulation started from its folder is named by its own document: one that the launcher downloaded there
        // finds what the launcher kept of it under that name.
        // A document whose name is no simulation's code is refused where it is read, not here.
        std::string named = engineXmlName.empty() ? GetModel().EngineXML.value_or("") : engineXmlName;
        std::string namedFolder = folder;
        try {
            namedFolder = GetSettingsFolder(named);
        } catch (const ArgumentException&) {
            // The exception came before the assignment, so namedFolder still belongs to
            // engineXmlName. The name goes back as well, because the tokens are looked up by it
            // below.
            named = engineXmlName;
        }
        // Only the launcher writes this file: a simulation started from its own folder has none, and waiting for
        // it would end on the connection-error screen.
        const std::string savedPath =
            EnsureEndsWith(Kelvo::Application::GetPersistentDataPath(), "/") + namedFolder + SavedSettingsFileName;
        const bool isDownloaded = File::Exists(savedPath);
        // An earlier load may have left a version here, and without a saved file nothing below
        // would replace it.
        _contentVersion.clear();
        if (isDownloaded) {
            const Ref<ILoadRequest> request = download("file://" + savedPath);
            co_yield WaitForCompletion(request);
            const Ref<SetupModel> saved = ReadSettings(request->GetResultAsText(), SavedSettingsFileName);
            OverwriteAssetUrlPrefixFromPortixSetupModel(*saved);
            _contentVersion = ContentVersionOf(*saved);
        }

        _offlineNotice.reset();
        // Restore stands on the left so that it runs for a simulation that was not downloaded too.
        // Offline play is the answer just for a downloaded one whose entry is gone.
        if (!SettingsCredentials::Restore(GetModel(), GetSimulationCode(named)) && isDownloaded) {
            _offlineNotice = SettingsCredentials::PlayWithoutTheWeb(GetModel());
        }
        CheckUrlParameters();
        FallBackFromUnknownLanguage();
        OnLoadSettings(GetModel());
        // An error in the model, perhaps set by a handler just now, skips Apply and so leads to
        // the "Case Not Found!" screen below.
        if (Text::IsNullOrEmpty(GetModel().Error)) {
            Apply(monoObject);
        }
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, "The settings could not be loaded.", failure);
        FatalError::Raise("The settings could not be loaded", failure.what());
        // Leaving here keeps the second fatal error from being raised on top of this one.
        co_return;
    }
    if (!_isLoaded) {
        FatalError::Raise("Case Not Found!", "It seems that we cannot find the case that you're looking for.");
    }
}

void Setup::OverwriteAssetUrlPrefixFromPortixSetupModel(const SetupModel& savedModel) {
    // A local location is where the launcher has unpacked the assets; the saved web one would fetch them again.
    if (!GetModel().AssetUrlPrefix.starts_with("file://")) {
        GetModel().AssetUrlPrefix = savedModel.AssetUrlPrefix;
    }
}

void Setup::Apply(Ptr<Kelvo::Component> monoObject) {
    if (!GetModel().Server) {
        throw PlatformException("Settings.xml has no Server element.");
    }
    // The server comes first, so that settings whose server part is refused do not count as loaded.
    LoadServer(monoObject, GetModel().Server);
    SetDeviceUniqueIdentifier(Kelvo::SystemInfo::Current().DeviceUniqueIdentifier);
    // A height of 1280 gives 2, and 1279 gives 1.
    SetDPIScaling(Kelvo::Screen::GetHeight() >= HighDensityScreenHeight ? 2 : 1);
    SetSendEvents(GetModel().SendEvents);
    SetNextEventIndex(GetModel().NextEventIndex);
    // This is set last: an exception in a step above leaves the settings unloaded, and
    // LoadSettings reports it.
    _isLoaded = true;
}

IServer& Setup::LoadServer(Ptr<Kelvo::Component> monoObject, Ptr<ServerModel> serverModel) {
    GetModel().Server = serverModel;
    // An existing server object is kept and given the new model and component, so those who
    // already hold it go on with the current settings.
    if (const Ptr<IServer> server = GetServer()) {
        server->UpdateModel(Require(serverModel, "model"));
        server->SetMonoObject(Require(monoObject, "monoObject"));
    } else {
        SetServer(Make<Server>(monoObject, serverModel));
    }
    return *GetServer();
}

void Setup::CheckUrlParameters() {
    if (!Kelvo::Application::IsWebBuild()) {
        return;
    }
    // A parameter that is absent or cannot be parsed leaves the flag as it was.
    _isReplayModeOverridenByUrl =
        TryGetParameterByName<bool>(Number::TryParseBool, "replay").value_or(_isReplayModeOverridenByUrl);
    _isAccessibilityModeOverridenByUrl =
        TryGetParameterByName<bool>(Number::TryParseBool, "accessibility").value_or(_isAccessibilityModeOverridenByUrl);
    // The speed and the history path count only in a replay that the URL asked for.
    if (!_isReplayModeOverridenByUrl) {
        return;
    }
    std::cout << "Replay Mode\n";
    // NaN is ruled out because clamp would let it through. A speed of 10 becomes 5, and 0.1
    // becomes 0.5.
    if (const auto speed = TryGetParameterByName<float>(Number::TryParseFloat, "speed"); speed && !std::isnan(*speed)) {
        _replaySpeed = std::clamp(*speed, MinSpeed, MaxSpeed);
        std::cout << Format("Time speed is {0}\n", Kelvo::Time::GetTimeScale());
    }
    if (const auto path = TryGetParameterByName<std::string>(ParseString, "playhistorypath")) {
        SetPlayHistoryPath(*path);
        std::cout << Format("Play history path is: {0}\n", *path);
    }
}

void Setup::Destroy() {
    _isLoaded = false;
    // The index can be set once for each load, so it is reset here for the next Apply to set. The
    // model and the server stay in place.
    _nextEventIndex = EventIndexNotSet;
}

std::string Setup::GetURLPrefix() const {
    const std::string& prefix = GetModel().URLPrefix;
    // Without a prefix in the document, the page's own address supplies it.
    return EnsureEndsWith(prefix.empty() ? GetUrlPrefix(Kelvo::Application::GetAbsoluteUrl()) : prefix, "/");
}

std::string Setup::GetToken() const {
    // Needs a server, so call it after LoadServer has run; the same holds for GetLabId.
    return GetServer()->GetAuthentication().GetToken();
}

int Setup::GetLabId() const {
    return GetServer()->GetLabId();
}

std::string Setup::GetOverriddenSettings() const {
    // A text set directly wins over the source, which is asked again on each call while there is
    // none.
    return _overriddenSettings.empty() ? _overrideSource() : _overriddenSettings;
}

bool Setup::IsAccessibilityMode() const {
    // The URL can switch the mode on but not off: "accessibility=false" leaves a true from the
    // settings in force.
    return Super::IsAccessibilityMode() || _isAccessibilityModeOverridenByUrl;
}

void Setup::SetIsAccessibilityMode(bool value) {
    // A replay started by the URL ignores changes to the mode. A replay that the settings ask for
    // does not block them.
    if (!_isReplayModeOverridenByUrl) {
        Super::SetIsAccessibilityMode(value);
    }
}

bool Setup::IsPlayHistoryReplayMode() const {
    return Super::IsPlayHistoryReplayMode() || _isReplayModeOverridenByUrl;
}

float Setup::GetReplaySpeed() const {
    // A URL replay without a usable speed falls back to the speed of the settings.
    return _isReplayModeOverridenByUrl && _replaySpeed ? *_replaySpeed : Super::GetReplaySpeed();
}

} // namespace Zemra::Zarar::Settings
