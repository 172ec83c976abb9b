#pragma once

#include "kit/io/Bytes.h"

#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// Keeps downloaded pictures in a local folder, so that a later showing needs no download.
class CachedImageHelper {
public:
    /// What the cache needs of a finished load request.
    class IDownload {
    public:
        virtual ~IDownload() = default;

        virtual bool HasError() const = 0;
        virtual Bytes GetResultAsBytes() = 0;
        /// While false, the download queue leaves the request's data alone.
        virtual void SetIsDisposable(bool isDisposable) = 0;
    };

    static CachedImageHelper& Default();

    /// Gives the picture's place in the cache, and tells whether it is there yet.
    bool IsCachedInLocal(std::string_view url, std::string& localPath);
    /// A failed request writes nothing.
    void SaveFileToLocal(IDownload& request, std::string_view localPath);

private:
    const std::string& GetBaseCachePath();

    std::string _baseCachePath;
};

} // namespace Zemra::Zarar::Helpers
