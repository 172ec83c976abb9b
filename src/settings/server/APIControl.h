#pragma once

#include "net/http/WebForm.h"
#include "settings/server/Server.h"

namespace Zemra::Zarar::Settings::APIs {

using Interfaces::Server::Fields;
using Model::Enums::Api;

/// What one call sends, beside the headers.
struct APICall {
    static Kelvo::WebForm FormOf(const Fields& fields);

    Api Id;
    /// With a form the call is a POST.
    std::optional<Kelvo::WebForm> Form = std::nullopt;
    std::optional<Fields> Query = std::nullopt;
    std::string Suffix = {};
    /// The seconds without progress after which the call's transfer gives up; the download queue's own limit when
    /// none.
    std::optional<float> StallLimit = std::nullopt;
};

/// A refresh of the access token, shared by the requests that met the expired token while it was on its way.
struct TokenRefresh {
    /// Set once its answer has been read: whether that was JSON, whose tokens are now stored.
    std::optional<bool> HasAnswered;
};

/// The base of the API clients. It turns a call into a request of the download queue, and refreshes an access
/// token that the server reports as expired.
class APIControl : public Object {
    PLAIN_OBJECT(APIControl, Object)

public:
    static int GetMaxTryCount(Api api);

    void Init(Server& server);

    virtual void UpdateModel(ServerModel& serverModel) { _model = serverModel; }
    void SetMonoObject(Kelvo::Component& monoObject);

protected:
    Server& GetServer() const { return *_server; }
    ServerModel& GetModel() const { return *_model; }
    Ptr<Interfaces::IServerEngine> GetEngine() const { return _server->GetEngine(); }
    Ptr<ServerAPIModel> GetServerAPI(Api api) const { return _server->GetServerAPI(api); }

    /// Null when no request was made; the routine's host has then logged why, unless the server is offline.
    Ref<ILoadRequest> Call(APICall call);
    Ref<ILoadRequest> Post(Api api, const Fields& postData) {
        return Call({.Id = api, .Form = APICall::FormOf(postData)});
    }

private:
    void StartOnMonoObject(Routine routine);
    Routine APICallEnum(APICall call);
    Ref<ILoadRequest> GetAndClearCurrentRequest() { return std::exchange(_currentRequest, nullptr); }
    Ref<ILoadRequest> QueueRequest(const APICall& call, const ServerAPIModel& entry);
    std::string BuildUrl(const APICall& call, const ServerAPIModel& entry) const;
    std::vector<std::string> GetSecrets(const APICall& call, const ServerAPIModel& entry) const;
    Ref<ILoadRequest> CreateRequest(const APICall& call, const ServerAPIModel& entry, const std::string& url,
                                    bool isShared);
    void OnDownloadIntercepted(ILoadRequest& loadRequest, Interfaces::ILoadRequestInterceptor& interceptor);
    Routine InterceptAndRefreshCoroutine(Ref<ILoadRequest> loadRequest,
                                         Ref<Interfaces::ILoadRequestInterceptor> interceptor);

    Weak<Server> _server;
    Ref<ServerModel> _model;
    Weak<Kelvo::Component> _monoObject;
    Ref<ILoadRequest> _currentRequest;
};

} // namespace Zemra::Zarar::Settings::APIs
