#pragma once

#include "kit/Kit.h"

#include <filesystem>

/// The files that a lab's addresses led to, with their links followed, when they were found to lie in its folders.
/// A reader that opens one of them by its name then confirms that the file it opened is that one: a link put in the
/// file's place, or in that of a folder on its way, after the check would else lead the reader out of the folders.
namespace Zemra::Zarar::Helpers::CheckedFiles {

/// `path` is the name that a reader will open; `resolved` where it led, its links followed.
void Note(std::string path, std::filesystem::path resolved);

/// Throws where `path` was checked and leads now to another file than the one it led to then; `opened` is the real
/// path of the file that the reader opened by that name.
void Confirm(std::string_view path, const std::filesystem::path& opened);

} // namespace Zemra::Zarar::Helpers::CheckedFiles
