#include "save/SaveWriter.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/logging/DebugHelper.h"
#include "kit/async/QueueThread.h"
#include "kit/io/File.h"

namespace Zemra::Zarar::Helpers::Serialization::SaveWriter {
namespace {

void WriteToDisk(const std::string& path, const std::string& contents) {
    File::WriteAtomically(path, contents);
}

struct Outcome {
    std::uint64_t Save = 0;
    std::exception_ptr Failure;
};

/// What the main thread and the writing thread share, under the writer's lock; `Given` is the main thread's. Never
/// destroyed: its thread may still be writing while the process ends, and the end waits for it.
struct Shared {
    std::vector<Outcome> Ended;
    /// Whether `Ended` holds any, for the main thread to look at every step without taking the lock.
    std::atomic<bool> HasEnded = false;
    WriteFunction WriteFile = WriteToDisk;
    /// The number of the last save given.
    std::uint64_t Given = 0;
};

Kit::QueueThread& GetWriter() {
    static Kit::QueueThread& writer = *new Kit::QueueThread();
    return writer;
}

Shared& GetShared() {
    static Shared& shared = *new Shared();
    return shared;
}

void WriteSave(std::uint64_t save, const std::string& path, const std::string& contents) {
    Shared& shared = GetShared();
    const WriteFunction writeFile = GetWriter().Locked([&] { return shared.WriteFile; });
    std::exception_ptr failure;
    try {
        writeFile(path, contents);
    } catch (...) {
        failure = std::current_exception();
    }
    GetWriter().Locked([&] {
        shared.Ended.push_back({save, failure});
        shared.HasEnded.store(true, std::memory_order_release);
    });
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
    Shared& shared = GetShared();
    auto& callers = Global<Callers>();
    if (shared.HasEnded.load(std::memory_order_acquire)) {
        GetWriter().Locked([&] {
            std::ranges::move(shared.Ended, std::back_inserter(callers.Untold));
            shared.Ended.clear();
            shared.HasEnded.store(false, std::memory_order_relaxed);
        });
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
    Write(std::move(path), std::make_shared<const std::string>(std::move(contents)), std::move(whenWritten));
}

void Write(std::string path, std::shared_ptr<const std::string> contents, WrittenHandler whenWritten) {
    const std::uint64_t save = ++GetShared().Given;
    Global<Callers>().Waiting.emplace_back(save, std::move(whenWritten));
    const std::uint64_t job = GetWriter().Post(
        [save, path = std::move(path), contents = std::move(contents)] { WriteSave(save, path, *contents); });
    // The lab waits for room, as it did when it wrote its saves itself, rather than keep more copies of itself.
    GetWriter().WaitFor(job - std::min<std::uint64_t>(job, MostWaiting));
}

void Settle() {
    // One who hears may save again, as a lab that closes from the notice of its failed save saves first: that save is
    // given so far too. The count of the saves given, not of those who wait, tells when it is done, for the child of
    // a fork still counts its parent's callers, whose saves it never hears of.
    for (std::uint64_t given = GetShared().Given;;) {
        GetWriter().Wait();
        Deliver();
        if (GetShared().Given == given) {
            return;
        }
        given = GetShared().Given;
    }
}

std::size_t GetPendingCount() {
    return Global<Callers>().Waiting.size();
}

WriteFunction UseWrite(WriteFunction write) {
    Shared& shared = GetShared();
    return GetWriter().Locked([&] { return std::exchange(shared.WriteFile, write); });
}

} // namespace Zemra::Zarar::Helpers::Serialization::SaveWriter
