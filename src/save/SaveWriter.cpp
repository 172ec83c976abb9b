#include "save/SaveWriter.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/logging/DebugHelper.h"
#include "kit/io/File.h"
#include "kit/io/FolderFlusher.h"

namespace Zemra::Zarar::Helpers::Serialization::SaveWriter {
namespace {

void WriteToDisk(const std::string& path, const std::string& contents) {
    File::WriteAtomically(path, contents);
}

struct Write {
    std::string Path;
    std::string Contents;
    /// The saves that this write stands for: its own, and those of the writes of the same file that it replaced
    /// while they waited. They are numbered one after another.
    std::vector<std::uint64_t> Saves;
};

struct Outcome {
    std::uint64_t Save = 0;
    std::exception_ptr Failure;
};

/// What the main thread and the writing thread share. Never destroyed: its thread may still be writing while the
/// process ends, and the end waits for it.
struct State {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<Write> Waiting;
    std::vector<Outcome> Ended;
    /// Whether `Ended` holds any, for the main thread to look at every step without taking the lock.
    std::atomic<bool> HasEnded = false;
    /// The number of the last save given, and of the last whose outcome is known: outcomes come in order.
    std::uint64_t Given = 0;
    std::uint64_t Known = 0;
    bool HasThread = false;
    WriteFunction WriteFile = WriteToDisk;
    /// In the child of a fork, the parent's, which stays reachable rather than leaked.
    State* Parent = nullptr;
};

void Run(State& state) {
    std::unique_lock lock{state.Lock};
    for (;;) {
        state.Changed.wait(lock, [&] { return !state.Waiting.empty(); });
        // Taken off the queue before it is written, so that a newer save never replaces one that is being written.
        const Write write = std::move(state.Waiting.front());
        state.Waiting.pop_front();
        const WriteFunction writeFile = state.WriteFile;
        lock.unlock();
        std::exception_ptr failure;
        try {
            writeFile(write.Path, write.Contents);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        for (const std::uint64_t save : write.Saves) {
            state.Ended.push_back({save, failure});
        }
        state.Known = write.Saves.back();
        state.HasEnded.store(true, std::memory_order_release);
        state.Changed.notify_all();
    }
}

void WaitForAll(State& state) {
    std::unique_lock lock{state.Lock};
    const std::uint64_t given = state.Given;
    state.Changed.wait(lock, [&] { return state.Known >= given; });
}

/// Replaced only in the child of a fork, which has one thread.
State* Current = nullptr;

/// A child of `fork` has none of its parent's threads: it starts with a state of its own, whose thread starts when
/// the child first saves. The saves that the parent was given, the parent writes.
State& GetState() {
    static const bool isMade = [] {
        Current = new State();
        pthread_atfork([] { Current->Lock.lock(); }, [] { Current->Lock.unlock(); },
                       [] {
                           auto* own = new State();
                           own->Parent = Current;
                           own->Given = own->Known = Current->Given;
                           own->WriteFile = Current->WriteFile;
                           Current = own;
                       });
        // A program that ends has told its learner that the lab is saved: the saves must reach the disk first, and
        // so must the folders that their renames changed.
        std::atexit([] {
            WaitForAll(*Current);
            FolderFlusher::Wait();
        });
        return true;
    }();
    static_cast<void>(isMade);
    return *Current;
}

/// Who waits to hear of which save, on the main thread, oldest first, and the outcomes taken from the writing thread
/// that are still to be told. One who hears may wait for the saves itself, or look for more: the outcomes taken
/// before are told first, so that no save is heard before one that it came after.
struct Callers {
    std::vector<std::pair<std::uint64_t, WrittenHandler>> Waiting;
    std::deque<Outcome> Untold;
};

} // namespace

void Deliver() {
    State& state = GetState();
    auto& callers = Global<Callers>();
    if (state.HasEnded.load(std::memory_order_acquire)) {
        const std::scoped_lock lock{state.Lock};
        std::ranges::move(state.Ended, std::back_inserter(callers.Untold));
        state.Ended.clear();
        state.HasEnded.store(false, std::memory_order_relaxed);
    }
    auto& waiting = callers.Waiting;
    while (!callers.Untold.empty()) {
        const Outcome outcome = std::move(callers.Untold.front());
        callers.Untold.pop_front();
        const auto caller = std::ranges::find(waiting, outcome.Save, &std::pair<std::uint64_t, WrittenHandler>::first);
        if (caller == waiting.end()) {
            continue;
        }
        const WrittenHandler handler = std::move(caller->second);
        waiting.erase(caller);
        try {
            handler(outcome.Failure);
        } catch (...) {
            DebugHelper::LogHandlerError(LogCategory::General, "SaveWriter", std::current_exception());
        }
    }
}

void Write(std::string path, std::string contents, WrittenHandler whenWritten) {
    State& state = GetState();
    auto& waiting = Global<Callers>().Waiting;
    const std::scoped_lock lock{state.Lock};
    const std::uint64_t save = ++state.Given;
    waiting.emplace_back(save, std::move(whenWritten));
    // Only the last write in the line may take a newer save in: one further ahead would be told before the saves
    // between them.
    if (!state.Waiting.empty() && state.Waiting.back().Path == path) {
        state.Waiting.back().Contents = std::move(contents);
        state.Waiting.back().Saves.push_back(save);
    } else {
        state.Waiting.push_back({std::move(path), std::move(contents), {save}});
    }
    if (!std::exchange(state.HasThread, true)) {
        std::thread{Run, std::ref(state)}.detach();
    }
    state.Changed.notify_all();
}

void Settle() {
    WaitForAll(GetState());
    Deliver();
}

std::size_t GetPendingCount() {
    return Global<Callers>().Waiting.size();
}

WriteFunction UseWrite(WriteFunction write) {
    State& state = GetState();
    const std::scoped_lock lock{state.Lock};
    return std::exchange(state.WriteFile, write);
}

} // namespace Zemra::Zarar::Helpers::Serialization::SaveWriter
