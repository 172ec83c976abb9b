/*
 * Turns JSON texts from the authoring tool into calls of remote services and sends back their
 * results, failures and change notices as JSON. An incoming text goes through HandleMessage to
 * ExecuteMethod, StartCall builds the typed arguments and starts the method, and MethodCallback or
 * ErrorCallback answers under the same call id. Outbound messages meet in OnOutputMessage, which
 * serialises them with the help of the object exposer, if there is one. Init has to run first,
 * because it makes the service factory that calls, setups and Clear dereference. Clear then has to
 * come between two builder-mode setups, since a second builder or exposer is refused.
 */
#include "authoring/protocol/CommunicationManager.h"

#include <thread>

#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/Messages.h"
#include "authoring/protocol/ObjectExposer.h"
#include "authoring/services/GUIScreenServices.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/json/Json.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Builder::Managers {

using DataContracts::Api::MessageFromKelvo;
using DataContracts::Api::MessageFromUi;
namespace Api = DataContracts::Api;
namespace Exposing = DataContracts::Api::ObjectExposing;

namespace Communication {

// The call id is the key under which a later cancel request finds the source. A second token for
// the same id is refused rather than replaced, so one method can take at most one token parameter.
CancellationToken CancellationManager::AddCancellationToken(const std::string& callId) {
    if (_sources.Contains(callId)) {
        throw InvalidOperationException("CancellationToken already added for call '" + callId + "'");
    }
    const Ref<CancellationTokenSource> source = Make<CancellationTokenSource>();
    _sources.Add(callId, source);
    return source->GetToken();
}

// Cancelling only signals the token; the running method has to notice it and end by itself. The
// source stays in the map until the call's own callback removes it, so a repeated cancel of a call
// still in flight also returns true.
bool CancellationManager::Cancel(const std::string& callId) {
    const Ref<CancellationTokenSource>* source = _sources.Find(callId);
    if (!source) {
        return false;
    }
    (*source)->Cancel();
    return true;
}

} // namespace Communication

namespace {

// The Ref owns the manager, so the instance that GetInstance makes on first use lives as long as
// this state holds it.
struct CommunicationState {
    Ref<CommunicationManager> Instance;
};

// An exception_ptr cannot be asked for its type, so the failure is thrown again and caught here.
// Types derived from OperationCanceledException count as cancellations too. The pointer must not
// be null, as rethrowing a null one is undefined.
bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

/// Reads a JSON argument that must be a text, as type names and action ids are.
std::string ReadText(const std::string& raw) {
    const Json json = ParseJson(raw);
    // No conversion is tried: the raw text "Quest" with its JSON quotes gives Quest, while a bare
    // 5 is valid JSON but fails here as a number.
    if (!json.is_string()) {
        throw InvalidCastException("Cannot read a JSON {0} as String.", json.type_name());
    }
    return json.get<std::string>();
}

// Methods are matched by exact name alone, so a service cannot offer overloads to the tool. The
// loop runs on after the first match to detect a second one, which makes the call fail instead of
// picking by order. The result refers into the service's own method list and is not a copy.
const Communication::RemoteMethod& GetSingleMethod(const Communication::ServiceType& type, const std::string& name) {
    const Communication::RemoteMethod* found = nullptr;
    for (const Communication::RemoteMethod& method : type.Service->Methods) {
        if (method.Name != name) {
            continue;
        }
        if (found) {
            throw Core::Exceptions::BuilderException("There are more than one method " + name + " in type " +
                                                     type.GetName());
        }
        found = &method;
    }
    if (!found) {
        throw Core::Exceptions::BuilderException("Cannot find method " + name + " for type " + type.GetName());
    }
    return *found;
}

} // namespace

CommunicationManager& CommunicationManager::GetInstance() {
    Ref<CommunicationManager>& instance = Global<CommunicationState>().Instance;
    if (!instance) {
        instance = Make<CommunicationManager>();
    }
    return *instance;
}

void CommunicationManager::Init() {
    Init(Communication::RemoteServiceTable::Default());
}

// The table is kept by address and must outlive the manager. The thread that calls this counts as
// the main thread from then on, and LoggingHandler forwards only errors logged on it, so call it
// from the thread that runs the link.
void CommunicationManager::Init(const Communication::RemoteServiceTable& services) {
    _services = &services;
    _serviceFactory = std::make_unique<Communication::ServiceFactory>(services, _dependencyResolver);
    _mainThread = std::this_thread::get_id();
    _logSubscription = DebugHelper::Logging().Subscribe(
        [this](Kelvo::LogType level, LogCategory, std::string_view message) { LoggingHandler(level, message); });
}

