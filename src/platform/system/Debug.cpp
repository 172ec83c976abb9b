/*
 * Passes each log call through Write, which shows the line to the witness, then the console, then
 * the listeners. Listeners are called at once only for lines from the main thread; a line from
 * another thread is copied into a queue under a mutex and raised by DeliverQueuedMessages, which
 * must therefore run on the main thread.
 */
#include "platform/system/Debug.h"

#include <fmt/core.h>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace Kelvo::Debug {
namespace {

struct Message {
    std::string Text;
    std::string Details;
    LogType Type;
};

struct Listeners {
    Event<const std::string&, const std::string&, LogType> Received;
    bool IsRaising = false;
};

// Any thread touches these, so they cannot be a Global.
const std::thread::id mainThread = std::this_thread::get_id();
std::atomic<bool> isConsoleEnabled = true;
std::atomic<Witness> witness = nullptr;
std::mutex queueMutex;
std::vector<Message> queue;

std::string_view PrefixOf(LogType type) {
    if (type == LogType::Log) {
        return "";
    }
    return type == LogType::Warning ? "Warning: " : "Error: ";
}

void Raise(const Message& message) {
    Listeners& listeners = Global<Listeners>();
    // A line logged by a listener finds the flag already set and goes no further than the witness
    // and console, which stops endless recursion. The same holds for an exception that Guard logs
    // here.
    if (!std::exchange(listeners.IsRaising, true)) {
        Guard([&] { listeners.Received(message.Text, message.Details, message.Type); });
        listeners.IsRaising = false;
    }
}

} // namespace

void Log(std::string_view message) {
    Write(LogType::Log, message);
}

void LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}

void LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void LogException(const std::exception& exception) {
    const std::vector<const std::exception*> chain = ChainOf(exception);
    Write(LogType::Exception, TypeNameOf(exception) + ": " + exception.what(),
          chain.size() > 1 ? FullTextOf(*chain[1]) : "");
}

void Write(LogType type, std::string_view message, std::string_view details) {
    // Read once into a local, so that another thread clearing the witness between the test and the
    // call cannot lead to a null call.
    if (const Witness seer = witness) {
        seer(type, message, details);
    }
    if (isConsoleEnabled) {
        // Joined first and written with one call, so that lines of several threads do not mix. A
        // warning "low" with details "disk" gives "Warning: low ---> disk".
        const std::string line =
            fmt::format("{}{}{}{}\n", PrefixOf(type), message, details.empty() ? "" : " ---> ", details);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    Message record{std::string(message), std::string(details), type};
    if (std::this_thread::get_id() == mainThread) {
        Raise(record);
    } else {
        const std::lock_guard lock(queueMutex);
        queue.push_back(std::move(record));
    }
}

Event<const std::string&, const std::string&, LogType>& LogMessageReceived() {
    return Global<Listeners>().Received;
}

void SetConsoleEnabled(bool isEnabled) {
    isConsoleEnabled = isEnabled;
}

void SetWitness(Witness seer) {
    witness = seer;
}

void DeliverQueuedMessages() {
    std::unique_lock lock(queueMutex);
    // Taken out under the lock but raised after it is released, so that other threads can go on
    // logging while listeners run.
    const std::vector<Message> messages = std::exchange(queue, {});
    lock.unlock();
    std::ranges::for_each(messages, Raise);
}

} // namespace Kelvo::Debug
