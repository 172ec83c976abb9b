#pragma once

#include "net/bundles/Interfaces.h"
#include "net/pipeline/Senders.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// Sends for a bundle, and reads it from the disk cache instead where that holds the wanted version.
class UwrAssetBundleRequestSender : public UwrSenderBase, public IUwrAssetBundleRequestSender {
public:
    HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData) override { return CreateSendFunc(httpData, 0); }
    HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, std::uint32_t crc) override;
    HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, std::uint32_t version, std::uint32_t crc) override;
    HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, Kelvo::Hash128 hash, std::uint32_t crc) override;
    HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, const std::string& name, Kelvo::Hash128 hash,
                                       std::uint32_t crc) override;

private:
    /// A bundle that does not match `hash` or `crc`, where they are given, is refused.
    HttpSend<BundleRef> CreateCachedSendFunc(const HttpData& httpData,
                                             const std::optional<Kelvo::BundleCache::Key>& key,
                                             std::optional<Kelvo::Hash128> hash, std::uint32_t crc);
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
