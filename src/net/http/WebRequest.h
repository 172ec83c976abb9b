#pragma once

#include "kit/Kit.h"
#include "kit/io/Bytes.h"
#include "kit/time/TimeSpan.h"
#include "net/http/ByteLimit.h"
#include "net/http/HttpHeaders.h"

#include <memory>

namespace Kelvo {

class HttpClient;

/// One transfer over http, https or ftp, or the reading of a "file://" URL. It advances while it is polled and
/// with each frame, and never waits for the network. Set the fields, then `Send` once; a routine can yield it.
/// Dropping the request aborts it.
class WebRequest : public AsyncOperation {
    PLAIN_OBJECT(WebRequest, AsyncOperation)

public:
    /// The response header that holds the status line, which always has three words or more.
    static constexpr const char* StatusHeader = "STATUS";

    /// The path that a "file://" URL names. Such URLs are built by concatenation, so nothing is decoded.
    static std::string ToLocalPath(std::string_view url);

    /// Sleeps until the network has news, for a loop that would otherwise race ahead of it. Returns false, at
    /// once, when no transfer is under way.
    static bool WaitForActivity(TimeSpan limit);

    WebRequest();
    ~WebRequest() override;
    void Init(std::string url, std::string method = "GET");

    HttpHeaders Headers;
    std::optional<Bytes> Body;
    /// In seconds; 0 is no limit.
    int Timeout = 0;
    /// Seconds in which not a byte may go either way before the request fails; 0 waits for ever. A server that
    /// stops answering, or a connection that died without a word, would otherwise hold the request for good.
    int StallTimeout = 0;
    /// When set, a successful response goes to this file, which appears only once it is whole.
    std::string DestinationPath;
    /// A local file beyond it is refused unread, and a download as soon as it is known to exceed it.
    ByteLimit Limit;

    /// A failure is never thrown: it ends the request with an error text.
    void Send();
    void Abort();

    bool IsDone() const override;
    float GetProgress() const override;
    std::int64_t GetDownloadedBytes() const { return _downloadedBytes; }

    const std::string& GetUrl() const { return _url; }
    /// 0 while no status has been received.
    std::int64_t GetResponseCode() const { return _responseCode; }
    /// Whether the request went out to the network: not for a local file, nor for one that failed before it could be
    /// sent, such as on a computer without a usable transfer library.
    bool HasGoneOut() const { return _hasGoneOut; }
    /// Empty unless the request is done and failed, or was answered with a status of 400 or more.
    const std::string& GetError() const { return _error; }
    const HttpHeaders& GetResponseHeaders() const { return _responseHeaders; }
    /// Also the body of an error response.
    const Bytes& GetData() const { return _data; }
    Bytes TakeData() { return std::move(_data); }
    std::string GetText() const;

    /// At the start of the first frame in which the request is done. Subscribe before `Send`.
    Event<WebRequest&> Completed;

private:
    friend class HttpClient;
    struct Connection;

    void ReadLocalFile();
    void Connect();
    bool ReceiveHeader(std::string_view line);
    bool ReceiveData(ByteView data);
    bool HasStalled(std::int64_t sentBytes);
    void CommitDestination();
    void Finish(std::string error);

    std::string _url;
    std::string _method;
    std::unique_ptr<Connection> _connection;
    bool _isSent = false;
    bool _isDone = false;
    bool _hasGoneOut = false;
    std::int64_t _responseCode = 0;
    std::int64_t _downloadedBytes = 0;
    std::string _error;
    HttpHeaders _responseHeaders;
    Bytes _data;
};

} // namespace Kelvo
