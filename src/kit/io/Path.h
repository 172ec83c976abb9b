#pragma once

#include <string>
#include <string_view>

/// Paths as text; nothing here touches the disk. Both "/" and "\" separate, and joining uses "/".
namespace Kit::Path {

/// A second part that begins with "/" replaces the first.
std::string Combine(std::string_view first, std::string_view second);

/// For a name that comes from outside: throws `IOException` unless `relative` stays inside `folder`.
std::string CombineInside(std::string_view folder, std::string_view relative);

/// False for a path that is rooted or has a ".." segment.
bool StaysInside(std::string_view relative);

/// The text before the last separator; empty when there is none.
std::string GetDirectoryName(std::string_view path);
std::string GetFileName(std::string_view path);
std::string GetFileNameWithoutExtension(std::string_view path);

/// With its dot; empty when there is none.
std::string GetExtension(std::string_view path);

/// The dot of `extension` is optional; an empty one removes the extension.
std::string ChangeExtension(std::string_view path, std::string_view extension);

} // namespace Kit::Path