CommunicationManager::~CommunicationManager() = default;

// Only the field changes here. The change handlers are hooked up in CreateObjectExposer, and the
// registry takes over the new exposer at the next RegisterDependencies.
void CommunicationManager::SetObjectExposer(Ptr<Interfaces::IObjectExposer> exposer) {
    _objectExposer = exposer;
}

// The order matters: CreateObjectExposer dereferences the attached builder, and
// RegisterDependencies registers the exposer that was just made.
void CommunicationManager::SetupForBuilderMode(Interfaces::IBuilder& builder) {
    AttachBuilder(builder);
    CreateObjectExposer();
    RegisterDependencies(&builder, &builder.GetEngine());
}

// Play mode attaches no builder and makes no exposer, so services are filled with a null builder
// and results are written without an exposer to stand behind them.
void CommunicationManager::SetupForPlayMode(Zarar::Interfaces::IEngine& engine) {
    RegisterDependencies(nullptr, &engine);
}

// The exposer goes before the registry is filled again, so that the last step registers null for
// it as well as for the builder and the engine. Each step copes with nothing being set up, so a
// repeated Clear does no harm.
void CommunicationManager::Clear() {
    DetachBuilder();
    DestroyObjectExposer();
    ClearState();
    RegisterDependencies(nullptr, nullptr);
}

// For a method call the task ends only when the called method has ended. A transport that waits
// for it before handing in the next text could not deliver a cancel request for that call in time.
Task<> CommunicationManager::HandleMessage(std::string text) {
    const MessageFromUi message = MessageFromUi::Parse(text);
    // Answers are addressed by call id, so without one there is nobody to answer and the failure
    // goes to the caller of HandleMessage instead.
    if (!message.CallId || message.CallId->empty()) {
        throw Core::Exceptions::BuilderException("Couldn't handle message without Id");
    }
    const std::string& callId = *message.CallId;
    const std::string type = message.Type.value_or("");
    if (type == Api::MessageFromUiType::ExecuteMethod) {
        co_await ExecuteMethod(callId, message.ClassName,
                               message.ClassTypeArguments.value_or(std::vector<std::string>()), message.MethodName,
                               message.MethodArguments);
    } else if (type == Api::MessageFromUiType::CancelExecution) {
        CancelExecution(callId, message.TargetCallId.value_or(""));
    } else if (type == Api::MessageFromUiType::ResetKelvo) {
        ResetKelvo(callId);
    } else {
        throw Core::Exceptions::BuilderException("Unexpected message Type: " + type);
    }
}

