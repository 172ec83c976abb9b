#include "net/http/WebRequest.h"

#include "net/http/TransferLibrary.h"

#include "kit/io/File.h"
#include "kit/io/FileWriter.h"
#include "kit/io/OpenedFile.h"
#include "kit/io/Url.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "platform/scene/Loop.h"
#include "platform/system/Debug.h"

#include <chrono>
#include <optional>

namespace Kelvo {
namespace {

constexpr std::string_view FileScheme = "file://";
constexpr std::int64_t StatusOk = 200;
constexpr std::int64_t FirstErrorStatus = 400;

/// Addresses are built by concatenation, so they may hold blanks and letters that a request line cannot.
std::string EscapeForRequestLine(std::string_view url) {
    const std::size_t pathStart = std::min(url.find('/', url.find("//") + 2), url.size());
    std::string escaped(url.substr(0, pathStart));
    for (const char& character : url.substr(pathStart)) {
        const auto byte = static_cast<unsigned char>(character);
        escaped += byte <= ' ' || byte >= 0x7F ? Url::Escape({&character, 1}) : std::string(1, character);
    }
    return escaped;
}

/// HTTP/2 sends no reason after the code.
std::string CompleteStatusLine(std::string_view line, std::int64_t code) {
    const bool hasReason = Text::Split(line, ' ').size() > 2;
    return std::string(line).append(hasReason ? "" : code < FirstErrorStatus ? " OK" : " Error");
}

const TransferLibrary& Curl() {
    return TransferLibrary::Get();
}

} // namespace

/// Drives all network transfers of the process. Each of them holds a share, so it outlives a reset. Local files
/// pass through it too, to be announced, so it opens the transfer library only for the first network transfer.
class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    ~HttpClient() {
        if (_transfers) {
            Curl().curl_multi_cleanup(_transfers);
        }
    }

    static const std::shared_ptr<HttpClient>& Current() { return Global<Instance>().Client; }

    void Add(CURL* transfer) {
        if (!_transfers) {
            _transfers = Curl().curl_multi_init();
        }
        Curl().curl_multi_add_handle(_transfers, transfer);
        ++_count;
    }

    void Remove(CURL* transfer) {
        Curl().curl_multi_remove_handle(_transfers, transfer);
        --_count;
    }

    void Announce(WebRequest& finished) { _finished.emplace_back(finished); }

    /// A pass visits every transfer, so hundreds that are polled in one frame must not each cause one.
    void AdvanceIfDue() {
        if (std::chrono::steady_clock::now() - _lastPass > std::chrono::milliseconds(2)) {
            Advance();
        }
    }

    bool Wait(TimeSpan limit) {
        if (_count == 0) {
            return false;
        }
        const TimeSpan pollStart = Clock::Current().GetMonotonicTime();
        Curl().curl_multi_poll(_transfers, nullptr, 0, static_cast<int>(limit.GetTotalMilliseconds()), nullptr);
        _lastPoll = Clock::Current().GetMonotonicTime() - pollStart;
        Advance();
        _lastPoll = {};
        return true;
    }

    /// How long the pass under way was preceded by a wait for the network's news, during which every transfer was
    /// watched; zero in a pass of a frame or a poll.
    TimeSpan GetLastPoll() const { return _lastPoll; }

private:
    struct Instance {
        Instance() { Loop::Subscribe(Loop::Phase::BeginFrame, &HttpClient::BeginFrame); }

        std::shared_ptr<HttpClient> Client = std::make_shared<HttpClient>();
    };

    static void BeginFrame() {
        HttpClient& client = *Current();
        client.Advance();
        for (const Weak<WebRequest>& request : std::exchange(client._finished, {})) {
            if (request) {
                Debug::Guard([&request] { request->Completed.RaiseAndClear(*request); });
            }
        }
    }

