/*
 * Brings the authoring tool's messages to the communication manager by two routes, each a
 * component on its own game object. `BuilderJavaScriptDispatcher` queues the texts it is handed
 * and drains them in its frame update. `WebSocketJavaScriptDispatcher` owns an intermediator,
 * whose server callback fills a locked queue that the frame update empties into the manager; the
 * manager's output event leads back out through the same server. On the socket route `Create` does
 * the wiring, `OnStart` listens, and `OnDestroy` unwires and stops. A third component passes the
 * frame update on to the builder.
 */
#include "authoring/protocol/Transports.h"

#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/socket/WebSocketServer.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "net/errors/FatalError.h"
#include "platform/scene/GameObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace Zemra::Zarar::Builder::Components {

namespace {

/// 32 bytes from the system's source of randomness, as hexadecimal digits.
std::string MakeToken() {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::random_device source;
    std::string token;
    for (int i = 0; i < 32; ++i) {
        // One byte makes two digits, high half first: 0xA7 becomes `a` and then `7`, so the token
        // is 64 characters long.
        const unsigned int byte = source() & 0xFFu;
        token += Digits[byte >> 4];
        token += Digits[byte & 0xFu];
    }
    return token;
}

/// Replaces the file with the text, readable and writable by its owner alone.
void WritePrivately(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to `open` counts only when the file is created; `fchmod` also narrows a file
    // that was already there, and does so before any of the text is written. A short write counts
    // as a failure.
    if (file < 0 || ::fchmod(file, 0600) != 0 ||
        ::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        // The cause is read before `close`, which may overwrite `errno`.
        const std::string cause = std::strerror(errno);
        if (file >= 0) {
            ::close(file);
        }
        throw IOException("Cannot write the authoring link's token to {0}: {1}.", path, cause);
    }
    ::close(file);
}

Kelvo::GameObject& CreateUnder(Ptr<Kelvo::GameObject> parent, const char* name, const char* refusal) {
    if (!parent) {
        throw ArgumentException(std::string(refusal));
    }
    return Kelvo::GameObject::Create(name, parent->GetTransform());
}

Managers::CommunicationManager& Manager() {
    return Managers::CommunicationManager::GetInstance();
}

} // namespace

void BuilderJavaScriptDispatcher::Describe(TypeBuilder<BuilderJavaScriptDispatcher>& type) {
    type.Method("HandleMessageFromUi", &BuilderJavaScriptDispatcher::HandleMessageFromUi);
}

BuilderJavaScriptDispatcher& BuilderJavaScriptDispatcher::Create(Ptr<Kelvo::GameObject> parent) {
    Kelvo::GameObject& object =
        CreateUnder(parent, ObjectName, "BuilderJavaScriptDispatcher.Create: parent should not be null");
    BuilderJavaScriptDispatcher& dispatcher = object.AddComponent<BuilderJavaScriptDispatcher>();
    object.SetActive(true);
    DebugHelper::Log(LogCategory::PlatformBuilder, "BuilderJavaScriptDispatcher created");
    return dispatcher;
}

void BuilderJavaScriptDispatcher::OnCreate() {
    Manager().OutputMessage += {this, &BuilderJavaScriptDispatcher::SendMessageToUi};
}

// Has to name the same object and method as the subscription made in `OnCreate`, or the handler is
// not the one removed.
void BuilderJavaScriptDispatcher::OnDestroy() {
    Manager().OutputMessage -= {this, &BuilderJavaScriptDispatcher::SendMessageToUi};
}

// Only queues the text, so the caller returns at once and the handling starts in a later
// `OnUpdate`.
void BuilderJavaScriptDispatcher::HandleMessageFromUi(const std::string& message) {
    _queue.push_back(message);
}

void BuilderJavaScriptDispatcher::SendMessageToUi(const std::string& message) {
    DebugHelper::Log(LogCategory::Platform, "OutgoingMessageReady");
    static_cast<void>(message);
}

void BuilderJavaScriptDispatcher::OnUpdate() {
    // A new drain starts every frame, so that a text queued behind a call that waits waits one frame at most.
    static_cast<void>(Drain());
}

