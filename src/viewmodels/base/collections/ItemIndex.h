#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/properties/DependencyObject.h"
#include "kit/collections/SlotTable.h"

namespace Tirnel {

using Zemra::Zarar::DependencyObject;

/// What a collection knows of its items apart from their order: how often each object occurs, the first item that
/// came in with each id, and the ids that two different items brought. An item is named under the id it had when
/// it came in; the index does not follow a renaming.
///
/// The tables that a lookup lands in at random are kept small (16 bytes a slot); the ids' texts lie apart, in the
/// order in which they came, and are read only where a hash matches. Each shares its text with the item's id.
class ItemIndex {
public:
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

private:
    struct Occurrence {
        const DependencyObject* Item = nullptr;
        std::uint32_t Count : 31 = 0;
        /// Whether the item holds a name, whose hash is `IdHash`.
        std::uint32_t IsNamed : 1 = 0;
        std::uint32_t IdHash = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const;
    };

    struct Name {
        DependencyObject* Item = nullptr;
        std::uint32_t IdHash = 0;
        /// Where the id's text lies in `_texts`.
        std::uint32_t Text = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const { return IdHash; }
    };

    std::uint32_t KeepText(OptionalText text);

    Kit::SlotTable<Occurrence> _occurrences;
    Kit::SlotTable<Name> _names;
    std::vector<OptionalText> _texts;
    std::vector<std::uint32_t> _freeTexts;
    /// Made with the first id that two items bring, which few collections ever see.
    std::unique_ptr<std::unordered_set<std::string>> _duplicatedIds;
};

} // namespace Tirnel