    void Advance() {
        _lastPass = std::chrono::steady_clock::now();
        if (!_transfers) {
            return;
        }
        // A call moves each transfer by one step, so a connection opened by one call sends its request only in the
        // next. A pass goes on while its transfers are ready at once: the request then leaves with its connection,
        // and a frame that takes longer than a server waits for a request loses nothing.
        int remaining = 0;
        for (int call = 0; call < MaxCallsPerPass; ++call) {
            Curl().curl_multi_perform(_transfers, &remaining);
            int ready = 0;
            if (remaining == 0 || Curl().curl_multi_poll(_transfers, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) {
                break;
            }
        }
        while (const CURLMsg* message = Curl().curl_multi_info_read(_transfers, &remaining)) {
            WebRequest* request = nullptr;
            Curl().curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            const CURLcode result = message->data.result;
            request->Finish(result == CURLE_OK ? "" : Curl().curl_easy_strerror(result));
        }
        _lastPass = std::chrono::steady_clock::now();
    }

    static constexpr int MaxCallsPerPass = 4;

    CURLM* _transfers = nullptr;
    int _count = 0;
    TimeSpan _lastPoll;
    std::chrono::steady_clock::time_point _lastPass;
    std::vector<Weak<WebRequest>> _finished;
};

struct WebRequest::Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    ~Connection() {
        // Taking a transfer away reports its progress once more, to a request that is letting it go.
        Curl().curl_easy_setopt(Handle, CURLOPT_NOPROGRESS, 1L);
        if (Client) {
            Client->Remove(Handle);
        }
        Curl().curl_easy_cleanup(Handle);
        Curl().curl_slist_free_all(HeaderLines);
    }

    template <class T>
    void Set(CURLoption option, T value) {
        if (const CURLcode result = Curl().curl_easy_setopt(Handle, option, value); result != CURLE_OK) {
            throw IOException(Curl().curl_easy_strerror(result));
        }
    }

    void SetMethod(const std::string& method, const std::optional<Bytes>& body) {
        if (method == "HEAD") {
            Set(CURLOPT_NOBODY, 1L);
            return;
        }
        const bool sendsBody = body || method == "POST" || method == "PUT";
        if (sendsBody) {
            Body = body.value_or("");
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body.size()));
            Set(CURLOPT_POSTFIELDS, Body.data());
        }
        if (method != (sendsBody ? "POST" : "GET")) {
            Set(CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    }

    void SetHeaders(const HttpHeaders& headers) {
        for (const auto& [name, value] : headers) {
            const std::string line = value.empty() ? name + ';' : name + ": " + value;
            if (line.find_first_of("\r\n") != std::string::npos) {
                throw ArgumentException("A request header holds a line break.");
            }
            HeaderLines = Curl().curl_slist_append(HeaderLines, line.c_str());
        }
        // Otherwise a large body waits for the server's leave to be sent.
        HeaderLines = Curl().curl_slist_append(HeaderLines, "Expect:");
        Set(CURLOPT_HTTPHEADER, HeaderLines);
    }

    /// Whether no byte has gone either way for `seconds`. Each received header line or piece of the body counts
    /// as movement through `NoteMovement`; what has been sent is seen here. Silence is counted only while this
    /// program watches: the count begins with the first pass that drives the transfer, and of a pause between two
    /// passes (a frame that ran long, a busy computer, a laptop woken from sleep) no more than `LongestCountedPause`
    /// beyond a wait for the network's news is counted, for what a server sent meanwhile may not have been read, or
    /// not even have arrived, yet.
    bool HasStalled(curl_off_t sentBytes, int seconds) {
        const TimeSpan now = Clock::Current().GetMonotonicTime();
        if (!LastWatch || sentBytes != SentBytes) {
            SentBytes = sentBytes;
            Silence = {};
        } else {
            const TimeSpan watched = LongestCountedPause + (Client ? Client->GetLastPoll() : TimeSpan{});
            Silence += std::min(now - *LastWatch, watched);
        }
        LastWatch = now;
        return Silence >= TimeSpan::FromSeconds(seconds);
    }

    void NoteMovement() {
        Silence = {};
        LastWatch = Clock::Current().GetMonotonicTime();
    }

    static constexpr TimeSpan LongestCountedPause{200 * TimeSpan::TicksPerMillisecond};

    CURL* Handle = Curl().curl_easy_init();
    curl_slist* HeaderLines = nullptr;
    Bytes Body;
    std::shared_ptr<HttpClient> Client;
    std::unique_ptr<FileWriter> Destination;
    std::string WriteError;
    std::optional<TimeSpan> LastWatch;
    TimeSpan Silence;
    curl_off_t SentBytes = 0;
};

