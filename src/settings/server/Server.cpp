/*
 * Connects the server part of a settings document to the API clients and works out what their
 * calls share: the entry, the address and the headers. Init builds the clients, then passes the
 * model and the component to each through one list, so that list must be filled first. Header
 * building looks entries up through GetServerAPI, which may also complete the entry's path in the
 * model. The authentication client holds the tokens that the Authorization header falls back on.
 */
#include "settings/server/Server.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Url.h"
#include "platform/scene/Component.h"
#include "settings/apis/AnalyticsAPI.h"
#include "settings/apis/AuthenticationAPI.h"
#include "settings/apis/HelpRequestAPI.h"
#include "settings/apis/LookupAPIs.h"
#include "settings/apis/QuizBlockAPI.h"
#include "settings/apis/SaveGameAPI.h"

namespace Zemra::Zarar::Interfaces {

void IServer::Describe(TypeBuilder<IServer>& type) {
    type.Member("HasTranslationServiceApi", &IServer::HasTranslationServiceApi)
        .Member("LabId", &IServer::GetLabId, &IServer::SetLabId)
        .Member("IsOffline", &IServer::IsOffline);
}

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Settings {
namespace {

using namespace Helpers::Extensions::StringExtensions;
using Model::Enums::Api;

// Calls to these go out without an Authorization header, online as well as offline.
constexpr Api UnauthorizedApis[] = {Api::Authentication, Api::RefreshToken, Api::Version};
// Calls to these declare a URL-encoded form as their body.
constexpr Api FormApis[] = {Api::GameProgress,   Api::DeviceInfo, Api::QuizStatistic,
                            Api::PlayerStartEnd, Api::QuizBlock,  Api::Help};

} // namespace

void Server::Describe(TypeBuilder<Server>& type) {
    type.Implements<IServer>();
}

void Server::Init(Ptr<Kelvo::Component> monoObject, Ptr<ServerModel> serverModel) {
    Super::Init();
    Require(monoObject, "monoObject");
    Require(serverModel, "model");
    // The clients must exist before the next two calls, which loop over _apiControls and would
    // reach nobody while it is empty.
    ConstructAPIControls();
    UpdateModel(*serverModel);
    SetMonoObject(*monoObject);
    DebugHelper::LogFormat(LogCategory::Platform, "Server interface ready for mission {0}", _labId);
}

// The new client is held twice: in _apiControls as its base class, for later rebinding, and by the
// caller under its own type. A client made in another way would miss UpdateModel and
// SetMonoObject.
template <class Client>
Ref<Client> Server::CreateAPIControl() {
    auto client = Make<Client>(*this);
    _apiControls.emplace_back(client);
    return client;
}

void Server::ConstructAPIControls() {
    _authentication = CreateAPIControl<APIs::AuthenticationAPI>();
    _analytics = CreateAPIControl<APIs::AnalyticsAPI>();
    _saveGame = CreateAPIControl<APIs::SaveGameAPI>();
    _quizBlock = CreateAPIControl<APIs::QuizBlockAPI>();
    _wiki = CreateAPIControl<APIs::WikiAPI>();
    _tts = CreateAPIControl<APIs::TtsAPI>();
    _helpRequest = CreateAPIControl<APIs::HelpRequestAPI>();
    _playHistory = CreateAPIControl<APIs::PlayHistoryAPI>();
}

void Server::UpdateModel(ServerModel& serverModel) {
    _model = serverModel;
    for (const Ref<APIs::APIControl>& client : _apiControls) {
        client->UpdateModel(serverModel);
    }
}

void Server::SetMonoObject(Kelvo::Component& monoObject) {
    for (const Ref<APIs::APIControl>& client : _apiControls) {
        client->SetMonoObject(monoObject);
    }
}

// Entries are matched by Id. A match is replaced at its index, so the order of the list stays;
// otherwise the entry goes to the end.
void Server::AddOrReplaceServerAPI(ServerAPIModel& entry) {
    List<ServerAPIModel>& entries = *_model->ServerAPI;
    if (const Ptr<ServerAPIModel> existing = _model->Find(entry.Id)) {
        entries.Set(entries.IndexOf(existing), entry);
    } else {
        entries.Add(entry);
    }
}

bool Server::HasTranslationServiceApi() const {
    return static_cast<bool>(_model->Find(Api::TranslationService));
}

std::optional<std::string> Server::GetTranslationServiceUrl() {
    return GetServiceUrl(Api::TranslationService);
}

std::optional<std::string> Server::GetServiceUrl(Api api) {
    const Ptr<ServerAPIModel> entry = GetServerAPI(api);
    if (!entry || Text::IsNullOrEmpty(entry->Path)) {
        return std::nullopt;
    }
    // The base and the path are joined without a separator: `a/` and `b` give `a/b`, while `a` and
    // `b` give `ab`.
    return IsHTTP(*entry->Path) ? *entry->Path : _model->Url.value_or("") + *entry->Path;
}

// While online, Help gets Authorization and Content-Type, Wiki gets Authorization and the
// forwarded host, and Version gets neither of these, just the user agent.
Kelvo::HttpHeaders Server::AddCustomHeaders(Api api) {
    const bool addAuthorization = !IsOffline() && std::ranges::count(UnauthorizedApis, api) == 0;
    return AddCustomHeaders(addAuthorization, std::ranges::count(FormApis, api) > 0, api == Api::Wiki,
                            GetServerAPI(api));
}

Kelvo::HttpHeaders Server::AddCustomHeaders(bool addAuthorization, bool addContentType, bool addReferer,
                                            Ptr<const ServerAPIModel> entry) {
    Kelvo::HttpHeaders headers;
    if (addAuthorization) {
        headers.Set(Authorization, GetAuthorization(entry));
    }
    if (addContentType) {
        headers.Set("Content-Type", Kelvo::WebForm::UrlEncodedType);
    }
    if (addReferer) {
        // When the server address does not parse or has no host, the header is left out rather
        // than sent empty.
        const std::optional<Url> url = Url::TryParse(EnsureEndsWith(_model->Url.value_or(""), "/"));
        if (url && !url->Host.empty()) {
            headers.Set("X-Forwarded-Host", url->Host);
        }
    }
    headers.Set("user-agent", "android");
    return headers;
}

// The entry's own token wins and is sent as it stands, without a scheme word. Next comes the
// access token after `Bearer`, and last the plain token after `Token`.
std::string Server::GetAuthorization(Ptr<const ServerAPIModel> entry) const {
    if (entry && !entry->Token.empty()) {
        return entry->Token;
    }
    return _authentication->HasAccessToken() ? Format("{0} {1}", BearerType, _authentication->GetAccessToken())
                                             : Format("{0} {1}", TokenType, _authentication->GetToken());
}

Ptr<ServerAPIModel> Server::GetServerAPI(Api api) {
    const Ptr<ServerAPIModel> entry = _model->Find(api);
    if (!entry) {
        return nullptr;
    }
    const std::string path = entry->Path.value_or("");
    // The format is saved before Path can be overwritten below, so it stays available in
    // PathFormat.
    if (IsFormat(path)) {
        entry->PathFormat = path;
    }
    // Path is written only on a change, so a missing Path stays missing instead of becoming an
    // empty string.
    if (std::string localPath = GetLocalApiPath(path, api); localPath != path) {
        entry->Path = std::move(localPath);
    }
    return entry;
}

// With the document `Engine_A.xml`, the path `quiz/` becomes `quiz/QuizBlocks_A.xml` for
// QuizBlock. A second call finds that ending and returns the path unchanged, which matters because
// GetServerAPI stores the result. Without an engine the file name is empty, each path ends with
// it, and nothing is added.
std::string Server::GetLocalApiPath(const std::string& defaultApiPath, Api api) const {
    const bool hasLocalFile = api == Api::QuizBlock || api == Api::LearningGoalQuizBlock;
    if (!hasLocalFile || IsHTTP(_model->Url.value_or("")) || IsAbsolutePath(defaultApiPath)) {
        return defaultApiPath;
    }
    const std::string documentName = GetOriginalXmlName().empty() ? GetEngineXmlName() : GetOriginalXmlName();
    const std::string fileName =
        Text::Replace(documentName, "Engine_", api == Api::QuizBlock ? "QuizBlocks_" : "LearningGoalQuizBlocks_");
    return defaultApiPath.ends_with(fileName) ? defaultApiPath : defaultApiPath + fileName;
}

} // namespace Zemra::Zarar::Settings
