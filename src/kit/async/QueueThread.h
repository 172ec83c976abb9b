#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Kit {

/// A thread of its own that does the jobs given to it one after another, in the order they were given, while those
/// who gave them go on: the writes to a disk that a lab must not wait for. Each is made once and lives as long as the
/// process, whose end waits for the jobs of every one of them. Where the system gives no thread, the one who gives a
/// job does it, and those waiting before it, before going on: late, but never left undone.
///
/// The child of a `fork` has none of its parent's threads: there each starts empty, and what the parent was given,
/// the parent does.
class QueueThread {
public:
    using Job = std::function<void()>;
    /// Starts `body` on a thread of its own; throws, whatever it throws, where the system gives none.
    using StartFunction = void (*)(std::function<void()> body);

    QueueThread();
    QueueThread(const QueueThread&) = delete;
    QueueThread& operator=(const QueueThread&) = delete;

    /// Gives `job`, which must not throw, and tells its number: the jobs are numbered one after another. A job given
    /// with the `key` of one that still waits is that one, which does it for both.
    std::uint64_t Post(Job job, const std::string& key = {});

    /// Waits until the job of that number and all before it are done; at once for 0.
    void WaitFor(std::uint64_t number);
    /// Waits until every job given before is done.
    void Wait();

    /// Calls `use` under the lock of the jobs' line, for what the jobs share with those who give them.
    template <class Use>
    decltype(auto) Locked(Use&& use) {
        const std::scoped_lock lock{GetLock()};
        return use();
    }

    /// Starts the threads from now on by `start`, as a test's stand-in for a system that has none to give; gives the
    /// one before.
    static StartFunction UseStart(StartFunction start);

    /// Waits until no thread has a job left, also those that the jobs of one give another: for a program's end.
    static void WaitForAll();

private:
    struct Line;
    struct Registry;

    static Registry& GetRegistry();
    std::mutex& GetLock();
    static void Run(Line& line);
    static void DoNext(Line& line, std::unique_lock<std::mutex>& lock);
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();

    /// Replaced only in the child of a fork, which has one thread.
    Line* _line;
};

} // namespace Kit
