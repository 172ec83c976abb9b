#include "kit/io/FolderFlusher.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Kit::FolderFlusher {
namespace {

void FlushToDisk(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

/// Never destroyed: its thread may still be flushing while the process ends, and ending cuts it off harmlessly.
struct State {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::string> Waiting;
    std::uint64_t Added = 0;
    std::uint64_t Flushed = 0;
    bool HasThread = false;
    FlushFunction Flush = FlushToDisk;
    /// In the child of a fork, the parent's, which stays reachable rather than leaked.
    State* Parent = nullptr;
};

void Run(State& state) {
    std::unique_lock lock{state.Lock};
    for (;;) {
        state.Changed.wait(lock, [&] { return !state.Waiting.empty(); });
        const std::vector<std::string> folders = std::exchange(state.Waiting, {});
        const std::uint64_t added = state.Added;
        const FlushFunction flush = state.Flush;
        lock.unlock();
        std::ranges::for_each(folders, flush);
        lock.lock();
        state.Flushed = added;
        state.Changed.notify_all();
    }
}

/// Replaced only in the child of a fork, which has one thread.
State* Current = nullptr;

/// A child of `fork` has none of its parent's threads, and its copies of the lock and of the condition that the
/// parent's thread waits on can never be freed or woken: it starts with a state of its own and starts a thread of
/// its own when it first needs one. What the parent was given, the parent flushes.
State& GetState() {
    static const bool isMade = [] {
        Current = new State();
        pthread_atfork([] { Current->Lock.lock(); }, [] { Current->Lock.unlock(); },
                       [] {
                           auto* own = new State();
                           own->Parent = Current;
                           Current = own;
                       });
        // A program that ends after its last save has told its user that the save is made: the save's folder must
        // reach the disk first, as it did when every save flushed its folder before it returned.
        std::atexit(Wait);
        return true;
    }();
    static_cast<void>(isMade);
    return *Current;
}

} // namespace

void Add(const std::string& folder) {
    State& state = GetState();
    const std::scoped_lock lock{state.Lock};
    if (std::ranges::find(state.Waiting, folder) == state.Waiting.end()) {
        state.Waiting.push_back(folder);
    }
    ++state.Added;
    if (!std::exchange(state.HasThread, true)) {
        std::thread{Run, std::ref(state)}.detach();
    }
    state.Changed.notify_all();
}

FlushFunction UseFlush(FlushFunction flush) {
    State& state = GetState();
    const std::scoped_lock lock{state.Lock};
    return std::exchange(state.Flush, flush);
}

void Wait() {
    State& state = GetState();
    std::unique_lock lock{state.Lock};
    const std::uint64_t added = state.Added;
    state.Changed.wait(lock, [&] { return state.Flushed >= added; });
}

} // namespace Kit::FolderFlusher
