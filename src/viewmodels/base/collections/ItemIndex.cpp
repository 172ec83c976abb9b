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

/// The index of many items: where each object's occurrences lie, and under which name it is found.
struct ItemIndex::Tables {
    struct Occurrence {
        const DependencyObject* Item = nullptr;
        std::uint32_t Count : 31 = 0;
        /// Whether the item holds a name, whose hash is `IdHash`.
        std::uint32_t IsNamed : 1 = 0;
        std::uint32_t IdHash = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const { return HashOfItem(Item); }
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
        return Occurrences.Find(HashOfItem(item), [&](const Occurrence& slot) { return slot.Item == item; });
    }

    DependencyObject* Find(std::string_view id) const {
        const std::uint32_t hash = HashOfId(id);
        const Name* name =
            Names.Find(hash, [&](const Name& slot) { return slot.IdHash == hash && *Texts[slot.Text] == id; });
        return name ? name->Item : nullptr;
    }

    void Add(DependencyObject& item, std::uint32_t count, const OptionalText& name) {
        Occurrence occurrence{.Item = &item, .Count = count};
        if (name) {
            occurrence.IsNamed = 1;
            occurrence.IdHash = HashOfId(*name);
            Names.Claim(occurrence.IdHash) = {&item, occurrence.IdHash, KeepText(name)};
        }
        Occurrences.Claim(HashOfItem(&item)) = occurrence;
    }

    void Remove(Occurrence& occurrence) {
        // By the name it holds, not by the id it has now: a renamed item would otherwise leave its old name pointing
        // at an item that is no longer here, or drop another item's.
        if (occurrence.IsNamed) {
            const DependencyObject* item = occurrence.Item;
            if (Name* name = Names.Find(occurrence.IdHash, [&](const Name& slot) { return slot.Item == item; })) {
                Texts[name->Text] = {};
                FreeTexts.push_back(name->Text);
                Names.Erase(*name);
            }
        }
        Occurrences.Erase(occurrence);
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
        if (Tables::Occurrence* occurrence = _tables->FindOccurrence(&item)) {
            ++occurrence->Count;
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
        if (Tables::Occurrence* occurrence = _tables->FindOccurrence(&item); occurrence && --occurrence->Count == 0) {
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
        const Tables::Occurrence* occurrence = _tables->FindOccurrence(item);
        return occurrence ? static_cast<int>(occurrence->Count) : 0;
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

void ItemIndex::ForgetItems() {
    _entries = {};
    _tables = nullptr;
}

} // namespace Tirnel
