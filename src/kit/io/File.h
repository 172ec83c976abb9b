#pragma once

#include "kit/io/Bytes.h"
#include "kit/time/DateTime.h"

#include <cstdint>
#include <vector>

/// Whole-file operations. Failures throw `IOException`, or `FileNotFoundException` for a missing file.
namespace Kit::File {

bool Exists(std::string_view path);
std::int64_t GetSize(std::string_view path);
DateTime GetLastWriteTimeUtc(std::string_view path);

Bytes ReadAllBytes(std::string_view path);

/// Decodes as `Text::Decode` does.
std::string ReadAllText(std::string_view path);

/// Writes under a temporary name, flushes and renames: whatever happens, the file holds either its
/// old content or all of the new. Missing folders are created.
void WriteAtomically(std::string_view path, ByteView content);

/// Writes in place without waiting for the disk, for files that can be made again. Missing folders
/// are created.
void Write(std::string_view path, ByteView content);
void Append(std::string_view path, ByteView content);

/// Both replace an existing target.
void Copy(std::string_view from, std::string_view to);
void Move(std::string_view from, std::string_view to);

/// A file that is not there is no failure.
void Delete(std::string_view path);

} // namespace Kit::File

/// Folder operations. Failures throw `IOException`.
namespace Kit::Directory {

enum class Search { TopOnly, Recursive };

bool Exists(std::string_view path);

/// Creates the folders above it too.
void Create(std::string_view path);

/// Deletes everything in it too. A folder that is not there is no failure.
void Delete(std::string_view path);

/// Paths that begin with `path`, sorted. The pattern, with "*" and "?", applies to the name alone.
std::vector<std::string> GetFiles(std::string_view path, std::string_view pattern = "*",
                                  Search search = Search::TopOnly);
std::vector<std::string> GetDirectories(std::string_view path);

} // namespace Kit::Directory
