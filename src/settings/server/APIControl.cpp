/*
 * Turns a call into a request of the download queue and follows it to its end. Call starts a
 * routine on the host component; the routine finds the settings entry, builds the URL, queues the
 * request and leaves it in a field for Call to pick up. Requests with a bearer token get an
 * interceptor, which reports an expired token back to this class. One refresh then serves all
 * requests that met the expiry, through a record shared on the server.
 */
#include "settings/server/APIControl.h"

#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Url.h"
#include "kit/json/Json.h"
#include "net/queue/LoadController.h"
#include "net/queue/LoadRequest.h"
#include "platform/scene/Component.h"
#include "settings/server/ExpiredAccessTokenInterceptor.h"

namespace Zemra::Zarar::Settings::APIs {
namespace {

using Components::LoadRequest;

// Query fields whose values are masked in logs and error messages.
constexpr const char* SecretQueryFields[] = {"refresh_token", "code"};

/// The server expects the final "&".
std::string EncodeQuery(const Fields& fields) {
    // One field gives "?attempt=7&", and an empty set of fields still gives "?".
    std::string query = "?";
    for (const auto& [key, value] : fields) {
        query += Format("{0}={1}&", Url::Escape(key), Url::Escape(ToText(value)));
    }
    return query;
}

bool HasEnded(const ILoadRequest& request) {
    return request.IsCompleted() || request.IsCancelled();
}

} // namespace

Kelvo::WebForm APICall::FormOf(const Fields& fields) {
    Kelvo::WebForm form;
    for (const auto& [name, value] : fields) {
        form.AddField(name, ToText(value));
    }
    return form;
}

int APIControl::GetMaxTryCount(Api api) {
    // A grant code or refresh token is spent by its first use, so a repeated try with the same one
    // would be refused.
    return api == Api::Authentication || api == Api::RefreshToken ? 1 : LoadRequest::DefaultRetryCount;
}

void APIControl::Init(Server& server) {
    Super::Init();
    // Held weakly: the client does not keep its server alive.
    _server = server;
}

void APIControl::SetMonoObject(Kelvo::Component& monoObject) {
    _monoObject = monoObject;
}

Ref<ILoadRequest> APIControl::Call(APICall call) {
    // Relies on the routine running up to its first yield before this returns; by then it has set
    // the current request. Taking the request also clears the field, so a later call that makes
    // none gives null, not this one.
    StartOnMonoObject(APICallEnum(std::move(call)));
    return GetAndClearCurrentRequest();
}

void APIControl::StartOnMonoObject(Routine routine) {
    if (_monoObject) {
        _monoObject->StartRoutine(std::move(routine));
    } else {
        DebugHelper::LogError(LogCategory::Platform, "The server cannot be called: its component has been destroyed.");
    }
}

Routine APIControl::APICallEnum(APICall call) {
    const Ref<ServerAPIModel> entry = GetServerAPI(call.Id);
    if (!entry) {
        // Offline settings may leave out an entry, and the call is then dropped without a word.
        if (!_model->IsOffline) {
            throw Exception("Trying to call API with Id '{0}' which is null", call.Id);
        }
        co_return;
    }
    const Ref<ILoadRequest> request = QueueRequest(call, *entry);
    _currentRequest = request;
    // The request runs in the queue by itself; this loop waits only to log a failure. A cancelled
    // request is not logged.
    while (!HasEnded(*request)) {
        co_yield NextFrame;
    }
    if (request->IsCompleted() && request->HasError()) {
        const std::string line =
            Format(R"(loadRequest.Error "{0}" on URL "{1}")", request->GetError(), request->GetUrl());
        // The URL may hold the token or a secret query field, so the line is masked first.
        DebugHelper::Log(LogCategory::Platform, request->MaskSecrets(line));
    }
}

Ref<ILoadRequest> APIControl::QueueRequest(const APICall& call, const ServerAPIModel& entry) {
    ILoadController& queue = Components::LoadController::GetRegistered();
    const std::string url = Helpers::WWWLoaderHelper::Default().GeneratePath(BuildUrl(call, entry));
    // What the server answered to one form (a save, a record) is no answer to the next: a form is always sent, and
    // its reply is kept for nobody.
    const bool isShared = entry.AllowCache && !call.Form;
    Ref<ILoadRequest> request = isShared ? queue.GetPreloadedRequest(url) : nullptr;
    if (!request) {
        request = CreateRequest(call, entry, url, isShared);
        request->SetParent(queue);
    }
    return queue.Add(*request, isShared);
}

std::string APIControl::BuildUrl(const APICall& call, const ServerAPIModel& entry) const {
    std::string url = entry.Path.value_or("");
    // A relative path is put straight behind the server's address, with no slash added. This comes
    // before the markers are filled, so that a marker in the address is filled as well.
    if (!Helpers::Extensions::StringExtensions::IsAbsolutePath(url)) {
        url.insert(0, _model->Url.value_or(""));
    }
    url = Text::Replace(url, Server::MissionUrlSyntax, ToText(_server->GetLabId()));
    // Offline, the token marker stays in the URL as it is.
    if (!_model->IsOffline) {
        url = Text::Replace(url, Server::TokenUrlSyntax, Url::Escape(_server->GetAuthentication().GetToken()));
    }
    // A format of "/{0}/page" turns the suffix "abc" into "/abc/page"; without a format the suffix
    // is appended unchanged.
    url += Text::IsNullOrEmpty(entry.SuffixFormat) ? call.Suffix : Format(*entry.SuffixFormat, call.Suffix);
    return call.Query ? url + EncodeQuery(*call.Query) : url;
}

/// The credentials that the call's URL carries.
std::vector<std::string> APIControl::GetSecrets(const APICall& call, const ServerAPIModel& entry) const {
    std::vector<std::string> secrets;
    // Looks at the address before it is filled, since the finished URL no longer shows the marker.
    if (Text::Contains(_model->Url.value_or("") + entry.Path.value_or(""), Server::TokenUrlSyntax)) {
        secrets.push_back(_server->GetAuthentication().GetToken());
    }
    for (const char* field : SecretQueryFields) {
        if (call.Query && call.Query->Contains(field)) {
            secrets.push_back(ToText(call.Query->At(field)));
        }
    }
    return secrets;
}

Ref<ILoadRequest> APIControl::CreateRequest(const APICall& call, const ServerAPIModel& entry, const std::string& url,
                                            bool isShared) {
    const auto request = Make<LoadRequest>(!isShared, GetMaxTryCount(call.Id));
    request->SetUrl(url);
    request->SetCatchError(entry.CatchError);
    if (call.StallLimit) {
        request->SetStallLimit(*call.StallLimit);
    }
    request->SetHeaders(_server->AddCustomHeaders(call.Id));
    if (call.Form) {
        request->SetPostData(call.Form->GetData());
        // Merged after the server's headers are set, so that the headers describing the form's
        // body join them.
        request->GetHeaders().Merge(call.Form->GetHeaders());
    }
    for (const std::string& secret : GetSecrets(call, entry)) {
        // An error reply may quote it without its escapes.
        request->AddSecret(Url::Escape(secret));
        request->AddSecret(secret);
    }
    // Only a request sent with a bearer token can meet an expired one, so the others get no
    // interceptor.
    if (Text::Contains(request->GetHeaders().Get(Server::Authorization), Server::BearerType)) {
        const auto interceptor = Make<ExpiredAccessTokenInterceptor>();
        interceptor->Intercepted += {this, &APIControl::OnDownloadIntercepted};
        request->AddInterceptor(*interceptor);
    }
    return request;
}

void APIControl::OnDownloadIntercepted(ILoadRequest& loadRequest, Interfaces::ILoadRequestInterceptor& interceptor) {
    // Unsubscribes first, so that one interceptor starts this routine at most once.
    interceptor.Intercepted -= {this, &APIControl::OnDownloadIntercepted};
    StartOnMonoObject(InterceptAndRefreshCoroutine(loadRequest, interceptor));
}

/// The failed request is not held back meanwhile; its transfers carry the new token as soon as there is one.
Routine APIControl::InterceptAndRefreshCoroutine(Ref<ILoadRequest> loadRequest,
                                                 Ref<Interfaces::ILoadRequestInterceptor> interceptor) {
    // Puts the current authorization over the old one, gives the request its full number of tries
    // again, and removes the interceptor so that it does not judge the new transfer.
    const auto takeStoredToken = [&] {
        loadRequest->GetHeaders().Merge(_server->AddCustomHeaders(true, false, false, nullptr));
        loadRequest->ResetTryCount();
        loadRequest->RemoveInterceptor(*interceptor);
    };
    // If the request went out with token A and the server now holds B, it takes B and no refresh
    // is started.
    if (loadRequest->GetHeaders().Get(Server::Authorization) !=
        _server->AddCustomHeaders(true, false, false, nullptr).Get(Server::Authorization)) {
        // The token was renewed since this request went out, by the refresh of a request that met it first.
        takeStoredToken();
        co_return;
    }
    // The copied pointer keeps the record readable after the server has dropped it.
    if (const std::shared_ptr<TokenRefresh> refresh = _server->GetTokenRefresh()) {
        // Another request met the expired token first. A second refresh would spend the refresh token again, and
        // the platform's refusal of it would empty the token that the first one brings: this request takes that.
        while (!refresh->HasAnswered) {
            co_yield NextFrame;
        }
        // The refresh ended without new tokens, so this request keeps its old header.
        if (!*refresh->HasAnswered) {
            co_return;
        }
    } else {
        const Ref<Interfaces::Server::IAuthenticationAPI> authentication = _server->GetAuthentication();
        const Ref<ILoadRequest> request = authentication->RefreshAuthentication(authentication->GetRefreshToken());
        if (!request) {
            co_return;
        }
        // Whatever ends this routine, the requests that wait for the refresh go on.
        const auto shared = std::make_shared<TokenRefresh>();
        // Published before the first yield, so that a request meeting the expiry in a later frame
        // finds this refresh and waits.
        _server->SetTokenRefresh(shared);
        // Runs on every exit. An unset answer becomes false, which frees the waiting requests,
        // while a true one is kept. The record is removed only if it is still the server's current
        // one, and the server may be gone by then.
        const Finally release{[server = _server, shared] {
            shared->HasAnswered = shared->HasAnswered.value_or(false);
            if (server && server->GetTokenRefresh() == shared) {
                server->SetTokenRefresh(nullptr);
            }
        }};
        while (!HasEnded(*request)) {
            co_yield NextFrame;
        }
        const std::optional<Json> answer = TryParseJson(request->GetResultAsText());
        if (!answer) {
            DebugHelper::LogError(
                LogCategory::Platform, "",
                Exception("Oops, server returned invalid response.\nPlease exit application and try again."));
            co_return;
        }
        // The tokens must be stored before the answer is marked, because waiting requests build
        // their headers as soon as they see it.
        authentication->SaveDataToLocalStorage(*answer);
        shared->HasAnswered = true;
    }
    // Reached both by the request that did the refresh and by those that waited for it.
    takeStoredToken();
}

} // namespace Zemra::Zarar::Settings::APIs
