#include "kit/io/FolderFlusher.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "kit/async/QueueThread.h"

namespace Kit::FolderFlusher {
namespace {

void FlushToDisk(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

/// Never destroyed: its thread may still be flushing while the process ends. A program that ends after its last save
/// has told its user that the save is made: the save's folder must reach the disk first, as it did when every save
/// flushed its folder before it returned, and the end waits for the flusher as for every such thread.
QueueThread& GetFlusher() {
    static QueueThread& flusher = *new QueueThread();
    return flusher;
}

/// Under the flusher's lock.
FlushFunction Flush = FlushToDisk;

} // namespace

void Add(const std::string& folder) {
    GetFlusher().Post(
        [folder] {
            const FlushFunction flush = GetFlusher().Locked([] { return Flush; });
            flush(folder);
        },
        folder);
}

FlushFunction UseFlush(FlushFunction flush) {
    return GetFlusher().Locked([&] { return std::exchange(Flush, flush); });
}

void Wait() {
    GetFlusher().Wait();
}

} // namespace Kit::FolderFlusher
