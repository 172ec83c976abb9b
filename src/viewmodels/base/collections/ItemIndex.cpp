#include "viewmodels/base/collections/ItemIndex.h"

#include <algorithm>
#include <functional>

#include "kit/collections/SlotTable.h"

namespace Tirnel {
namespace {

/// Spreads the bits, since the standard hash of a pointer is the pointer itself and a slot is taken from the low bits.
std::size_t Mixed(std::uint64_t hash) {
    hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

std::size_t HashOfItem(const DependencyObject* item) {
    return Mixed(reinterpret_cast<std::uintptr_t>(item));
}

/// 32 bits are enough to find the home of a slot in any table that a collection makes.
std::uint32_t HashOfId(std::string_view id) {
    return static_cast<std::uint32_t>(Mixed(std::hash<std::string_view>{}(id)));
}

} // namespace

/// The index of many items: where each object's occurrences lie, and under which name it is found. Each occurrence
/// takes a slot of one word of its own, where a slot of two kept a count and the hash of the item's name: few items
/// occur twice, and the name is found again from the id, or from the texts where the item was renamed.
struct ItemIndex::Tables {
    struct Occurrence {
        /// The item, with its lowest bit set where the item holds a name; zero for a free slot.
        std::uintptr_t Bits = 0;

        const DependencyObject* GetItem() const {
            return reinterpret_cast<const DependencyObject*>(Bits & ~std::uintptr_t{1});
        }
        bool IsNamed() const { return (Bits & 1U) != 0; }
        bool IsFree() const { return Bits == 0; }
        std::size_t Hash() const { return HashOfItem(GetItem()); }
    };

    struct Name {
        DependencyObject* Item = nullptr;
        std::uint32_t IdHash = 0;
        /// Where the id's text lies in `Texts`.
        std::uint32_t Text = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const { return IdHash; }
    };

    Occurrence* FindOccurrence(const DependencyObject* item) {
        return Occurrences.Find(HashOfItem(item), [&](const Occurrence& slot) { return slot.GetItem() == item; });
    }

    /// The occurrences of an item lie in the run of slots that a search for it passes, so a search that matches
    /// none of them counts them all.
    int CountOf(const DependencyObject* item) const {
        int count = 0;
        Occurrences.Find(HashOfItem(item), [&](const Occurrence& slot) {
            count += slot.GetItem() == item ? 1 : 0;
            return false;
        });
        return count;
    }

    DependencyObject* Find(std::string_view id) const {
        const std::uint32_t hash = HashOfId(id);
        const Name* name =
            Names.Find(hash, [&](const Name& slot) { return slot.IdHash == hash && *Texts[slot.Text] == id; });
        return name ? name->Item : nullptr;
    }

    void Add(DependencyObject& item, std::uint32_t count, const OptionalText& name) {
        const auto bits = reinterpret_cast<std::uintptr_t>(&item) | (name ? 1U : 0U);
        if (name) {
            const std::uint32_t hash = HashOfId(*name);
            Names.Claim(hash) = {&item, hash, KeepText(name)};
        }
        for (std::uint32_t occurrence = 0; occurrence < count; ++occurrence) {
            Occurrences.Claim(HashOfItem(&item)).Bits = bits;
        }
    }

    /// One more occurrence of an item that is here.
    void AddAgain(const Occurrence& occurrence) {
        const std::uintptr_t bits = occurrence.Bits;
        Occurrences.Claim(HashOfItem(occurrence.GetItem())).Bits = bits;
    }

    /// One occurrence less; the last also lets go of the name that the item holds.
    void Remove(Occurrence& occurrence) {
        const Occurrence removed = occurrence;
        const bool isLast = CountOf(removed.GetItem()) == 1;
        Occurrences.Erase(occurrence);
        if (isLast && removed.IsNamed()) {
            RemoveName(*removed.GetItem());
        }
    }

    // By the name it holds, not by the id it has now: a renamed item would otherwise leave its old name pointing at an
    // item that is no longer here, or drop another item's.
    void RemoveName(const DependencyObject& item) {
        const auto isItems = [&](const Name& slot) { return slot.Item == &item; };
        Name* name = Names.Find(HashOfId(item.GetValueAnyType(DependencyObject::IdProperty).GetText()), isItems);
        for (std::size_t place = 0; !name && place < Texts.size(); ++place) {
            if (Texts[place]) {
                name = Names.Find(HashOfId(*Texts[place]), isItems);
            }
        }
        if (name) {
            Texts[name->Text] = {};
            FreeTexts.push_back(name->Text);
            Names.Erase(*name);
        }
    }