// Handles texts one after another, waiting for each. Several drains can be under way at once: with
// A and B queued and A waiting, the next frame's drain finds only B and starts it.
Task<> BuilderJavaScriptDispatcher::Drain() {
    while (!_queue.empty()) {
        // The text is moved out and its entry removed before the handling starts. If it stayed in
        // the queue during the wait, the next frame's drain would handle it a second time.
        const std::string text = std::move(_queue.front());
        _queue.pop_front();
        const Task<> handling = Manager().HandleMessage(text);
        try {
            co_await handling;
        } catch (const std::exception& failure) {
            DebugHelper::LogError(LogCategory::PlatformBuilder, "Unhandled error while handling a builder message.",
                                  failure);
            // Ends this drain only; the failed text is already gone, and the rest of the queue is
            // taken up by the next frame's drain.
            co_return;
        }
    }
}

void BuilderUpdateDispatcher::Describe(TypeBuilder<BuilderUpdateDispatcher>&) {}

BuilderUpdateDispatcher& BuilderUpdateDispatcher::Create(Ptr<Kelvo::GameObject> parent) {
    Kelvo::GameObject& object =
        CreateUnder(parent, ObjectName, "BuilderUpdateDispatcher.Create: parent should not be null");
    BuilderUpdateDispatcher& dispatcher = object.AddComponent<BuilderUpdateDispatcher>();
    DebugHelper::Log(LogCategory::PlatformBuilder, "BuilderUpdateDispatcher created");
    return dispatcher;
}

void BuilderUpdateDispatcher::OnUpdate() {
    // Frames that pass while the manager has no builder are simply skipped.
    if (const Ptr<Interfaces::IBuilder> builder = Manager().GetBuilder()) {
        builder->OnUpdate();
    }
}

void WebSocketIntermediator::Init(Settings settings) {
    _settings = std::move(settings);
}

WebSocketIntermediator::~WebSocketIntermediator() {
    Dispose();
}

void WebSocketIntermediator::Start() {
    // A non-empty `Refusal` is the reason these settings can't be used. It is thrown before a
    // token or a server is made, so nothing needs undoing.
    if (!_settings.Refusal.empty()) {
        throw ArgumentOutOfRangeException(_settings.Refusal);
    }
    // Comes before the server exists, because the server's callbacks write to the log.
    DebugHelper::PrepareForOtherThreads();
    _token = MakeToken();
    // The callbacks capture `this`, so the server must not outlive the intermediator; the
    // destructor sees to that through `Dispose`. When a failed start is tried again, this
    // assignment replaces the earlier server, and the new one gets a new token.
    _server = std::make_unique<WebSocketServer>(WebSocketServer::Options{
        .Address = _settings.Address,
        .Port = _settings.Port,
        .AllowedOrigins = _settings.AllowedOrigins,
        .Token = _token,
        .TextReceived = [this](std::string text) { ReceivedMessage(std::move(text)); },
        .Opened = [] { DebugHelper::Log(LogCategory::Platform, "Open!"); },
        .Closed = [] { DebugHelper::Log(LogCategory::Platform, "Close!"); },
        .Refused =
            [](std::string reason) {
                DebugHelper::LogWarning(LogCategory::Platform, Format("Refused a builder connection {0}.", reason));
            },
        // Only once the port is this run's, so that a second player that cannot have it leaves the first one's token
        // alone; and before it listens, so that a tool that connects the moment it can reads this run's token, not
        // the last run's or a half-written one.
        .Bound =
            [this] {
                if (!_settings.TokenFile.empty()) {
                    WritePrivately(_settings.TokenFile, _token);
                }
            },
    });
    _server->Start();
}

// Gives 0 when there is no server, that is, before `Start` and after `Dispose`.
unsigned short WebSocketIntermediator::GetPort() const {
    return _server ? _server->GetPort() : 0;
}

// Runs as the server's callback, so it does no more than store the text under the lock; handlers
// run later, from `ProcessMessages`.
void WebSocketIntermediator::ReceivedMessage(std::string message) {
    const std::lock_guard guard(_lock);
    _queue.push_back(std::move(message));
}

void WebSocketIntermediator::ProcessMessages() {
    // Without a handler the texts stay queued rather than being taken out and lost.
    if (!MessageReceived.HasHandlers()) {
        return;
    }
    // The lock is held while the handlers run, so a text arriving on another thread waits until
    // the whole queue is empty. Handlers should therefore return quickly.
    const std::lock_guard guard(_lock);
    while (!_queue.empty()) {
        std::string message = std::move(_queue.front());
        _queue.pop_front();
        // A failure costs only its own text: it is logged and the loop goes on with the next one,
        // unlike `Drain`, which stops for the frame.
        try {
            MessageReceived(message);
        } catch (const std::exception& failure) {
            DebugHelper::LogError(LogCategory::Platform, "Unable to handle received message.", failure);
        }
    }
}