// The parameters are taken by value because this is a coroutine: they live in its frame and stay
// valid while the called method is suspended.
Task<> CommunicationManager::ExecuteMethod(std::string callId, std::optional<std::string> className,
                                           std::vector<std::string> classTypeArguments,
                                           std::optional<std::string> methodName,
                                           std::optional<std::vector<std::string>> arguments) {
    Value result;
    std::exception_ptr failure;
    try {
        // Looking up the service and reading the arguments happen inside the try as well, so an
        // unknown class or a malformed argument is answered in the same way as a failure of the
        // method itself.
        const Task<Value> call =
            StartCall(callId, className.value_or(""), classTypeArguments, methodName.value_or(""), arguments);
        result = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    // The answer is sent outside the try block. Inside it, a failure while sending the result
    // would be caught above and lead to a further answer for the same call.
    if (failure) {
        DebugHelper::LogFormat(LogCategory::PlatformBuilder, "An error occured while processing a UI message:\n{0}.",
                               FullTextOf(ExceptionOf(failure)));
        ErrorCallback(callId, failure);
    } else {
        MethodCallback(callId, result);
    }
}

// Splits the raw list at the number of type parameters. With one type parameter, the raw texts
// "Quest" (in JSON quotes) and 5 give the type argument Quest, now without quotes, and the
// execution argument 5, still as JSON text.
CommunicationManager::MethodArguments::MethodArguments(const Communication::RemoteMethod& method,
                                                       const std::optional<std::vector<std::string>>& rawArguments) {
    const std::vector<std::string> raw = rawArguments.value_or(std::vector<std::string>());
    for (int i = 0; i < method.TypeParameterCount; ++i) {
        // Too few texts for the type parameters end the call here, so the split below starts
        // within the list.
        if (static_cast<size_t>(i) >= raw.size()) {
            throw ArgumentException("Cannot find parameter for 'T{0}'", i);
        }
        TypeArguments.push_back(ReadText(raw[static_cast<size_t>(i)]));
    }
    ExecutionArguments.assign(raw.begin() + std::min<std::ptrdiff_t>(method.TypeParameterCount, std::ssize(raw)),
                              raw.end());
}

// This is a plain function and not a coroutine: whatever goes wrong before Invoke is thrown
// directly to ExecuteMethod, and the task returned is the one of the called method.
Task<Value> CommunicationManager::StartCall(const std::string& callId, const std::string& className,
                                            std::span<const std::string> classTypeArguments,
                                            const std::string& methodName,
                                            const std::optional<std::vector<std::string>>& rawArguments) {
    const Communication::ServiceType& type = _serviceFactory->GetCachedServiceType(className, classTypeArguments);
    Object& service = _serviceFactory->GetService(type);
    const Communication::RemoteMethod& method = GetSingleMethod(type, methodName);

    const MethodArguments arguments(method, rawArguments);
    const std::vector<std::string>& raw = arguments.ExecutionArguments;
    // The cursor counts the texts used up, which is not the parameter's position, since a token
    // parameter takes none. For parameters name, token, count and the raw texts "a" and 3, name
    // reads text 0, the token reads nothing and count reads text 1. Texts left over after the last
    // parameter are not looked at.
    size_t cursor = 0;
    const std::vector<const Type*> typeArguments = Helpers::ReflectionHelper::FindTypes(arguments.TypeArguments);

    std::vector<Communication::RemoteArgument> values;
    for (const Communication::RemoteParameter& parameter : method.Parameters) {
        if (parameter.Kind == Communication::RemoteParameterKind::CancellationToken) {
            // The token comes from this side and is registered under the call's own id, which is
            // what the tool names as the target when it cancels. Both callbacks remove it again.
            values.emplace_back(_cancellationManager.AddCancellationToken(callId));
            continue;
        }
        // There are no default values: a parameter without a text fails the call, even if the
        // method could do without it.
        if (cursor >= raw.size()) {
            throw ArgumentException("Cannot find parameter for '" + parameter.Name + "'");
        }
        const std::string& argument = raw[cursor++];
        switch (parameter.Kind) {
        case Communication::RemoteParameterKind::CallbackAction:
            // The service may keep this action and run it after the call has been answered, so the
            // lambda owns copies of both ids and holds the manager weakly; once the manager is
            // gone the action does nothing. The action id is read now, so one that is no text
            // fails the call at once and not when the action runs.
            values.emplace_back(CallbackAction([self = Weak<CommunicationManager>(this), callId,
                                                actionId = ReadText(argument)](std::vector<Value> actionArguments) {
                if (self) {
                    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ExecuteAction};
                    message.CallId = callId;
                    message.ActionId = actionId;
                    message.Arguments = std::move(actionArguments);
                    self->OnOutputMessage(message);
                }
            }));
            break;
        case Communication::RemoteParameterKind::RawJson:
            // The text is passed on unparsed, so malformed JSON does not show up here but where
            // the service reads it.
            values.emplace_back(Communication::RawJson{argument});
            break;
        default:
            // Kinds without a case of their own land here and must carry a ValueType, as it is
            // dereferenced. The exposer is null in play mode.
            values.emplace_back(
                Helpers::JsonHelper::FromJsonTree(*parameter.ValueType, ParseJson(argument), _objectExposer));
            break;
        }
    }
    return method.Invoke(service, typeArguments, values);
}

// Two ids are involved: callId belongs to the cancel request and gets true or false as its result,
// while targetCallId names the call to signal. A target that has ended, or that takes no token,
// gives false and not an error. The cancelled call still sends its own answer when it ends.
void CommunicationManager::CancelExecution(const std::string& callId, const std::string& targetCallId) {
    try {
        MethodCallback(callId, _cancellationManager.Cancel(targetCallId));
    } catch (...) {
        ErrorCallback(callId, std::current_exception());
    }
}

