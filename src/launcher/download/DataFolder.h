#pragma once

#include <filesystem>

/// Where the launcher keeps the labs it downloaded. A lab lies there only where its folder and files, their links
/// followed, lie inside the data folder, its own links followed: as the player decides for every file that a lab names,
/// a symbolic link out of the folder does not make what it leads to a download of this computer's.
namespace Zemra::Zarar::Components::Portix::DataFolder {

/// Whether `path` exists and, its links followed, lies inside the data folder.
bool Holds(const std::filesystem::path& path);

/// The first of `folder` and the folders below it that is a symbolic link to a folder out of the data folder: a
/// download written there would land where it leads. Empty where there is none.
std::filesystem::path FindLinkOut(const std::filesystem::path& folder);

} // namespace Zemra::Zarar::Components::Portix::DataFolder
