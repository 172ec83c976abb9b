#include "launcher/download/DataFolder.h"

#include "platform/system/Application.h"

#include <algorithm>

namespace Zemra::Zarar::Components::Portix::DataFolder {

bool Holds(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::path(Kelvo::Application::GetPersistentDataPath()), error);
    if (error) {
        return false;
    }
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) {
        return false;
    }
    const auto [mismatch, unused] = std::ranges::mismatch(folder, resolved);
    return mismatch == folder.end() && resolved != folder;
}

std::filesystem::path FindLinkOut(const std::filesystem::path& folder) {
    std::error_code error;
    // A file that a link stands for is replaced by the one downloaded, as every file is written beside and renamed;
    // a folder is written into.
    const auto leadsOut = [](const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::is_symlink(path, ignored) && std::filesystem::is_directory(path, ignored) &&
               !Holds(path);
    };
    if (leadsOut(folder)) {
        return folder;
    }
    // Links below are not followed: each is judged where it leads.
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (leadsOut(entry->path())) {
            return entry->path();
        }
    }
    return {};
}

} // namespace Zemra::Zarar::Components::Portix::DataFolder
