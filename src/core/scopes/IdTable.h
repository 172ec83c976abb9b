#pragma once

#include "core/properties/DependencyObject.h"
#include "kit/collections/SlotTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Core {

/// The objects of one id scope under their ids, in the order in which they were added. An entry stays in its place
/// until it is removed, also when its object has gone.
///
/// A scope of a large lab holds an entry for each of its objects, so the entries lie side by side in one vector,
/// each key a word that shares its text with the value it was given, and are found through a table of 8-byte
/// slots; a node of a list for each entry, a copy of each id and a table of 16-byte slots took twice the room.
class IdTable {
public:
    struct Entry {
        /// Unset for an entry that was removed, which the walks pass over.
        OptionalText Key;
        ThinWeak<DependencyObject> Item;
    };

    /// The entry of that key, or null. Adding an entry may move the others.
    const Entry* Find(std::string_view key) const;
    /// Appends an entry for `object` under the text `key`, unless an object that is still there holds the key: then
    /// nothing changes, and that object's entry is given. An entry whose object has gone leaves its place to the
    /// new one, which goes to the end. The key's run of slots is searched once.
    const Entry* AddUnlessHeld(const Value& key, DependencyObject& object);
    /// False when there was no entry of that key.
    bool Remove(std::string_view key);

    /// Calls `visit(const Entry&)` for each entry in order. The visitor must not change the table.
    template <class Visitor>
    void ForEach(Visitor&& visit) const {
        for (const Entry& entry : _entries) {
            if (entry.Key) {
                visit(entry);
            }
        }
    }

private:
    struct Slot {
        std::uint32_t Position = UINT32_MAX;
        std::uint32_t KeyHash = 0;

        bool IsFree() const { return Position == UINT32_MAX; }
        std::size_t Hash() const { return KeyHash; }
    };

    static std::uint32_t HashOf(std::string_view key);

    /// Tells whether a slot holds the key of that hash.
    auto Holding(std::string_view key, std::uint32_t hash) const;
    /// Leaves out the removed entries and finds the others again.
    void Compact();
    bool IsDueForCompacting() const;
    void Append(OptionalText key, std::uint32_t hash, DependencyObject& object, Slot& slot);

    std::vector<Entry> _entries;
    std::size_t _removed = 0;
    Kit::SlotTable<Slot> _slots;
};

} // namespace Zemra::Zarar::Core
