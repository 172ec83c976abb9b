#pragma once

#include "net/bundles/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// Learns download sizes from HEAD requests, all sent at once.
class UwrDownloadSizeUtility : public Object, public IDownloadSizeUtility {
    PLAIN_OBJECT(UwrDownloadSizeUtility, Object)

public:
    Task<std::int64_t> GetDownloadSize(const std::string& url) override;
    Task<std::int64_t> GetDownloadSize(const std::vector<std::string>& urls) override;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
