#pragma once

#include "kit/Kit.h"

namespace Kelvo {

/// Held for the length of each call that the platform makes into the program for the world outside it: a hook of a
/// component, a handler of the loop, a step of a routine, a message of the pointer or the keys, the end of a transfer,
/// a change of the window. Entries nest. What a call asks to take down that the rest of the call still stands on, as
/// a lab that its content asks to close, waits with `AfterOutermost` until the outermost entry is over.
class Entry {
public:
    Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();

    /// Whether the calling thread is inside an entry.
    static bool IsUnderWay();
    /// Runs `action` as soon as the outermost entry under way is over, outside any entry, after what was asked for
    /// before it; at once where none is under way. What it throws is logged.
    static void AfterOutermost(Callback action);
};

} // namespace Kelvo
