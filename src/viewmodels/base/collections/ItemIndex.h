#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/properties/DependencyObject.h"

namespace Tirnel {

using Zemra::Zarar::DependencyObject;

/// What a collection knows of its items apart from their order: how often each object occurs, the first item that
/// came in with each id, and the ids that two different items brought. An item is named under the id it had when
/// it came in; the index does not follow a renaming.
///
/// Most collections hold a few items, such as an element's one group of states or a state group's two states: up to
/// `FewItems` of them, the index is one short list of entries, searched in order, which takes a block of 24 bytes an
/// item. Past that it moves them into tables that a lookup lands in at random, kept small (16 bytes a slot), with the
/// ids' texts apart, in the order in which they came, read only where a hash matches; a cleared index starts short
/// again. Each shares its text with the item's id.
class ItemIndex {
public:
    ItemIndex();
    ItemIndex(ItemIndex&&) noexcept;
    ItemIndex& operator=(ItemIndex&&) noexcept;
    ~ItemIndex();

    /// The most distinct items that the short list holds.
    static constexpr std::size_t FewItems = 16;

    /// Counts one more occurrence. The first names the item under its id, unless another item holds that id.
    void Add(DependencyObject& item);
    /// Counts one occurrence less; the last also lets go of the name that the item holds.
    void Remove(const DependencyObject& item);
    int CountOf(const DependencyObject* item) const;
    /// The item named so, whether or not another brought the same id.
    DependencyObject* Find(std::string_view id) const;
    bool IsDuplicated(const std::string& id) const { return _duplicatedIds && _duplicatedIds->contains(id); }
    /// Forgets every item; the ids found duplicated stay so.
    void ForgetItems();
    /// Takes room for the names of that many more items, where they will not fit in the short list.
    void Reserve(std::size_t count);

    /// For tests: whether the index has moved its items into its tables.
    bool HasTables() const { return _tables != nullptr; }

private:
    /// An item of the short list, with the name that it holds, if any.
    struct Entry {
        DependencyObject* Item = nullptr;
        OptionalText Name;
        std::uint32_t Count = 0;
    };

    struct Tables;

    Entry* FindEntry(const DependencyObject* item) const;
    /// The first occurrence of an item that brings an id: it takes the name, or marks the id duplicated.
    bool TakesName(DependencyObject& item, const Value& id);
    void MoveIntoTables();

    std::vector<Entry> _entries;
    std::unique_ptr<Tables> _tables;
    /// Made with the first id that two items bring, which few collections ever see.
    std::unique_ptr<std::unordered_set<std::string>> _duplicatedIds;
};

} // namespace Tirnel
