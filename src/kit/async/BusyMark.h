#pragma once

#include "kit/object/Object.h"

namespace Kit {

/// A mark that a routine holds up while it runs, such as "a repaint is under way", which its owner reads to refuse a
/// second run. It comes down however the routine ends: at its end, by an exception, or stopped while it waits (its
/// object deactivated, every routine stopped), where a mark cleared only on the routine's last line stays up for good.
/// A stopped routine's frame may outlast its owner, so the mark is lowered only while the owner lives.
class BusyMark {
public:
    BusyMark(const Object& owner, bool& mark) : _owner(&owner), _mark(&mark) { mark = true; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    ~BusyMark() {
        if (_owner.Get()) {
            *_mark = false;
        }
    }

private:
    Detail::WeakShare _owner;
    bool* _mark;
};

} // namespace Kit
