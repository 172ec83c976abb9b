#pragma once

#include <deque>
#include <mutex>

#include "kit/async/Task.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Builder::Components {

class WebSocketServer;

/// Carries the authoring tool's texts between the page that holds the player and the link. The page calls in on
/// the main thread; the texts wait for the next frame.
class BuilderJavaScriptDispatcher : public Kelvo::Component {
    OBJECT(BuilderJavaScriptDispatcher, Kelvo::Component)

public:
    static constexpr const char* ObjectName = "BuilderJavaScriptDispatcher";

    /// Throws for a missing parent.
    static BuilderJavaScriptDispatcher& Create(Ptr<Kelvo::GameObject> parent);

    /// The page's entry: queues one text.
    void HandleMessageFromUi(const std::string& message);
    /// The way out to the page. Without a page it is only logged.
    void SendMessageToUi(const std::string& message);

    std::size_t GetQueuedCount() const { return _queue.size(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Hands the queued texts over one by one, each after the one before has been handled.
    Task<> Drain();

    std::deque<std::string> _queue;
};

/// Gives the builder attached to the link its per-frame update.
class BuilderUpdateDispatcher : public Kelvo::Component {
    OBJECT(BuilderUpdateDispatcher, Kelvo::Component)

public:
    static constexpr const char* ObjectName = "BuilderUpdateDispatcher";

    static BuilderUpdateDispatcher& Create(Ptr<Kelvo::GameObject> parent);

protected:
    void OnUpdate() override;
};

/// Wraps the WebSocket server: texts received on its threads wait in a locked queue for the main thread.
class WebSocketIntermediator : public Object {
    PLAIN_OBJECT(WebSocketIntermediator, Object)

public:
    struct Settings {
        std::string Address = "127.0.0.1";
        unsigned short Port = 8181;
        std::vector<std::string> AllowedOrigins;
        /// Where the run's token is written, readable by the user alone, for the tool to present; none keeps it
        /// within the process.
        std::string TokenFile;
        /// Why the settings that the address and port came from cannot be used; the start then fails with it.
        std::string Refusal;
    };

    void Init(Settings settings);
    ~WebSocketIntermediator() override;

    /// Raised on the main thread for each received text, in order of arrival.
    Event<std::string> MessageReceived;

    void Start();
    unsigned short GetPort() const;
    /// The secret that a client presents to be served, new for each start.
    const std::string& GetToken() const { return _token; }
    /// Raises `MessageReceived` for every text queued so far; without a subscriber they stay queued.
    void ProcessMessages();
    void Send(const std::string& message);
    void Dispose();

private:
    void ReceivedMessage(std::string message);

    Settings _settings;
    std::string _token;
    std::unique_ptr<WebSocketServer> _server;
    std::mutex _lock;
    std::deque<std::string> _queue;
};

/// The link over a WebSocket server on port 8181, serving one tool at a time.
class WebSocketJavaScriptDispatcher : public Kelvo::Component {
    OBJECT(WebSocketJavaScriptDispatcher, Kelvo::Component)

public:
    static constexpr const char* ObjectName = "WebSocketJavaScriptDispatcher";

    /// The server listens where the settings say once the component starts.
    static WebSocketJavaScriptDispatcher& Create(Ptr<Kelvo::GameObject> parent,
                                                 WebSocketIntermediator::Settings settings = {});

    WebSocketIntermediator& GetIntermediator() const { return *_intermediator; }

    void ReleaseReferences() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnMessageReceived(std::string message);
    void OnOutputMessage(std::string message);

    Ref<WebSocketIntermediator> _intermediator;
};

} // namespace Zemra::Zarar::Builder::Components