// Text sent while there is no server is dropped without an error.
void WebSocketIntermediator::Send(const std::string& message) {
    if (_server) {
        _server->Send(message);
    }
}

// May be called repeatedly: the pointer is cleared after the stop, so the destructor finds nothing
// left to do after an explicit call.
void WebSocketIntermediator::Dispose() {
    if (_server) {
        _server->Stop();
        _server = nullptr;
    }
}

void WebSocketJavaScriptDispatcher::Describe(TypeBuilder<WebSocketJavaScriptDispatcher>&) {}

WebSocketJavaScriptDispatcher& WebSocketJavaScriptDispatcher::Create(Ptr<Kelvo::GameObject> parent,
                                                                     WebSocketIntermediator::Settings settings) {
    Kelvo::GameObject& object =
        CreateUnder(parent, ObjectName, "WebSocketJavaScriptDispatcher.Create: parent should not be null");
    WebSocketJavaScriptDispatcher& dispatcher = object.AddComponent<WebSocketJavaScriptDispatcher>();
    dispatcher._intermediator = Make<WebSocketIntermediator>(std::move(settings));
    // Both directions are connected here, before `OnStart` opens the port, so a handler is in
    // place by the time the first text can arrive.
    dispatcher._intermediator->MessageReceived += {&dispatcher, &WebSocketJavaScriptDispatcher::OnMessageReceived};
    Manager().OutputMessage += {&dispatcher, &WebSocketJavaScriptDispatcher::OnOutputMessage};
    DebugHelper::Log(LogCategory::PlatformBuilder, "WebSocketJavaScriptDispatcher created");
    return dispatcher;
}

void WebSocketJavaScriptDispatcher::OnStart() {
    try {
        _intermediator->Start();
    } catch (const std::exception& failure) {
        // Without its link the player is of no use to the tool, so the start fails; Retry listens again. Only a
        // port that is taken is another program's doing; any other failure is told as it is.
        const bool isTaken = dynamic_cast<const PortTakenException*>(&failure) != nullptr;
        Zarar::Components::FatalError::Raise(
            "The authoring link could not start",
            Format("{0}.{1}", Text::TrimEnd(failure.what(), "."),
                   isTaken ? "\nAnother program may be using that port: end it, or give BuilderWebSocketPort in "
                             "Settings.xml another one."
                           : ""),
            {this, &WebSocketJavaScriptDispatcher::OnStart});
    }
}

// This is where socket texts cross over to the frame loop: the manager is called from here and not
// from the server's callback.
void WebSocketJavaScriptDispatcher::OnUpdate() {
    _intermediator->ProcessMessages();
}

void WebSocketJavaScriptDispatcher::OnMessageReceived(std::string message) {
    // Every text of one drain starts in the same frame; a call that waits does not hold back the next.
    const Task<> handling = Manager().HandleMessage(std::move(message));
    // Nobody awaits this task, so a fault that occurs after `HandleMessage` returns would go
    // unnoticed without this callback.
    handling.WhenDone({this, [](Task<> done) {
                           if (done.IsFaulted()) {
                               DebugHelper::LogError(LogCategory::PlatformBuilder,
                                                     "Unhandled error while handling a builder message.",
                                                     done.GetException());
                           }
                       }});
}

void WebSocketJavaScriptDispatcher::OnOutputMessage(std::string message) {
    _intermediator->Send(message);
}

void WebSocketJavaScriptDispatcher::OnDestroy() {
    // The output handler uses `_intermediator` without a check, so it is unsubscribed before the
    // link is disposed of and before `ReleaseReferences` clears the pointer.
    Manager().OutputMessage -= {this, &WebSocketJavaScriptDispatcher::OnOutputMessage};
    // The pointer is empty if `Create` did not get as far as making the intermediator, or once the
    // references have been released.
    if (_intermediator) {
        _intermediator->MessageReceived -= {this, &WebSocketJavaScriptDispatcher::OnMessageReceived};
        _intermediator->Dispose();
    }
}

void WebSocketJavaScriptDispatcher::ReleaseReferences() {
    _intermediator = nullptr;
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Builder::Components
