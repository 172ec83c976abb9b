#pragma once

#include <string>

namespace Kit {

/// Makes the renames in folders survive a power cut, on a thread of its own: a file renamed into place is whole at
/// its name for every reader, and a kill at any moment leaves it so, long before its folder reaches the disk. A
/// power cut before that finds the file that the folder named before, whole as well.
namespace FolderFlusher {

/// Flushes `folder` soon; one that is waiting to be flushed is flushed once.
void Add(const std::string& folder);

/// Waits until every folder added before has been flushed. A program's exit waits as well.
void Wait();

using FlushFunction = void (*)(const std::string& folder);

/// Flushes the folders from now on by `flush` in place of the disk's own, as a test's stand-in for a slow disk;
/// gives the one before.
FlushFunction UseFlush(FlushFunction flush);

} // namespace FolderFlusher

} // namespace Kit
