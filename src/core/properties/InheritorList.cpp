/*
 * Keeps the weak links of an object's inheritors in a counted block that a running call shares. A
 * change made during a call first gives the list its own copy, so the loop's block stays as it
 * was. Inheritors remember their positions, which spares removal a search, and compaction
 * renumbers them.
 */
#include "core/properties/InheritorList.h"

#include <algorithm>

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core {
namespace {

/// Lists that every child of a large object joins grow by a quarter once they are this long, where the vector
/// would double and keep up to as much room again as they hold.
constexpr std::size_t LongList = 32;

} // namespace

void InheritorList::Add(DependencyObject& inheritor) {
    Entries& entries = Unshared();
    // Links to dead objects are dropped here, before the new position is taken. If 8 entries hold
    // 5 live ones, 5 stay and the next compaction waits for a length of 5 * 2 + 8 = 18.
    if (entries.Items.size() >= entries.CompactionSize) {
        Compact(entries);
    }
    // A full list of 40 asks for room for 50.
    if (std::vector<ThinWeak<DependencyObject>>& items = entries.Items;
        items.size() == items.capacity() && items.size() > LongList) {
        items.reserve(items.size() + items.size() / 4);
    }
    inheritor._inheritorPosition = static_cast<std::uint32_t>(entries.Items.size());
    entries.Items.emplace_back(&inheritor);
}

void InheritorList::Remove(DependencyObject& inheritor) {
    if (!_entries) {
        return;
    }
    Entries& entries = Unshared();
    std::vector<ThinWeak<DependencyObject>>& items = entries.Items;
    std::size_t position = inheritor._inheritorPosition;
    if (position >= items.size() || items[position].Get() != &inheritor) {
        // An object of another list, or none.
        const auto found = std::ranges::find_if(items, [&](const auto& item) { return item.Get() == &inheritor; });
        if (found == items.end()) {
            return;
        }
        position = static_cast<std::size_t>(found - items.begin());
    }
    // The link is emptied rather than erased, because erasing would shift the later entries away
    // from their remembered positions. With 10 entries, the sixth removal compacts, as 6 * 2
    // exceeds 10.
    items[position] = nullptr;
    if (++entries.RemovedCount * 2 > items.size()) {
        Compact(entries);
    }
}

int InheritorList::GetCount() const {
    return _entries
               ? static_cast<int>(std::ranges::count_if(
                     _entries->Items, [](const ThinWeak<DependencyObject>& item) { return item.Get() != nullptr; }))
               : 0;
}

void InheritorList::TellEach(const DependencyProperty& property) const {
    // The extra share keeps the block alive if a handler clears or destroys the list. An inheritor
    // removed during the call is still told if it is alive.
    struct Snapshot {
        explicit Snapshot(Entries* entries) : Taken(entries) { ++Taken->Shares; }
        Snapshot(const Snapshot&) = delete;
        ~Snapshot() { Release(Taken); }
        Entries* Taken;
    } const snapshot(_entries);
    for (const ThinWeak<DependencyObject>& item : snapshot.Taken->Items) {
        if (const Ptr<DependencyObject> inheritor = item.Get()) {
            inheritor->OnInheritanceSourcePropertyChanged(property);
        }
    }
}

InheritorList::Entries& InheritorList::Unshared() {
    static_assert(sizeof(Entries) == 5 * sizeof(void*), "the heap keeps a block of five words in six");
    if (!_entries) {
        _entries = new Entries();
    } else if (_entries->Shares > 1) {
        // The running call still holds a share, so this cannot reach zero. The copy keeps empty
        // links too, which leaves every remembered position valid.
        --_entries->Shares;
        _entries = new Entries{.RemovedCount = _entries->RemovedCount,
                               .CompactionSize = _entries->CompactionSize,
                               .Items = _entries->Items};
    }
    return *_entries;
}

void InheritorList::Compact(Entries& entries) {
    std::erase_if(entries.Items, [](const ThinWeak<DependencyObject>& item) { return !item.Get(); });
    entries.RemovedCount = 0;
    entries.CompactionSize = static_cast<std::uint32_t>(entries.Items.size() * 2 + 8);
    // Erasing keeps the order but moves entries, so the positions must be written again.
    for (std::size_t position = 0; position < entries.Items.size(); ++position) {
        entries.Items[position]->_inheritorPosition = static_cast<std::uint32_t>(position);
    }
}

} // namespace Zemra::Zarar::Core
