#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/object/ThinWeak.h"

namespace Zemra::Zarar::Core {

class DependencyObject;
class DependencyProperty;

/// The objects that inherit from one object, told in the order in which they came of each inheritable property
/// that changes there. Each is kept as a weak link alone, where a list of handlers would keep a delegate of one and
/// the same method for each of them: a scene keeps one for every element in it. A call goes over the list as it
/// was when the call began, passes over objects that are gone, and outlives the list if an object ends it.
class InheritorList {
public:
    InheritorList() = default;
    InheritorList(const InheritorList&) = delete;
    InheritorList& operator=(const InheritorList&) = delete;
    ~InheritorList() { Release(_entries); }

    /// An object is in one list at a time, once.
    void Add(DependencyObject& inheritor);
    void Remove(DependencyObject& inheritor);
    void Clear() { Release(std::exchange(_entries, nullptr)); }
    /// Small, so that an object that nothing inherits from costs no call.
    void Tell(const DependencyProperty& property) const {
        if (_entries) {
            TellEach(property);
        }
    }
    /// The objects in the list that are alive.
    int GetCount() const;

private:
    /// The counts take half words, beside each other before the list: the block is then five words, where six would
    /// take the heap's room of eight.
    struct Entries {
        std::uint32_t Shares = 1;
        std::uint32_t RemovedCount = 0;
        /// The length at which objects that are gone are taken out before one more is added.
        std::uint32_t CompactionSize = 8;
        /// An object taken out leaves an empty link until the next compaction.
        std::vector<ThinWeak<DependencyObject>> Items;
    };

    static void Release(Entries* entries) {
        if (entries && --entries->Shares == 0) {
            delete entries;
        }
    }

    void TellEach(const DependencyProperty& property) const;
    Entries& Unshared();
    void Compact(Entries& entries);

    Entries* _entries = nullptr;
};

} // namespace Zemra::Zarar::Core
