#include "launcher/download/DataFolder.h"

#include "platform/system/Application.h"

#include <algorithm>

namespace Zemra::Zarar::Components::Portix::DataFolder {
namespace {

/// Whether `resolved` is `folder` or lies below it, both with their links followed.
bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& resolved) {
    const auto [mismatch, unused] = std::ranges::mismatch(folder, resolved);
    return mismatch == folder.end();
}

/// The data folder, its links followed; empty where it cannot be found.
std::filesystem::path ResolvedDataFolder() {
    std::error_code error;
    std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::path(Kelvo::Application::GetPersistentDataPath()), error);
    return error ? std::filesystem::path() : folder;
}

/// The folder, links followed, of the lab whose folder in the data folder `path` names or lies in, as it is spelled;
/// empty where `path` names none.
std::filesystem::path ResolvedLabFolder(const std::filesystem::path& path) {
    const std::filesystem::path data = ResolvedDataFolder();
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(
        std::filesystem::path(Kelvo::Application::GetPersistentDataPath()).lexically_normal());
    if (data.empty() || relative.empty() || *relative.begin() == "." || *relative.begin() == "..") {
        return {};
    }
    return data / *relative.begin();
}

} // namespace

bool Holds(const std::filesystem::path& path) {
    const std::filesystem::path data = ResolvedDataFolder();
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return !data.empty() && !error && IsWithin(data, resolved) && resolved != data;
}

bool HoldsAsItsLabs(const std::filesystem::path& path) {
    const std::filesystem::path lab = ResolvedLabFolder(path);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    // Each lab's files lie in its own folder: one that a link leads to another lab's is that lab's, not this one's.
    return !lab.empty() && !error && IsWithin(lab, resolved);
}

std::filesystem::path FindLinkOut(const std::filesystem::path& folder) {
    const std::filesystem::path lab = ResolvedLabFolder(folder);
    std::error_code error;
    // A lab's folder that is a link, wherever it leads, is written where it leads: into another lab's folder, the
    // data folder or out of it.
    if (lab.empty() || std::filesystem::is_symlink(folder, error)) {
        return folder;
    }
    // A file that a link stands for is replaced by the one downloaded, as every file is written beside and renamed;
    // a folder is written into, so it must lie in the lab's own folder.
    const auto leadsOut = [&lab](const std::filesystem::path& path) {
        std::error_code ignored;
        if (!std::filesystem::is_symlink(path, ignored) || !std::filesystem::is_directory(path, ignored)) {
            return false;
        }
        const std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
        return ignored || !IsWithin(lab, resolved);
    };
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