std::string WebRequest::ToLocalPath(std::string_view url) {
    if (!Text::StartsWithIgnoreCase(url, FileScheme)) {
        return std::string(url);
    }
    const std::string_view path = url.substr(FileScheme.size());
    const bool startsWithDrive = path.size() > 2 && path[0] == '/' && Text::IsAsciiLetter(path[1]) && path[2] == ':';
    return std::string(path.substr(startsWithDrive ? 1 : 0));
}

bool WebRequest::WaitForActivity(TimeSpan limit) {
    return HttpClient::Current()->Wait(limit);
}

WebRequest::WebRequest() = default;
WebRequest::~WebRequest() = default;

void WebRequest::Init(std::string url, std::string method) {
    Super::Init();
    _url = std::move(url);
    _method = Text::ToUpper(method);
}

void WebRequest::Send() {
    if (std::exchange(_isSent, true)) {
        throw InvalidOperationException("The request has already been sent.");
    }
    try {
        if (_url.starts_with(FileScheme)) {
            ReadLocalFile();
        } else {
            Connect();
        }
    } catch (const Exception& failure) {
        Finish(failure.GetMessage());
    }
}

void WebRequest::Abort() {
    if (!_isDone) {
        _isSent = true;
        Finish("Request aborted");
    }
}

bool WebRequest::IsDone() const {
    if (_connection) {
        HttpClient::Current()->AdvanceIfDue();
    }
    return _isDone;
}

float WebRequest::GetProgress() const {
    if (_isDone) {
        return 1;
    }
    const std::int64_t total = Number::TryParseInt64(_responseHeaders.Get("Content-Length")).value_or(0);
    return total > 0 ? std::min(1.0f, static_cast<float>(_downloadedBytes) / static_cast<float>(total)) : 0;
}

std::string WebRequest::GetText() const {
    return Text::Decode(_data);
}

void WebRequest::ReadLocalFile() {
    const std::string path = ToLocalPath(_url);
    // Opened once: its size is that of the file read, whatever takes its name meanwhile.
    const OpenedFile file{path};
    const std::int64_t size = file.GetSize();
    if (Limit.IsExceededBy(size)) {
        throw IOException(Limit.Refusal(path, size));
    }
    if (_method != "HEAD") {
        Bytes content = file.Read(size);
        if (Limit.IsExceededBy(std::ssize(content))) {
            throw IOException(Limit.Refusal(path, std::ssize(content)));
        }
        _downloadedBytes = std::ssize(content);
        if (DestinationPath.empty()) {
            _data = std::move(content);
        } else {
            File::WriteAtomically(ToLocalPath(DestinationPath), content);
        }
    }
    _responseCode = StatusOk;
    _responseHeaders.Set("CONTENT-LENGTH", std::to_string(size));
    Finish({});
}

