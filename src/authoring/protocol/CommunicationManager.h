#pragma once

#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/IObjectExposer.h"
#include "authoring/protocol/ServiceFactory.h"
#include "foundation/logging/LoggingEvent.h"
#include "kit/json/JsonFwd.h"

#include <thread>

namespace Zemra::Zarar::Builder::DataContracts::Api {
struct MessageFromKelvo;
}

namespace Zemra::Zarar::Builder::Managers::Communication {

/// The signals of the calls in flight, by call id.
class CancellationManager {
public:
    /// Throws when the call has one already.
    CancellationToken AddCancellationToken(const std::string& callId);
    /// Signals the call; false when it has no signal.
    bool Cancel(const std::string& callId);
    void RemoveCancellationTokenIfExists(const std::string& callId) { _sources.Remove(callId); }
    /// Forgets every signal without raising any.
    void Reset() { _sources.Clear(); }

private:
    OrderedMap<std::string, Ref<CancellationTokenSource>> _sources;
};

} // namespace Zemra::Zarar::Builder::Managers::Communication

namespace Zemra::Zarar::Builder::Managers {

/// The hub of the authoring link. It turns each text from the tool into a call of a remote service, a
/// cancellation or a reset, answers every call with exactly one callback, forwards the exposer's changes and
/// logged errors as notifications, and hands every outbound text to the transports. It also holds the state
/// of builder mode: the builder, the object exposer, and the registry that fills service constructors.
class CommunicationManager : public Object {
    PLAIN_OBJECT(CommunicationManager, Object)

public:
    static constexpr const char* CommunicationServiceSuffix = "CommunicationService";
    static constexpr uint32_t CleanupFrame = 10800;

    /// The process-wide instance over the program's own table of services.
    static CommunicationManager& GetInstance();

    void Init(const Communication::RemoteServiceTable& services);
    void Init();
    ~CommunicationManager() override;

    Ptr<Interfaces::IBuilder> GetBuilder() const { return _builder; }
    Ptr<Interfaces::IObjectExposer> GetObjectExposer() const { return _objectExposer; }
    void SetObjectExposer(Ptr<Interfaces::IObjectExposer> exposer);
    Communication::CancellationManager& GetCancellationManager() { return _cancellationManager; }
    Communication::ServiceFactory& GetServiceFactory() { return *_serviceFactory; }
    Communication::DependencyResolver& GetDependencyResolver() { return _dependencyResolver; }

    /// Every outbound JSON text, to each subscriber in the order of subscription.
    Event<std::string> OutputMessage;

    /// Attaches the builder, makes its object exposer and fills the registry.
    void SetupForBuilderMode(Interfaces::IBuilder& builder);
    void SetupForPlayMode(Zarar::Interfaces::IEngine& engine);
    /// Back to no builder and no exposer, with the service instances dropped.
    void Clear();

    /// Completes once the text is handled. Fails, sending nothing, for a text that is no message, has no call
    /// id or is of an unknown kind.
    Task<> HandleMessage(std::string text);

    void SendMessage(const DataContracts::Api::MessageFromKelvo& message);
    void SendGeneralErrorToUi(const std::exception& failure);

    /// Steps the countdown to the next clean-up of objects that are gone.
    void UpdateHandler();

    /// The raw arguments of a call: the leading type names of a generic method, and the rest, each still its
    /// JSON text.
    struct MethodArguments {
        MethodArguments(const Communication::RemoteMethod& method,
                        const std::optional<std::vector<std::string>>& rawArguments);

        std::vector<std::string> TypeArguments;
        std::vector<std::string> ExecutionArguments;
    };

private:
    Task<> ExecuteMethod(std::string callId, std::optional<std::string> className,
                         std::vector<std::string> classTypeArguments, std::optional<std::string> methodName,
                         std::optional<std::vector<std::string>> arguments);
    /// Finds the service and method, converts the arguments and starts the call.
    Task<Value> StartCall(const std::string& callId, const std::string& className,
                          std::span<const std::string> classTypeArguments, const std::string& methodName,
                          const std::optional<std::vector<std::string>>& rawArguments);
    void CancelExecution(const std::string& callId, const std::string& targetCallId);
    void ResetKelvo(const std::string& callId);
    void MethodCallback(const std::string& callId, const Value& value);
    void ErrorCallback(const std::string& callId, std::exception_ptr failure);
    void OnOutputMessage(const DataContracts::Api::MessageFromKelvo& message);
    Json WriteMessage(const DataContracts::Api::MessageFromKelvo& message) const;

    void AttachBuilder(Interfaces::IBuilder& builder);
    void DetachBuilder();
    void CreateObjectExposer();
    void DestroyObjectExposer();
    void ClearState();
    void RegisterDependencies(Ptr<Interfaces::IBuilder> builder, Ptr<Zarar::Interfaces::IEngine> engine);

    void PropertyChangedHandler(std::string exposeId, std::string propertyName, Value oldValue, Value newValue);
    void CollectionItemInsertedHandler(std::string exposeId, int index, Value item);
    void CollectionItemRemovedHandler(std::string exposeId, int index);
    void CollectionReorderHandler(std::string exposeId, int oldPosition, int newPosition);
    void LoggingHandler(Kelvo::LogType level, std::string_view message);

    const Communication::RemoteServiceTable* _services = nullptr;
    Communication::DependencyResolver _dependencyResolver;
    std::unique_ptr<Communication::ServiceFactory> _serviceFactory;
    Communication::CancellationManager _cancellationManager;
    // The link keeps the builder of the edited simulation alive until it is cleared for a reload or mode switch.
    Ref<Interfaces::IBuilder> _builder;
    Ref<Interfaces::IObjectExposer> _objectExposer;
    uint32_t _currentFrame = CleanupFrame;
    Zarar::Helpers::Logging::LoggingEvent::Subscription _logSubscription;
    std::thread::id _mainThread;
    bool _isForwardingLog = false;
};

} // namespace Zemra::Zarar::Builder::Managers