// Calls in flight are not stopped. Their signals are forgotten, so they can no longer be
// cancelled, but they still answer when they end. The reply to the reset carries no value.
void CommunicationManager::ResetKelvo(const std::string& callId) {
    // In play mode there is no exposer to reset; the tool still gets its answer.
    if (_objectExposer) {
        _objectExposer->Reset();
    }
    _cancellationManager.Reset();
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::Callback};
    message.CallId = callId;
    OnOutputMessage(message);
}

void CommunicationManager::MethodCallback(const std::string& callId, const Value& value) {
    // The signal is dropped before anything is sent, so the call id is free again even if sending
    // fails.
    _cancellationManager.RemoveCancellationTokenIfExists(callId);
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::Callback};
    message.CallId = callId;
    message.ReturnedValue = value;
    try {
        OnOutputMessage(message);
    } catch (...) {
        // A result that cannot be written, such as a view model in play mode, answers as the failure.
        ErrorCallback(callId, std::current_exception());
    }
}

void CommunicationManager::ErrorCallback(const std::string& callId, std::exception_ptr failure) {
    _cancellationManager.RemoveCancellationTokenIfExists(callId);
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::Callback};
    message.CallId = callId;
    // A cancellation is reported by the flag alone, without message or details, so the tool can
    // tell a call it stopped from one that failed.
    if (IsCancellation(failure)) {
        message.IsCancelled = MessageFromKelvo::TrueString;
    } else {
        const std::exception& exception = ExceptionOf(failure);
        message.ErrorMessage = exception.what();
        message.ErrorDetails = FullTextOf(exception);
    }
    OnOutputMessage(message);
}

void CommunicationManager::SendMessage(const MessageFromKelvo& message) {
    OnOutputMessage(message);
}

// The message has no call id, because the error arises outside any call, for example in the
// clean-up of UpdateHandler.
void CommunicationManager::SendGeneralErrorToUi(const std::exception& failure) {
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ErrorNotification};
    message.ErrorMessage = failure.what();
    message.ErrorDetails = FullTextOf(failure);
    OnOutputMessage(message);
}

void CommunicationManager::OnOutputMessage(const MessageFromKelvo& message) {
    // Without a subscriber the message is not even converted, so a value that cannot be written
    // raises no error then.
    if (!OutputMessage.HasHandlers()) {
        return;
    }
    const std::string text = WriteJson(WriteMessage(message));
    OutputMessage(text);
}

// Fields that are not set are left out instead of being written as null. A null ReturnedValue is
// therefore missing from the answer, and a method without a result looks the same as one that
// returned null.
Json CommunicationManager::WriteMessage(const MessageFromKelvo& message) const {
    Json json = Json::object();
    const auto text = [&](const char* key, const std::optional<std::string>& value) {
        if (value) {
            json[key] = *value;
        }
    };
    const auto value = [&](const char* key, const Value& held) {
        if (!held.IsNull()) {
            json[key] = Helpers::JsonHelper::ToJsonTree(held, false, _objectExposer);
        }
    };
    const auto list = [&](const char* key, const std::optional<std::vector<Value>>& items) {
        // An empty list is written as an empty array and only a missing one is left out. Null
        // items are kept, so the positions of the others do not shift.
        if (items) {
            Json array = Json::array();
            for (const Value& item : *items) {
                array.push_back(Helpers::JsonHelper::ToJsonTree(item, false, _objectExposer));
            }
            json[key] = std::move(array);
        }
    };
    json["Type"] = message.Type;
    text("CallId", message.CallId);
    text("ErrorMessage", message.ErrorMessage);
    text("ErrorDetails", message.ErrorDetails);
    value("ReturnedValue", message.ReturnedValue);
    text("IsCancelled", message.IsCancelled);
    text("ChangeNotificationType", message.ChangeNotificationType);
    value("ChangeInfo", message.ChangeInfo);
    text("SceneActivityType", message.SceneActivityType);
    list("SceneActivityParams", message.SceneActivityParams);
    text("ActionId", message.ActionId);
    list("Arguments", message.Arguments);
    return json;
}

void CommunicationManager::UpdateHandler() {
    // Counts down once per update of the builder. From 3, two updates return here and the third
    // cleans up and starts again at CleanupFrame.
    if (--_currentFrame > 0) {
        return;
    }
    // The countdown restarts whatever the clean-up finds, so that one failure does not end the clean-ups.
    _currentFrame = CleanupFrame;
    if (!_objectExposer) {
        return;
    }
    try {
        _objectExposer->RemoveBrokenReferences();
    } catch (const std::exception& failure) {
        SendGeneralErrorToUi(failure);
    }
}

