#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Zemra::Zarar::Helpers::Serialization {

/// Writes the lab's saves on a thread of its own, so that the lab goes on while the disk takes them in. The saves are
/// written one after another in the order they were given, each to a temporary file that is flushed and then renamed,
/// so that the file at its name is always one whole save and never an older one than the last that was written. Every
/// save is written, also one that a newer save of the same file follows at once: whether it fails never hangs on how
/// soon the disk takes it. Callers hear on the main thread, at the engine's next step or when the writes are settled,
/// in the order they wrote. A program that ends waits for every save it gave.
namespace SaveWriter {

using WrittenHandler = std::function<void(std::exception_ptr failure)>;

/// At most this many saves wait for the disk, the one it takes in among them: a further one waits for room, as the
/// lab waited for the disk when it wrote its saves itself, rather than keep ever more copies of itself.
inline constexpr std::size_t MostWaiting = 8;

/// Queues `contents` for the file at `path`, once fewer than `MostWaiting` saves wait. `whenWritten` hears, on the
/// main thread, once the file is on disk, or with the failure of the write.
void Write(std::string path, std::string contents, WrittenHandler whenWritten);
/// The same with a text that the caller keeps too, which the writing thread reads where it lies: a lab's save is a
/// hundred kilobytes, and nobody changes it once it is written out.
void Write(std::string path, std::shared_ptr<const std::string> contents, WrittenHandler whenWritten);

/// Tells the callers of the saves that have ended since it was last called. Main thread.
void Deliver();

/// Waits until everything given so far is on disk or has failed, and tells its callers before it returns, also of the
/// saves that they give as they hear: for a save that is about to be read back by this process, for a lab that is
/// about to close, and for a run that is about to tell how it went. Main thread.
void Settle();

/// How many saves are given and not yet told.
std::size_t GetPendingCount();

using WriteFunction = void (*)(const std::string& path, const std::string& contents);

/// Writes the files from now on by `write` in place of the atomic write to disk, as a test's stand-in for a slow or
/// failing disk; gives the one before.
WriteFunction UseWrite(WriteFunction write);

} // namespace SaveWriter

} // namespace Zemra::Zarar::Helpers::Serialization
