#include "net/bundles/UwrAssetBundleRequestSender.h"

#include "foundation/text/StringExtensions.h"
#include "kit/io/Digest.h"
#include "net/http/Decoding.h"
#include "net/pipeline/UwrSenderHelper.h"

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using Kelvo::BundleCache;
using Kelvo::WebRequest;

class BundleHandler : public DownloadHandler<BundleRef> {
public:
    void Init(std::optional<BundleCache::Key> key, std::uint32_t crc) {
        _key = std::move(key);
        _crc = crc;
    }

    Ref<WebRequest> CreateWebRequest(const HttpData& httpData) override {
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
        const bool isIntact = _crc == 0 || Digest::Crc32(data) == _crc;
        if (_key && !_isFromCache && isIntact) {
            BundleCache::GetCurrent()->Store(*_key, data);
        }
        BundleRef bundle = isIntact ? Kelvo::Decoding::ToBundle(std::move(data), request.GetUrl()) : nullptr;
        if (!bundle) {
            RejectData();
        }
        return bundle;
    }

private:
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
    std::uint32_t _crc = 0;
    bool _isFromCache = false;
};

} // namespace

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, std::nullopt, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, std::uint32_t version,
                                                                std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, BundleCache::Key(httpData.Url, version), crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, Kelvo::Hash128 hash,
                                                                std::uint32_t crc) {
    return CreateSendFunc(httpData, httpData.Url, hash, crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateSendFunc(const HttpData& httpData, const std::string& name,
                                                                Kelvo::Hash128 hash, std::uint32_t crc) {
    return CreateCachedSendFunc(httpData, BundleCache::Key(name, hash), crc);
}

HttpSend<BundleRef> UwrAssetBundleRequestSender::CreateCachedSendFunc(const HttpData& httpData,
                                                                      const std::optional<BundleCache::Key>& key,
                                                                      std::uint32_t crc) {
    return UwrSenderHelper::CreateSendFunc<BundleRef, BundleHandler>(httpData, _coroutineManager, key, crc);
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
