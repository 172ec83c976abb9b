#include "foundation/files/CachedImageHelper.h"

#include "foundation/files/FileIoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/Digest.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers {
namespace {

/// The digest tells apart pictures that are named alike. The name keeps the file recognisable; it loses
/// its query, and its front when it is too long for the file system.
std::string GetCacheFileName(std::string_view url) {
    constexpr int MaxNameLength = 60;
    const std::string name = Path::GetFileName(url.substr(0, url.find_first_of("?#")));
    const int surplus = std::max(0, Text::Utf16Length(name) - MaxNameLength);
    return Digest::Sha1(url) + '_' + Text::Utf16Substring(name, surplus);
}

} // namespace

CachedImageHelper& CachedImageHelper::Default() {
    return Global<CachedImageHelper>();
}

bool CachedImageHelper::IsCachedInLocal(std::string_view url, std::string& localPath) {
    localPath = GetBaseCachePath() + GetCacheFileName(url);
    return FileIoHelper::Default().IsFileExist(localPath);
}

void CachedImageHelper::SaveFileToLocal(IDownload& request, std::string_view localPath) {
    if (request.HasError()) {
        return;
    }
    request.SetIsDisposable(false);
    const Bytes picture = request.GetResultAsBytes();
    request.SetIsDisposable(true);
    // The cache only spares a later download: a full or read-only data folder costs that, not the picture.
    try {
        FileIoHelper::Default().SaveBinaryData(picture, localPath);
    } catch (const IOException& failure) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                Format("The picture cannot be kept for later: {0}", failure.what()));
    }
}

const std::string& CachedImageHelper::GetBaseCachePath() {
    if (_baseCachePath.empty()) {
        const std::string path = WWWLoaderHelper::Default().GenerateRootPath("Cache/Images/");
        try {
            FileIoHelper::Default().EnsureDirectoryExists(path);
        } catch (const IOException& failure) {
            DebugHelper::LogWarning(LogCategory::Platform,
                                    Format("Pictures cannot be kept for later: {0}", failure.what()));
        }
        _baseCachePath = path;
    }
    return _baseCachePath;
}

} // namespace Zemra::Zarar::Helpers