// The check comes before any change, so a refused builder leaves the first one attached and
// UpdateHandler is not subscribed twice.
void CommunicationManager::AttachBuilder(Interfaces::IBuilder& builder) {
    if (_builder) {
        throw Core::Exceptions::BuilderException("Builder is already attached!");
    }
    _builder = &builder;
    builder.GetUpdate() += {this, &CommunicationManager::UpdateHandler};
}

void CommunicationManager::DetachBuilder() {
    if (const Ptr<Interfaces::IBuilder> builder = _builder) {
        builder->GetUpdate() -= {this, &CommunicationManager::UpdateHandler};
    }
    _builder = nullptr;
}

// Gives the exposer its starting objects under fixed ids, hooks up the change handlers and only
// then stores it. The builder must be attached already.
void CommunicationManager::CreateObjectExposer() {
    if (_objectExposer) {
        throw Core::Exceptions::BuilderException("ObjectExposer is already created!");
    }
    Interfaces::IBuilder& builder = *_builder;
    Zarar::Interfaces::IEngine& engine = builder.GetEngine();
    std::vector<std::pair<std::string, Ref<Object>>> known;
    // A part that the engine or builder does not have is skipped, so its id is simply unknown to
    // the exposer. The cast goes from the part's own type to Object and throws if the part is not
    // one.
    const auto add = [&](const char* id, auto object) {
        if (object) {
            known.emplace_back(id, &dynamic_cast<Object&>(*object));
        }
    };
    add("Builder", &builder);
    if (const auto conversations = engine.GetConversationManager()) {
        add("Conversations", conversations->GetConversationsWithoutQuizzes());
    }
    add("QuizBlocks", engine.GetQuizBlockReferences());
    add("Quests", engine.GetQuests());
    add("SubstanceTypes", engine.GetSubstanceTypes());
    add("Rules", engine.GetRules());
    add("Images", engine.GetImages());
    add("Scenes", engine.GetScenes());
    if (const Ptr<Services::GUIScreenService> screens = builder.GetGUIScreenService()) {
        add("GUIScreens", screens->GetShownGUIScreens());
    }
    const Ref<Communication::ObjectExposer> exposer = Make<Communication::ObjectExposer>(&engine, std::move(known));
    // Attached properties are registered one by one for the type they apply to, which is why the
    // two for tasks need a call each.
    exposer->AddAttachedPropertyInfo<ViewModels::Base>(Core::AttachedProperties::IsDeleted);
    exposer->AddAttachedPropertyInfo<ViewModels::GUI::GUIPage>(
        Core::AttachedProperties::IsPermanentlyVisibleOrInvisible);
    exposer->AddAttachedPropertyInfo<ViewModels::Task>(Core::AttachedProperties::TaskConversationReferences);
    exposer->AddAttachedPropertyInfo<ViewModels::Task>(Core::AttachedProperties::TaskQuizBlockReferences);
    // DestroyObjectExposer has to undo exactly these four subscriptions, so a handler added here
    // needs its counterpart there.
    exposer->PropertyChanged += {this, &CommunicationManager::PropertyChangedHandler};
    exposer->CollectionItemInserted += {this, &CommunicationManager::CollectionItemInsertedHandler};
    exposer->CollectionItemRemoved += {this, &CommunicationManager::CollectionItemRemovedHandler};
    exposer->CollectionReorder += {this, &CommunicationManager::CollectionReorderHandler};
    _objectExposer = exposer;
    // Gives a new exposer a full interval before its first clean-up, whatever was left of the
    // previous countdown.
    _currentFrame = CleanupFrame;
}

void CommunicationManager::DestroyObjectExposer() {
    // The local reference keeps the exposer alive until Destroy has returned, although the field
    // is cleared before that. With the handlers removed first, changes raised during Destroy do
    // not reach the tool.
    const Ref<Interfaces::IObjectExposer> exposer = _objectExposer;
    if (!exposer) {
        return;
    }
    exposer->PropertyChanged -= {this, &CommunicationManager::PropertyChangedHandler};
    exposer->CollectionItemInserted -= {this, &CommunicationManager::CollectionItemInsertedHandler};
    exposer->CollectionItemRemoved -= {this, &CommunicationManager::CollectionItemRemovedHandler};
    exposer->CollectionReorder -= {this, &CommunicationManager::CollectionReorderHandler};
    _objectExposer = nullptr;
    exposer->Destroy();
}

