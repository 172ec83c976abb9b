#pragma once

#include <filesystem>

/// Where the launcher keeps the labs it downloaded. A lab lies there only where its folder and files, their links
/// followed, lie inside the data folder, its own links followed: as the player decides for every file that a lab names,
/// a symbolic link out of the folder does not make what it leads to a download of this computer's, nor one to another
/// lab's folder a download of this lab's.
namespace Zemra::Zarar::Components::Portix::DataFolder {

/// Whether `path` exists and, its links followed, lies inside the data folder.
bool Holds(const std::filesystem::path& path);

/// Whether `path`, which names a lab's folder in the data folder or a file in it, exists and, its links followed, lies
/// inside that lab's own folder: a file that a link leads to another lab's folder is that lab's, not this one's.
bool HoldsAsItsLabs(const std::filesystem::path& path);

/// `folder`, a lab's folder in the data folder, where it is a symbolic link, or else the first folder below it that is
/// a link to a folder out of it: a download written there would land where the link leads. Empty where there is none.
std::filesystem::path FindLinkOut(const std::filesystem::path& folder);

} // namespace Zemra::Zarar::Components::Portix::DataFolder