    std::uint32_t KeepText(OptionalText text) {
        if (FreeTexts.empty()) {
            Texts.push_back(std::move(text));
            return static_cast<std::uint32_t>(Texts.size() - 1);
        }
        const std::uint32_t place = FreeTexts.back();
        FreeTexts.pop_back();
        Texts[place] = std::move(text);
        return place;
    }

    Kit::SlotTable<Occurrence> Occurrences;
    Kit::SlotTable<Name> Names;
    std::vector<OptionalText> Texts;
    std::vector<std::uint32_t> FreeTexts;
};

ItemIndex::ItemIndex() = default;
ItemIndex::ItemIndex(ItemIndex&&) noexcept = default;
ItemIndex& ItemIndex::operator=(ItemIndex&&) noexcept = default;
ItemIndex::~ItemIndex() = default;

ItemIndex::Entry* ItemIndex::FindEntry(const DependencyObject* item) const {
    const auto found = std::ranges::find(_entries, item, &Entry::Item);
    return found == _entries.end() ? nullptr : const_cast<Entry*>(&*found);
}

bool ItemIndex::TakesName(DependencyObject& item, const Value& id) {
    if (id.GetText().empty()) {
        return false;
    }
    if (const DependencyObject* named = Find(id.GetText()); !named) {
        return true;
    } else if (named != &item) {
        if (!_duplicatedIds) {
            _duplicatedIds = std::make_unique<std::unordered_set<std::string>>();
        }
        _duplicatedIds->emplace(id.GetText());
    }
    return false;
}

void ItemIndex::Add(DependencyObject& item) {
    if (_tables) {
        if (const Tables::Occurrence* occurrence = _tables->FindOccurrence(&item)) {
            _tables->AddAgain(*occurrence);
            return;
        }
    } else if (Entry* entry = FindEntry(&item)) {
        ++entry->Count;
        return;
    }
    // The id's value shares its text with the item's, where a copy took a block of its own for a generated id.
    const Value id = item.GetValueAnyType(DependencyObject::IdProperty);
    OptionalText name = TakesName(item, id) ? id.As<OptionalText>() : OptionalText();
    if (!_tables && _entries.size() == FewItems) {
        MoveIntoTables();
    }
    if (_tables) {
        _tables->Add(item, 1, name);
        return;
    }
    _entries.push_back({.Item = &item, .Name = std::move(name), .Count = 1});
}

void ItemIndex::MoveIntoTables() {
    _tables = std::make_unique<Tables>();
    for (const Entry& entry : _entries) {
        _tables->Add(*entry.Item, entry.Count, entry.Name);
    }
    _entries = {};
}

void ItemIndex::Remove(const DependencyObject& item) {
    if (_tables) {
        if (Tables::Occurrence* occurrence = _tables->FindOccurrence(&item)) {
            _tables->Remove(*occurrence);
        }
        return;
    }
    // The order of the entries tells nothing: the last takes the place of one that goes.
    if (Entry* entry = FindEntry(&item); entry && --entry->Count == 0) {
        *entry = std::move(_entries.back());
        _entries.pop_back();
    }
}

int ItemIndex::CountOf(const DependencyObject* item) const {
    if (_tables) {
        return _tables->CountOf(item);
    }
    const Entry* entry = FindEntry(item);
    return entry ? static_cast<int>(entry->Count) : 0;
}

DependencyObject* ItemIndex::Find(std::string_view id) const {
    if (_tables) {
        return _tables->Find(id);
    }
    const auto named =
        std::ranges::find_if(_entries, [&](const Entry& entry) { return entry.Name && *entry.Name == id; });
    return named == _entries.end() ? nullptr : named->Item;
}

void ItemIndex::Reserve(std::size_t count) {
    if (!_tables && _entries.size() + count <= FewItems) {
        return;
    }
    if (!_tables) {
        MoveIntoTables();
    }
    _tables->Texts.reserve(_tables->Texts.size() + count);
}

void ItemIndex::ForgetItems() {
    _entries = {};
    _tables = nullptr;
}

} // namespace Tirnel