// Clearing the signals raises none of them, so calls still running go on to their end.
void CommunicationManager::ClearState() {
    _cancellationManager.Reset();
    _serviceFactory->ClearCache();
    _dependencyResolver.Clear();
}

void CommunicationManager::RegisterDependencies(Ptr<Interfaces::IBuilder> builder,
                                                Ptr<Zarar::Interfaces::IEngine> engine) {
    // Services are made with what the registry holds when they are first called. A tool may call while the lab
    // is still loading: a service made then would go on without the builder and the engine for good.
    _serviceFactory->ClearCache();
    _dependencyResolver.Register<Zarar::Interfaces::IEngine>(engine);
    _dependencyResolver.Register<Interfaces::IBuilder>(builder);
    _dependencyResolver.Register<Interfaces::IObjectExposer>(_objectExposer);
    // Without an engine there is no setup to ask for, so null is registered, as happens at the end
    // of Clear.
    _dependencyResolver.Register<Zarar::Interfaces::ISetup>(engine ? engine->GetSetup() : nullptr);
}

// The four change handlers pack an exposer event into one notification each and send it at once,
// without collecting or merging. The exposer id tells the tool which object is meant; no call id
// is set.
void CommunicationManager::PropertyChangedHandler(std::string exposeId, std::string propertyName, Value oldValue,
                                                  Value newValue) {
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ChangeNotification};
    message.ChangeNotificationType = Exposing::ChangeNotificationType::PropertyChanged;
    message.ChangeInfo = Exposing::DependencyPropertyChangeInfo{exposeId, propertyName, oldValue, newValue};
    OnOutputMessage(message);
}

void CommunicationManager::CollectionItemInsertedHandler(std::string exposeId, int index, Value item) {
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ChangeNotification};
    message.ChangeNotificationType = Exposing::ChangeNotificationType::CollectionItemInserted;
    message.ChangeInfo = Exposing::CollectionModifyChangeInfo{exposeId, index, item};
    OnOutputMessage(message);
}

void CommunicationManager::CollectionItemRemovedHandler(std::string exposeId, int index) {
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ChangeNotification};
    message.ChangeNotificationType = Exposing::ChangeNotificationType::CollectionItemRemoved;
    // Insertions and removals share one structure. A removal has no item to report, so the tool
    // has to go by the index alone.
    message.ChangeInfo = Exposing::CollectionModifyChangeInfo{exposeId, index, std::nullopt};
    OnOutputMessage(message);
}

// Both positions are passed on as the exposer reports them; an item moved from 4 to 1 arrives as
// old position 4 and new position 1.
void CommunicationManager::CollectionReorderHandler(std::string exposeId, int oldPosition, int newPosition) {
    MessageFromKelvo message{.Type = Api::MessageFromKelvoType::ChangeNotification};
    message.ChangeNotificationType = Exposing::ChangeNotificationType::CollectionReordered;
    message.ChangeInfo = Exposing::CollectionReorderChangeInfo{exposeId, oldPosition, newPosition};
    OnOutputMessage(message);
}

void CommunicationManager::LoggingHandler(Kelvo::LogType level, std::string_view message) {
    // Records of other threads, and those that forwarding itself writes, stay in the log.
    if (level != Kelvo::LogType::Error || _isForwardingLog || std::this_thread::get_id() != _mainThread) {
        return;
    }
    // Resets the flag however the function is left. If it stayed set, the first forwarded error
    // would be the last one.
    const Finally done{[this] { _isForwardingLog = false; }};
    _isForwardingLog = true;
    MessageFromKelvo notification{.Type = Api::MessageFromKelvoType::SceneActivityNotification};
    notification.SceneActivityType = "Error";
    // The record's text is the only parameter, so an error "x" arrives as the activity type Error
    // with a list holding just "x".
    notification.SceneActivityParams = std::vector<Value>{Value(std::string(message))};
    try {
        OnOutputMessage(notification);
    } catch (...) {
        // A transport that cannot send leaves the record where it is.
    }
}

} // namespace Zemra::Zarar::Builder::Managers
