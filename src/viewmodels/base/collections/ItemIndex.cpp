#include "viewmodels/base/collections/ItemIndex.h"

#include <functional>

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

std::size_t ItemIndex::Occurrence::Hash() const {
    return HashOfItem(Item);
}

void ItemIndex::Add(DependencyObject& item) {
    const std::size_t hash = HashOfItem(&item);
    if (Occurrence* occurrence = _occurrences.Find(hash, [&](const Occurrence& slot) { return slot.Item == &item; })) {
        ++occurrence->Count;
        return;
    }
    Occurrence occurrence{.Item = &item, .Count = 1};
    // The id's value shares its text with the item's, where a copy took a block of its own for a generated id.
    if (Value id = item.GetValueAnyType(DependencyObject::IdProperty); !id.GetText().empty()) {
        occurrence.IdHash = HashOfId(id.GetText());
        if (const DependencyObject* named = Find(id.GetText()); !named) {
            occurrence.IsNamed = 1;
            const std::uint32_t text = KeepText(id.As<OptionalText>());
            _names.Claim(occurrence.IdHash) = {&item, occurrence.IdHash, text};
        } else if (named != &item) {
            if (!_duplicatedIds) {
                _duplicatedIds = std::make_unique<std::unordered_set<std::string>>();
            }
            _duplicatedIds->emplace(id.GetText());
        }
    }
    _occurrences.Claim(hash) = occurrence;
}

void ItemIndex::Remove(const DependencyObject& item) {
    Occurrence* occurrence =
        _occurrences.Find(HashOfItem(&item), [&](const Occurrence& slot) { return slot.Item == &item; });
    if (!occurrence || --occurrence->Count > 0) {
        return;
    }
    // By the name it holds, not by the id it has now: a renamed item would otherwise leave its old name pointing
    // at an item that is no longer here, or drop another item's.
    if (occurrence->IsNamed) {
        if (Name* name = _names.Find(occurrence->IdHash, [&](const Name& slot) { return slot.Item == &item; })) {
            _texts[name->Text] = {};
            _freeTexts.push_back(name->Text);
            _names.Erase(*name);
        }
    }
    _occurrences.Erase(*occurrence);
}

int ItemIndex::CountOf(const DependencyObject* item) const {
    const Occurrence* occurrence =
        _occurrences.Find(HashOfItem(item), [&](const Occurrence& slot) { return slot.Item == item; });
    return occurrence ? static_cast<int>(occurrence->Count) : 0;
}

DependencyObject* ItemIndex::Find(std::string_view id) const {
    const std::uint32_t hash = HashOfId(id);
    const Name* name =
        _names.Find(hash, [&](const Name& slot) { return slot.IdHash == hash && *_texts[slot.Text] == id; });
    return name ? name->Item : nullptr;
}

void ItemIndex::ForgetItems() {
    _occurrences.Clear();
    _names.Clear();
    _texts.clear();
    _freeTexts.clear();
}

std::uint32_t ItemIndex::KeepText(OptionalText text) {
    if (_freeTexts.empty()) {
        _texts.push_back(std::move(text));
        return static_cast<std::uint32_t>(_texts.size() - 1);
    }
    const std::uint32_t place = _freeTexts.back();
    _freeTexts.pop_back();
    _texts[place] = std::move(text);
    return place;
}

} // namespace Tirnel
