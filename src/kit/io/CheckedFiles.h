#pragma once

#include <filesystem>
#include <string_view>

/// The files that content names, where a check of its addresses found them inside the folders that it may read: what
/// each name led to then, its links followed. Every reader of the kit opens a file through `OpenedFile`, which
/// confirms that the file it opened by such a name is the one that was checked: a link put in the place of the file,
/// or of a folder on its way, after the check would else lead it out of those folders. Names are compared without
/// their "." parts, doubled separators and "..", so that another spelling of a checked name is confirmed as well.
namespace Kit::CheckedFiles {

/// `path` is the name that a reader will open; `resolved` where it led, its links followed.
void Note(std::string_view path, const std::filesystem::path& resolved);

/// Throws `IOException` where `path`, or another spelling of it, was checked and the file opened by that name
/// through `descriptor` is another than the one that it led to then. Safe on any thread.
void Confirm(std::string_view path, int descriptor);

} // namespace Kit::CheckedFiles