void WebRequest::Connect() {
    // Without this test a relative path would be taken for a host name.
    if (!Text::Contains(_url, "://")) {
        throw ArgumentException("Malformed URL");
    }
    using Receiver = std::size_t (*)(char* data, std::size_t, std::size_t size, void* request);
    const Receiver receiveHeader = [](char* data, std::size_t, std::size_t size, void* request) {
        return static_cast<WebRequest*>(request)->ReceiveHeader({data, size}) ? size : 0;
    };
    const Receiver receiveData = [](char* data, std::size_t, std::size_t size, void* request) {
        return static_cast<WebRequest*>(request)->ReceiveData({data, size}) ? size : 0;
    };

    _connection = std::make_unique<Connection>();
    Connection& connection = *_connection;
    connection.Set(CURLOPT_URL, EscapeForRequestLine(_url).c_str());
    // Nothing else is spoken, and what began encrypted is never redirected to the clear.
    connection.Set(CURLOPT_PROTOCOLS_STR, "http,https");
    connection.Set(CURLOPT_REDIR_PROTOCOLS_STR, Text::StartsWithIgnoreCase(_url, "https:") ? "https" : "http,https");
    connection.Set(CURLOPT_FOLLOWLOCATION, 1L);
    connection.Set(CURLOPT_MAXREDIRS, 32L);
    connection.Set(CURLOPT_SSL_VERIFYPEER, 1L);
    connection.Set(CURLOPT_SSL_VERIFYHOST, 2L);
    connection.Set(CURLOPT_NOSIGNAL, 1L);
    // An aborted request must not wait for its name lookup.
    connection.Set(CURLOPT_QUICK_EXIT, 1L);
    connection.Set(CURLOPT_BUFFERSIZE, 128L * 1024);
    connection.Set(CURLOPT_TIMEOUT, static_cast<long>(Timeout));
    if (StallTimeout > 0) {
        // Watched here, not by the transfer library's pace limit: that one samples the pace once a second of its
        // clock, so a transfer whose first byte came just after such a second failed a second later, in the middle
        // of a steady flow, while a silence after data was seen only seconds late.
        using Watcher = int (*)(void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
        const Watcher watchForStall = [](void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
            return static_cast<WebRequest*>(request)->HasStalled(sent) ? 1 : 0;
        };
        connection.Set(CURLOPT_NOPROGRESS, 0L);
        connection.Set(CURLOPT_XFERINFOFUNCTION, watchForStall);
        connection.Set(CURLOPT_XFERINFODATA, this);
    }
    connection.Set(CURLOPT_PRIVATE, this);
    connection.Set(CURLOPT_HEADERFUNCTION, receiveHeader);
    connection.Set(CURLOPT_HEADERDATA, this);
    connection.Set(CURLOPT_WRITEFUNCTION, receiveData);
    connection.Set(CURLOPT_WRITEDATA, this);
    connection.SetMethod(_method, Body);
    connection.SetHeaders(Headers);
    if (!DestinationPath.empty()) {
        connection.Destination = std::make_unique<FileWriter>(ToLocalPath(DestinationPath), FileWriter::Mode::Atomic);
    }
    connection.Client = HttpClient::Current();
    connection.Client->Add(connection.Handle);
    _hasGoneOut = true;
}

bool WebRequest::HasStalled(std::int64_t sentBytes) {
    if (!_connection->HasStalled(sentBytes, StallTimeout)) {
        return false;
    }
    _connection->WriteError = std::string(Curl().curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) +
                              ": not a byte moved for " + std::to_string(StallTimeout) + " s";
    return true;
}

bool WebRequest::ReceiveHeader(std::string_view rawLine) {
    _connection->NoteMovement();
    const std::string_view line = Text::TrimView(rawLine);
    if (line.starts_with("HTTP/") && Text::Contains(line, ' ')) {
        // Each redirect begins a new response.
        _responseCode = Number::TryParseInt(Text::Split(line, ' ')[1]).value_or(0);
        _responseHeaders = {{StatusHeader, CompleteStatusLine(line, _responseCode)}};
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string name = Text::ToUpper(line.substr(0, colon));
        const std::string value = Text::Trim(line.substr(colon + 1));
        const std::string* earlier = _responseHeaders.Find(name);
        if (name != StatusHeader) {
            _responseHeaders.Set(name, earlier ? *earlier + ", " + value : value);
        }
        // A body announced beyond the limit is not waited for; an error response says why it failed.
        if (const std::optional<std::int64_t> length = Number::TryParseInt64(value);
            name == "CONTENT-LENGTH" && length && Limit.IsExceededBy(*length) && _responseCode < FirstErrorStatus) {
            _connection->WriteError = Limit.Refusal(_url, *length);
            return false;
        }
    }
    return true;
}

bool WebRequest::ReceiveData(ByteView data) {
    _connection->NoteMovement();
    try {
        if (Limit.IsExceededBy(_downloadedBytes + std::ssize(data))) {
            throw IOException(Limit.Refusal(_url, _downloadedBytes + std::ssize(data)));
        }
        if (_connection->Destination && _responseCode < FirstErrorStatus) {
            _connection->Destination->Write(data);
        } else {
            _data += data;
        }
        _downloadedBytes += std::ssize(data);
        return true;
    } catch (const std::exception& failure) {
        _connection->WriteError = failure.what();
        return false;
    }
}

void WebRequest::CommitDestination() {
    try {
        _connection->Destination->Commit();
    } catch (const IOException& failure) {
        _error = failure.GetMessage();
    }
}

void WebRequest::Finish(std::string error) {
    _error = std::move(error);
    if (_connection && !_connection->WriteError.empty()) {
        _error = _connection->WriteError;
    } else if (_responseCode >= FirstErrorStatus) {
        _error = _responseHeaders.Get(StatusHeader);
    } else if (_error.empty() && _connection && _connection->Destination) {
        CommitDestination();
    }
    _connection.reset();
    _isDone = true;
    if (Completed.HasHandlers()) {
        HttpClient::Current()->Announce(*this);
    }
}

} // namespace Kelvo
