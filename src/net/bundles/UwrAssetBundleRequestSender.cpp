#include "net/bundles/UwrAssetBundleRequestSender.h"

#include "foundation/text/StringExtensions.h"
#include "kit/io/Digest.h"
#include "net/http/Decoding.h"
#include "net/pipeline/UwrSenderHelper.h"
#include "platform/assets/AssetBundle.h"

#include <utility>

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using Kelvo::BundleCache;
using Kelvo::WebRequest;

class BundleHandler : public DownloadHandler<BundleRef> {
public:
    /// `unloads` is the count of unloads when the bundle was asked for, which each attempt at it, a try again among
    /// them, compares with the count when its bundle comes.
    void Init(std::optional<BundleCache::Key> key, std::optional<Kelvo::Hash128> hash, std::uint32_t crc,
              std::uint64_t unloads) {
        _key = std::move(key);
        _hash = hash;
        _crc = crc;
        _unloads = unloads;
    }

    Ref<WebRequest> CreateWebRequest(const HttpData& httpData) override {
        _expectedSize = httpData.ExpectedSize;
        // A copy of a local file would take room, and hide later changes to it.
        if (!BundleCache::GetCurrent() || Helpers::Extensions::StringExtensions::IsFileProtocol(httpData.Url)) {
            _key.reset();
        }
        const std::optional<std::string> cachedFile = _key ? BundleCache::GetCurrent()->Use(*_key) : std::nullopt;
        _isFromCache = cachedFile.has_value();
        return cachedFile ? Make<WebRequest>("file://" + *cachedFile) : DownloadHandler::CreateWebRequest(httpData);
    }

    BundleRef GetResult(WebRequest& request) override {
        Bytes data = request.TakeData();
        const bool isIntact = (_crc == 0 || Digest::Crc32(data) == _crc) && MatchesManifest(data, request.GetUrl());
        if (_key && !_isFromCache && isIntact) {
            BundleCache::GetCurrent()->Store(*_key, data);
        }
        // The lab that asked for it has gone, and every bundle with it, since the bundle was asked for: loaded now,
        // it would outlive that lab and stand in for the file in the next one, where the file may be gone.
        if (Kelvo::AssetBundle::GetUnloadCount() != _unloads) {
            DebugHelper::Log(
                LogCategory::Platform,
                Format("The bundle {0} came after what asked for it had gone, and is not loaded.", request.GetUrl()));
            return nullptr;
        }
        BundleRef bundle = isIntact ? Kelvo::Decoding::ToBundle(std::move(data), request.GetUrl()) : nullptr;
        if (!bundle) {
            RejectData();
        }
        return bundle;
    }

private:
    /// The manifest's hash of a bundle is the digest of its file. A copy from the cache that differs is damaged,
    /// and fetched again; a download that differs is not the bundle that the manifest lists.
    bool MatchesManifest(ByteView data, const std::string& url) const {
        if (_expectedSize > 0 && std::cmp_not_equal(data.size(), _expectedSize)) {
            if (!_isFromCache) {
                DebugHelper::LogError(LogCategory::ContentOrArt,
                                      Format("The bundle '{0}' does not match the manifest: it has {1} bytes, where "
                                             "the manifest gives {2}.",
                                             url, data.size(), _expectedSize));
            }
            return false;
        }
        if (!_hash || !_hash->IsValid()) {
            return true;
        }
        // A bundle read ahead from the lab's own folder has had its digest worked out beside the main thread.
        const std::optional<std::string> ahead = Kelvo::AssetBundle::TakeDigestAhead(data);
        const std::string digest = ahead ? *ahead : Digest::Md5(data);
        if (Kelvo::Hash128::Parse(digest) == *_hash) {
            return true;
        }
        if (!_isFromCache) {
            DebugHelper::LogError(
                LogCategory::ContentOrArt,
                Format(
                    "The bundle '{0}' does not match the manifest: its checksum is {1}, where the manifest gives {2}.",
                    url, digest, _hash->ToString()));
        }
        return false;
    }

    void RejectData() const {
        if (_key) {
            BundleCache::GetCurrent()->Remove(*_key);
        }
        if (_isFromCache) {
            // The next attempt downloads it afresh.
            throw IOException("The cached copy of {0} is damaged.", _key->Name);
        }
        DebugHelper::LogWarning(LogCategory::Platform, "BUNDLE NULL");
    }

    std::optional<BundleCache::Key> _key;
    std::optional<Kelvo::Hash128> _hash;
    std::int64_t _expectedSize = 0;
    std::uint32_t _crc = 0;
    bool _isFromCache = false;
    std::uint64_t _unloads = 0;
};

} // namespace

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, std::nullopt, std::nullopt, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, std::uint32_t version,
                                                                std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, BundleCache::Key(httpData.Url, version), std::nullopt, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, Kelvo::Hash128 hash,
                                                                std::uint32_t crc) {
    return CreateSendFunc(httpData, httpData.Url, hash, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, const std::string& name,
                                                                Kelvo::Hash128 hash, std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, BundleCache::Key(name, hash), hash, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateCachedSendFunc(const HttpData& httpData,
                                                                      const std::optional<BundleCache::Key>& key,
                                                                      std::optional<Kelvo::Hash128> hash,
                                                                      std::uint32_t crc) {
    // Taken as the bundle is asked for, not as an attempt starts: an attempt that tries a failed one again after the
    // unload still serves what asked before it.
    return UwrSenderHelper::CreateSendFunc<BundleRef, BundleHandler>(httpData, _coroutineManager, key, hash, crc,
                                                                     Kelvo::AssetBundle::GetUnloadCount());
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
