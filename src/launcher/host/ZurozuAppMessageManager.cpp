#include "launcher/host/ZurozuAppMessageManager.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/json/Json.h"
#include "net/json/JsonHelper.h"
#include "platform/system/Application.h"

#include <limits>

namespace Quintor::Portix::Zurozu {
namespace {

using namespace Zemra::Zarar::Helpers::Logging;
using Kit::Value;

struct BridgeState {
    Weak<ZurozuAppMessageManager> Instance;
    std::shared_ptr<IHostPlugin> Plugin;
    int ID = 0;
};

BridgeState& State() {
    return Global<BridgeState>();
}

Json ToJsonValue(const Value& value) {
    return Zemra::Zarar::Helpers::JsonHelper::ToJsonTree(value, true);
}

/// The reader would round a fraction and wrap a number too large, and so answer another request.
int ReadRequestNumber(const Json& id) {
    constexpr std::int64_t Least = std::numeric_limits<int>::min();
    constexpr std::int64_t Most = std::numeric_limits<int>::max();
    const bool fits = id.is_number_unsigned()
                          ? id.get<std::uint64_t>() <= static_cast<std::uint64_t>(Most)
                          : id.is_number_integer() && id.get<std::int64_t>() >= Least && id.get<std::int64_t>() <= Most;
    if (!fits) {
        throw FormatException("The message id {0} is no request number.", id.dump());
    }
    return id.get<int>();
}

} // namespace

std::string ToJson(const CommunicationMessage& message) {
    Json object = Json::object();
    object["type"] = message.type;
    object["parameters"] = Json::array();
    for (const Json& parameter : message.parameters) {
        object["parameters"].push_back(parameter);
    }
    return object.dump();
}

CommunicationMessage ParseCommunicationMessage(std::string_view text) {
    const Json json = Json::parse(text);
    CommunicationMessage message;
    if (const auto type = json.find("type"); type != json.end() && !type->is_null()) {
        message.type = type->get<std::string>();
    }
    if (const auto parameters = json.find("parameters"); parameters != json.end() && parameters->is_array()) {
        message.parameters.assign(parameters->begin(), parameters->end());
    }
    return message;
}

MessageHandler MessageHandler::Deserialize(std::string_view message) {
    const Json json = Json::parse(message);
    MessageHandler handler;
    handler.id = ReadRequestNumber(json.at("id"));
    handler.seq = json.at("seq").get<std::string>();
    handler.name = json.at("name").get<std::string>();
    if (const auto data = json.find("data"); data != json.end()) {
        handler.data = *data;
    }
    return handler;
}

std::string MessageHandler::getDataAsText() const {
    return data.get<std::string>();
}

void MessageHandler::send(const Json& reply) const {
    Json object = Json::object();
    object["id"] = id;
    object["seq"] = "end";
    object["name"] = name;
    object["data"] = reply;
    ZurozuAppMessageManager::SendMessageToFlutter(std::string(ZurozuAppMessageManager::MessagePrefix) + object.dump(2));
}

void ZurozuAppMessageManager::Describe(TypeBuilder<ZurozuAppMessageManager>& type) {
    type.Method("onFlutterMessage", &ZurozuAppMessageManager::onFlutterMessage)
        .Method("ZurozuAppMessage", &ZurozuAppMessageManager::ZurozuAppMessage);
}

Ptr<ZurozuAppMessageManager> ZurozuAppMessageManager::GetInstance() {
    return State().Instance;
}

void ZurozuAppMessageManager::SetHostPlugin(std::shared_ptr<IHostPlugin> plugin) {
    State().Plugin = std::move(plugin);
}

int ZurozuAppMessageManager::GetID() {
    return State().ID;
}

int ZurozuAppMessageManager::generateId() {
    return ++State().ID;
}

void ZurozuAppMessageManager::OnCreate() {
    State().Instance = this;
    Zemra::Zarar::Helpers::External::ExternalCaller::SetBridge(this);
    DebugHelper::Log(LogCategory::Platform, "Flutter Communication created");
}

void ZurozuAppMessageManager::SendMessageToFlutter(const std::string& message) {
    if (Kelvo::Application::GetPlatform() != Kelvo::RuntimePlatform::Android || !State().Plugin) {
        return;
    }
    // The plug-in's handle lives for the one call; its failure reaches the caller.
    const std::shared_ptr<IHostPlugin> plugin = State().Plugin;
    plugin->OnKelvoMessage(message);
}

void ZurozuAppMessageManager::SendMessageToFlutter(const std::string& type, const std::vector<Value>& parameters) {
    CommunicationMessage message{.type = type, .parameters = {}};
    for (const Value& parameter : parameters) {
        message.parameters.push_back(ToJsonValue(parameter));
    }
    SendMessageToFlutter(message);
}

void ZurozuAppMessageManager::SendMessageToFlutter(const CommunicationMessage& message) {
    SendMessageToFlutter(ToJson(message));
    OnZurozuAppMessageSent(message);
}

void ZurozuAppMessageManager::SendMessageToFlutter(KelvoMessage message) {
    const int id = generateId();
    const bool waits = static_cast<bool>(message.callBack);
    Json object = Json::object();
    object["id"] = id;
    object["seq"] = waits ? "start" : "";
    object["name"] = message.name;
    object["data"] = message.data;
    if (waits) {
        _waitCallbackMessageMap.emplace(id, std::move(message));
    }
    SendMessageToFlutter(std::string(MessagePrefix) + object.dump(2));
}

void ZurozuAppMessageManager::onFlutterMessage(const std::string& message) {
    DebugHelper::Log(LogCategory::Platform, "onFlutterMessage");
    if (!message.starts_with(MessagePrefix)) {
        return;
    }
    // Only the leading prefix goes: the same text inside the payload is the host's own.
    const MessageHandler envelope = MessageHandler::Deserialize(std::string_view(message).substr(MessagePrefix.size()));
    if (envelope.seq == "end") {
        const auto waiting = _waitCallbackMessageMap.find(envelope.id);
        if (waiting == _waitCallbackMessageMap.end()) {
            return;
        }
        const KelvoMessage request = std::move(waiting->second);
        _waitCallbackMessageMap.erase(waiting);
        if (request.callBack) {
            request.callBack(envelope.data);
        }
        return;
    }
    if (OnZurozuAppMessageReceived.HasHandlers()) {
        OnZurozuAppMessageReceived(ParseCommunicationMessage(envelope.getDataAsText()));
    }
}

void ZurozuAppMessageManager::ZurozuAppMessage(const std::string& message) {
    DebugHelper::Log(LogCategory::Platform, "OnZurozuAppMessageReceived: " + message);
    const CommunicationMessage parsed = ParseCommunicationMessage(message);
    if (OnZurozuAppMessageReceived.HasHandlers()) {
        OnZurozuAppMessageReceived(parsed);
    }
}

void ZurozuAppMessageManager::ExternalCall(std::string_view functionName, const std::vector<Value>& parameters) {
    SendMessageToFlutter(std::string(functionName), parameters);
}

} // namespace Quintor::Portix::Zurozu
