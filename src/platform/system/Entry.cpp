#include "platform/system/Entry.h"

#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

/// Entries are counted by thread: only the main thread's calls reach the objects that wait for them.
struct Entries {
    int Depth = 0;
    std::deque<Callback> After;
    /// What runs after the outermost entry opens entries of its own, whose end must not run the rest in its midst.
    bool IsRunningAfter = false;
};

thread_local Entries entries;

void Run(const Callback& action) {
    try {
        action();
    } catch (const std::exception& exception) {
        Debug::LogException(exception);
    }
}

} // namespace

Entry::Entry() {
    ++entries.Depth;
}

Entry::~Entry() {
    if (--entries.Depth > 0 || entries.IsRunningAfter) {
        return;
    }
    entries.IsRunningAfter = true;
    const Finally done{[] { entries.IsRunningAfter = false; }};
    // What one of them asks for in turn waits behind the rest.
    while (!entries.After.empty()) {
        const Callback action = std::move(entries.After.front());
        entries.After.pop_front();
        Run(action);
    }
}

bool Entry::IsUnderWay() {
    return entries.Depth > 0;
}

void Entry::AfterOutermost(Callback action) {
    if (entries.Depth == 0 && !entries.IsRunningAfter) {
        Run(action);
        return;
    }
    entries.After.push_back(std::move(action));
}

} // namespace Kelvo
