#pragma once

#include "foundation/host/External.h"
#include "kit/json/Json.h"
#include "platform/scene/Component.h"

namespace Quintor::Portix::Zurozu {

/// A call between the player and the host application: its name and its arguments in order.
struct CommunicationMessage {
    std::string type;
    std::vector<Json> parameters;
};

/// A request of the prefixed form that waits for its reply.
struct KelvoMessage {
    std::string name;
    Json data;
    /// May be absent.
    std::function<void(const Json& reply)> callBack;
};

/// The envelope of a prefixed message from the host.
struct MessageHandler {
    int id = 0;
    /// "end" completes a request of this side; anything else marks a message of the host.
    std::string seq;
    std::string name;
    Json data;

    /// Throws the JSON reader's error for a text that is not such an object.
    static MessageHandler Deserialize(std::string_view message);

    /// The payload as text, as the host's messages carry it.
    std::string getDataAsText() const;
    /// Answers a request of the host.
    void send(const Json& reply) const;
};

/// Where outbound texts go. On Android the host's embedding plug-in receives them; elsewhere nothing does.
class IHostPlugin {
public:
    virtual ~IHostPlugin() = default;

    virtual void OnKelvoMessage(const std::string& message) = 0;
};

/// Carries the messages between the player and an embedding host application, both ways. Outbound, each host call
/// becomes a JSON text for the host's plug-in; inbound, the host's texts become messages for the subscribers.
class ZurozuAppMessageManager : public Kelvo::Component, public Zemra::Zarar::Helpers::External::IExternalCaller {
    OBJECT(ZurozuAppMessageManager, Kelvo::Component)

public:
    using MessageHandlerDelegate = Delegate<void(const CommunicationMessage& message)>;

    static constexpr std::string_view MessagePrefix = "@KelvoMessage@";

    /// The most recent bridge; none in a run without a host.
    static Ptr<ZurozuAppMessageManager> GetInstance();
    /// The plug-in of the embedding host; none gives the platforms that have no host.
    static void SetHostPlugin(std::shared_ptr<IHostPlugin> plugin);
    /// The last request number that was handed out; the first is 1.
    static int GetID();
    static int generateId();

    static void SendMessageToFlutter(const std::string& message);
    void SendMessageToFlutter(const std::string& type, const std::vector<Kit::Value>& parameters);
    void SendMessageToFlutter(const CommunicationMessage& message);
    void SendMessageToFlutter(KelvoMessage message);

    /// The two entry points of the host.
    void onFlutterMessage(const std::string& message);
    void ZurozuAppMessage(const std::string& message);

    void ExternalCall(std::string_view functionName, const std::vector<Kit::Value>& parameters) override;

    Event<const CommunicationMessage&> OnZurozuAppMessageReceived;
    Event<const CommunicationMessage&> OnZurozuAppMessageSent;

    std::size_t GetWaitingRequestCount() const { return _waitCallbackMessageMap.size(); }

protected:
    void OnCreate() override;

private:
    std::unordered_map<int, KelvoMessage> _waitCallbackMessageMap;
};

std::string ToJson(const CommunicationMessage& message);
/// Keys other than "type" and "parameters" are ignored; a missing one leaves its field empty.
CommunicationMessage ParseCommunicationMessage(std::string_view text);

} // namespace Quintor::Portix::Zurozu
