#include "kit/async/QueueThread.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "support/Testing.h"

namespace Kit {
namespace {

/// A thread of the test's own, as each user of the class keeps one for good.
QueueThread& MakeThread() {
    return *new QueueThread();
}

/// What the jobs did, in their order, and a latch that holds a job until the test lets it go.
struct Record {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::string> Done;
    bool IsHeld = false;
    bool IsHolding = false;

    QueueThread::Job Note(std::string name) {
        return [this, name] {
            const std::scoped_lock lock{Lock};
            Done.push_back(name);
        };
    }

    QueueThread::Job Hold() {
        return [this] {
            std::unique_lock lock{Lock};
            IsHolding = true;
            Changed.notify_all();
            Changed.wait(lock, [&] { return !IsHeld; });
            IsHolding = false;
        };
    }

    void WaitUntilHolding() {
        std::unique_lock lock{Lock};
        ASSERT_TRUE(Changed.wait_for(lock, std::chrono::seconds(10), [&] { return IsHolding; }));
    }

    void Let() {
        const std::scoped_lock lock{Lock};
        IsHeld = false;
        Changed.notify_all();
    }
};

/// A folder to flush that is still waiting is flushed once for everyone who gives it; one given again once its job has
/// begun is done again after it, since it may have changed meanwhile.
TEST(QueueThreadTest, AJobGivenWithTheKeyOfOneThatWaitsIsThatOneAndOneGivenOnceItBeganIsDoneAgain) {
    QueueThread& thread = MakeThread();
    Record record;
    record.IsHeld = true;
    const std::uint64_t held = thread.Post(record.Hold());
    ASSERT_NO_FATAL_FAILURE(record.WaitUntilHolding());
    const std::uint64_t first = thread.Post(record.Note("a"), "a");
    EXPECT_EQ(thread.Post(record.Note("a again"), "a"), first);
    const std::uint64_t other = thread.Post(record.Note("b"), "b");
    EXPECT_EQ(std::vector({held, first, other}), std::vector<std::uint64_t>({held, held + 1, held + 2}));
    record.Let();
    thread.Wait();
    EXPECT_EQ(record.Done, std::vector<std::string>({"a", "b"}));

    record.IsHeld = true;
    thread.Post(record.Hold(), "a");
    ASSERT_NO_FATAL_FAILURE(record.WaitUntilHolding());
    thread.Post(record.Note("a once more"), "a");
    record.Let();
    thread.Wait();
    EXPECT_EQ(record.Done, std::vector<std::string>({"a", "b", "a once more"}));
}

/// Where the system gives no thread, each job is done by the one who gives it, before it goes on, also those that a
/// job gives meanwhile, in their order; once a thread can be had, the jobs go to it.
TEST(QueueThreadTest, JobsGivenWhereNoThreadCanStartAreDoneByTheirGiverInTheirOrder) {
    static int refused = 0;
    refused = 0;
    const QueueThread::StartFunction previous = QueueThread::UseStart([](std::function<void()>) {
        ++refused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    QueueThread& thread = MakeThread();
    Record record;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id doer;
    thread.Post([&] {
        doer = std::this_thread::get_id();
        thread.Post(record.Note("given by the first"));
        record.Note("first")();
    });
    EXPECT_EQ(record.Done, std::vector<std::string>({"first", "given by the first"})) << "left for later";
    EXPECT_EQ(doer, caller);
    thread.Post(record.Note("second"));
    thread.Wait();
    EXPECT_EQ(refused, 2) << "each job given while none did them asked for a thread again";

    QueueThread::UseStart(previous);
    thread.Post([&] { doer = std::this_thread::get_id(); });
    thread.Wait();
    EXPECT_NE(doer, caller);
    EXPECT_EQ(record.Done, std::vector<std::string>({"first", "given by the first", "second"}));
}

/// However the system refuses a thread, for want of threads or of the memory to start one, the job given is done by
/// its giver before it goes on, and a later one still finds the jobs done rather than a line that nobody takes.
TEST(QueueThreadTest, AJobIsDoneByItsGiverWhateverTheThreadStartThrows) {
    using Refusal = void (*)(std::function<void()>);
    const std::vector<std::pair<std::string, Refusal>> refusals = {
        {"no thread",
         [](std::function<void()>) {
             throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         }},
        {"no memory", [](std::function<void()>) { throw std::bad_alloc(); }},
    };
    for (const auto& [name, refuse] : refusals) {
        SCOPED_TRACE(name);
        const QueueThread::StartFunction previous = QueueThread::UseStart(refuse);
        QueueThread& thread = MakeThread();
        Record record;
        EXPECT_NO_THROW(thread.Post(record.Note("first")));
        EXPECT_EQ(record.Done, std::vector<std::string>({"first"})) << "left for later";
        EXPECT_NO_THROW(thread.Post(record.Note("second")));
        EXPECT_EQ(record.Done, std::vector<std::string>({"first", "second"})) << "left to a line nobody takes";
        QueueThread::UseStart(previous);
        thread.Post(record.Note("third"));
        thread.Wait();
        EXPECT_EQ(record.Done, std::vector<std::string>({"first", "second", "third"}));
    }
}

} // namespace
} // namespace Kit
