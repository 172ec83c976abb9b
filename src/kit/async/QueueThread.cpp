#include "kit/async/QueueThread.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <ranges>
#include <thread>
#include <utility>
#include <vector>

namespace Kit {

/// What a thread and those who give it jobs share. Never destroyed: its thread may still be at work while the process
/// ends, and the end waits for it.
struct QueueThread::Line {
    struct Entry {
        std::uint64_t Number = 0;
        std::string Key;
        Job Work;
    };

    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<Entry> Waiting;
    std::uint64_t Given = 0;
    /// The number of the last job done: they are done in their order.
    std::uint64_t Done = 0;
    /// Whether a thread takes the jobs, or one who gave a job does them where no thread could start.
    bool IsTaken = false;
    /// In the child of a fork, the parent's, which stays reachable rather than leaked.
    Line* Parent = nullptr;
};

namespace {

void StartThread(std::function<void()> body) {
    std::thread{std::move(body)}.detach();
}

std::atomic<QueueThread::StartFunction> Start = StartThread;

} // namespace

struct QueueThread::Registry {
    std::mutex Lock;
    std::vector<QueueThread*> Threads;
};

void QueueThread::BeforeFork() {
    Registry& registry = GetRegistry();
    registry.Lock.lock();
    for (QueueThread* thread : registry.Threads) {
        thread->_line->Lock.lock();
    }
}

void QueueThread::AfterForkInParent() {
    Registry& registry = GetRegistry();
    for (QueueThread* thread : std::views::reverse(registry.Threads)) {
        thread->_line->Lock.unlock();
    }
    registry.Lock.unlock();
}

// The child's copies of the locks and of the conditions that the parent's threads wait on can never be freed or woken.
void QueueThread::AfterForkInChild() {
    Registry& registry = GetRegistry();
    for (QueueThread* thread : registry.Threads) {
        auto* own = new Line();
        own->Parent = thread->_line;
        own->Given = own->Done = thread->_line->Given;
        thread->_line = own;
    }
    registry.Lock.unlock();
}

QueueThread::Registry& QueueThread::GetRegistry() {
    static Registry& registry = []() -> Registry& {
        auto* made = new Registry();
        pthread_atfork(&QueueThread::BeforeFork, &QueueThread::AfterForkInParent, &QueueThread::AfterForkInChild);
        // A program that ends has told its user that its work is kept: the work must reach the disk first.
        std::atexit(&QueueThread::WaitForAll);
        return *made;
    }();
    return registry;
}

QueueThread::QueueThread() : _line(new Line()) {
    Registry& registry = GetRegistry();
    const std::scoped_lock lock{registry.Lock};
    registry.Threads.push_back(this);
}

std::mutex& QueueThread::GetLock() {
    return _line->Lock;
}

void QueueThread::DoNext(Line& line, std::unique_lock<std::mutex>& lock) {
    // Taken off the line before it is done, so that a job given meanwhile with its key is done again, after it.
    Line::Entry entry = std::move(line.Waiting.front());
    line.Waiting.pop_front();
    lock.unlock();
    [&]() noexcept { entry.Work(); }();
    entry.Work = nullptr;
    lock.lock();
    line.Done = entry.Number;
    line.Changed.notify_all();
}

void QueueThread::Run(Line& line) {
    std::unique_lock lock{line.Lock};
    for (;;) {
        line.Changed.wait(lock, [&] { return !line.Waiting.empty(); });
        DoNext(line, lock);
    }
}

std::uint64_t QueueThread::Post(Job job, const std::string& key) {
    Line& line = *_line;
    std::unique_lock lock{line.Lock};
    if (!key.empty()) {
        if (const auto waiting = std::ranges::find(line.Waiting, key, &Line::Entry::Key);
            waiting != line.Waiting.end()) {
            return waiting->Number;
        }
    }
    const std::uint64_t number = ++line.Given;
    line.Waiting.push_back({number, key, std::move(job)});
    line.Changed.notify_all();
    if (std::exchange(line.IsTaken, true)) {
        return number;
    }
    try {
        Start.load()([&line] { Run(line); });
        return number;
    } catch (...) {
        // Whatever kept the thread from starting, for want of threads or of the memory to start one, the jobs are
        // done here, and the next one given tries again for a thread: a line left taken by no thread is never done.
    }
    while (!line.Waiting.empty()) {
        DoNext(line, lock);
    }
    line.IsTaken = false;
    return number;
}

void QueueThread::WaitFor(std::uint64_t number) {
    Line& line = *_line;
    std::unique_lock lock{line.Lock};
    line.Changed.wait(lock, [&] { return line.Done >= number; });
}

void QueueThread::Wait() {
    Line& line = *_line;
    std::unique_lock lock{line.Lock};
    const std::uint64_t given = line.Given;
    line.Changed.wait(lock, [&] { return line.Done >= given; });
}

QueueThread::StartFunction QueueThread::UseStart(StartFunction start) {
    return Start.exchange(start);
}

void QueueThread::WaitForAll() {
    const auto threads = [] {
        Registry& registry = GetRegistry();
        const std::scoped_lock lock{registry.Lock};
        return registry.Threads;
    };
    const auto given = [&] {
        std::uint64_t total = 0;
        for (QueueThread* thread : threads()) {
            total += thread->Locked([&] { return thread->_line->Given; });
        }
        return total;
    };
    // Done once a round of waits has seen no job given meanwhile, by a job of a thread waited for before.
    for (std::uint64_t before = given();;) {
        for (QueueThread* thread : threads()) {
            thread->Wait();
        }
        const std::uint64_t after = given();
        if (after == before) {
            return;
        }
        before = after;
    }
}

} // namespace Kit
