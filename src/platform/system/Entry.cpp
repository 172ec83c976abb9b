#include "platform/system/Entry.h"

#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

/// Entries are counted by thread: only the main thread's calls reach the objects that wait for them. The count lies
/// apart from the list of what waits, so that each of the many entries that open and close in a frame reads it as it
/// is, without the check of the list's first use on the thread.
struct Entries {
    int Depth = 0;
    /// What runs after the outermost entry opens entries of its own, whose end must not run the rest in its midst.
    bool IsRunningAfter = false;
    /// Whether `waiting` holds anything.
    bool IsAnythingWaiting = false;
};

constinit thread_local Entries entries;
thread_local std::deque<Callback> waiting;

void Run(const Callback& action) {
    try {
        action();
    } catch (const std::exception& exception) {
        Debug::LogException(exception);
    }
}

/// What waits for the outermost entry's end, kept out of the entry's own close, which most entries end at.
[[gnu::noinline]] void RunWaiting() {
    entries.IsRunningAfter = true;
    const Finally done{[] { entries.IsRunningAfter = false; }};
    // What one of them asks for in turn waits behind the rest.
    while (!waiting.empty()) {
        const Callback action = std::move(waiting.front());
        waiting.pop_front();
        entries.IsAnythingWaiting = !waiting.empty();
        Run(action);
    }
}

} // namespace

Entry::Entry() {
    ++entries.Depth;
}

Entry::~Entry() {
    if (--entries.Depth > 0 || entries.IsRunningAfter || !entries.IsAnythingWaiting) {
        return;
    }
    RunWaiting();
}

bool Entry::IsUnderWay() {
    return entries.Depth > 0;
}

void Entry::AfterOutermost(Callback action) {
    if (entries.Depth == 0 && !entries.IsRunningAfter) {
        Run(action);
        return;
    }
    waiting.push_back(std::move(action));
    entries.IsAnythingWaiting = true;
}

} // namespace Kelvo
