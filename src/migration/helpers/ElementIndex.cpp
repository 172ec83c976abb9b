#include "migration/helpers/ElementIndex.h"

#include "migration/helpers/Prefetch.h"

#include <algorithm>
#include <cstdint>

namespace Zemra::Zarar::Converter::Helpers {
namespace {

/// Past this many changed names, the lists by name are all made again at the next question rather than each name
/// compared.
constexpr size_t MostStaleNames = 16;

thread_local ElementIndex* currentIndex = nullptr;

bool HoldsAttribute(const XmlElement& element, std::string_view localName) {
    return std::ranges::any_of(element.GetAttributes(), [localName](const XmlAttribute& attribute) {
        return attribute.Name.ends_with(localName) && XmlLocalName(attribute.Name) == localName;
    });
}

/// Into document order, each element once.
template <class Entry>
void SortByPlace(std::vector<Entry>& placed) {
    if (!std::ranges::is_sorted(placed, {}, &Entry::Place)) {
        std::ranges::stable_sort(placed, {}, &Entry::Place);
    }
    const auto repeated = std::ranges::unique(placed, {}, &Entry::Place);
    placed.erase(repeated.begin(), repeated.end());
}

} // namespace

ElementIndex::ElementIndex(const XmlDocument& document)
    : _root(&document.GetRoot()), _previous(std::exchange(currentIndex, this)), _watching(*this) {}

ElementIndex::~ElementIndex() {
    currentIndex = _previous;
}

ElementIndex* ElementIndex::For(const XmlDocument& document) {
    return currentIndex && currentIndex->_root == &document.GetRoot() ? currentIndex : nullptr;
}

ElementList ElementIndex::Elements(std::string_view localName) {
    if (!_areNamesRead || IsStale(localName)) {
        ReadNames();
    }
    ElementList found;
    if (const auto entry = _byName.find(localName); entry != _byName.end()) {
        const std::vector<Placed>& elements = entry->second;
        found.reserve(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i + Prefetch::Ahead < elements.size()) {
                Prefetch::Element(elements[i + Prefetch::Ahead].Element);
            }
            found.push_back(elements[i].Element->Share());
        }
    }
    return found;
}

std::vector<XmlElement*> ElementIndex::ElementsNamed(const NameList& localNames) {
    if (!_areNamesRead || std::ranges::any_of(localNames, [this](std::string_view name) { return IsStale(name); })) {
        ReadNames();
    }
    std::vector<Placed> placed;
    for (size_t i = 0; i < localNames.size(); ++i) {
        // A name given twice gives its elements once.
        if (std::find(localNames.begin(), localNames.begin() + static_cast<std::ptrdiff_t>(i), localNames[i]) !=
            localNames.begin() + static_cast<std::ptrdiff_t>(i)) {
            continue;
        }
        if (const auto entry = _byName.find(localNames[i]); entry != _byName.end()) {
            placed.insert(placed.end(), entry->second.begin(), entry->second.end());
        }
    }
    // Each list keeps document order; together they are put back into it.
    std::ranges::sort(placed, {}, &Placed::Place);
    std::vector<XmlElement*> found;
    found.reserve(placed.size());
    for (const Placed& element : placed) {
        found.push_back(element.Element);
    }
    return found;
}

const std::vector<XmlElement*>& ElementIndex::AllElements() {
    if (!_isAllRead) {
        ReadAll([](size_t, XmlElement&) {});
    }
    return _all;
}

template <class Visitor>
void ElementIndex::ReadAll(Visitor&& visit) {
    _all.clear();
    _root->ForEachElement([&](XmlElement& element) {
        _all.push_back(&element);
        visit(_all.size() - 1, element);
    });
    _isAllRead = true;
    ++_reading;
}

std::vector<XmlElement*> ElementIndex::AttributeHolders(const NameList& localNames) {
    if (!_areAttributesRead) {
        ReadAttributeNames();
    }
    std::vector<Placed> placed;
    for (size_t i = 0; i < localNames.size(); ++i) {
        if (std::find(localNames.begin(), localNames.begin() + static_cast<std::ptrdiff_t>(i), localNames[i]) ==
            localNames.begin() + static_cast<std::ptrdiff_t>(i)) {
            const std::vector<Placed>& holders = HoldersOf(localNames[i]);
            placed.insert(placed.end(), holders.begin(), holders.end());
        }
    }
    // An element that holds attributes of two of the names is listed once.
    SortByPlace(placed);
    std::vector<XmlElement*> found;
    found.reserve(placed.size());
    for (const Placed& element : placed) {
        found.push_back(element.Element);
    }
    return found;
}

const std::vector<ElementIndex::Placed>& ElementIndex::HoldersOf(std::string_view localName) {
    static const std::vector<Placed> None;
    const auto entry = _byAttribute.find(localName);
    if (entry == _byAttribute.end()) {
        return None;
    }
    Holders& holders = entry->second;
    AllElements();
    // Otherwise no element has entered or left since the list was placed, and each element in it lives.
    if (holders.Reading != _reading || !holders.Named.empty()) {
        PlaceHolders(holders, localName);
    }
    return holders.Elements;
}

/// Puts the elements that have taken the name since, and those that held it before, at their present places, and
/// leaves out those that are no longer in the document or no longer hold it.
void ElementIndex::PlaceHolders(Holders& holders, std::string_view localName) {
    const std::vector<XmlElement*>& all = AllElements();
    if (_placesReading != _reading) {
        ReadPlaces();
    }
    std::vector<Placed> placed;
    placed.reserve(holders.Elements.size() + holders.Named.size());
    const auto keep = [&](const XmlElement* element) {
        // Only an element found in the document is read: one that left may since have been freed.
        if (const size_t* place = FindPlace(element)) {
            XmlElement& present = *all[*place];
            if (HoldsAttribute(present, localName)) {
                placed.push_back({*place, &present});
            }
        }
    };
    // Asked for ahead by address alone, since an element that has left may be gone.
    const auto ask = [this](const XmlElement* element) {
        __builtin_prefetch(&_places[SlotOf(element)]);
        Prefetch::Element(element);
    };
    for (size_t i = 0; i < holders.Elements.size(); ++i) {
        if (i + Prefetch::Ahead < holders.Elements.size()) {
            ask(holders.Elements[i + Prefetch::Ahead].Element);
        }
        keep(holders.Elements[i].Element);
    }
    for (size_t i = 0; i < holders.Named.size(); ++i) {
        if (i + Prefetch::Ahead < holders.Named.size()) {
            ask(holders.Named[i + Prefetch::Ahead]);
        }
        keep(holders.Named[i]);
    }
    SortByPlace(placed);
    holders.Elements = std::move(placed);
    holders.Named.clear();
    holders.Reading = _reading;
}

size_t ElementIndex::SlotOf(const XmlElement* element) const {
    // The high bits of the address times the golden ratio spread neighbouring allocations over the table.
    constexpr uint64_t Spread = 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(element) * Spread) >> (64 - _placeBits));
}

void ElementIndex::ReadPlaces() {
    const std::vector<XmlElement*>& all = AllElements();
    _placeBits = 4;
    while ((size_t{1} << _placeBits) < 2 * all.size()) {
        ++_placeBits;
    }
    _places.assign(size_t{1} << _placeBits, {nullptr, 0});
    const size_t mask = _places.size() - 1;
    for (size_t place = 0; place < all.size(); ++place) {
        size_t slot = SlotOf(all[place]);
        while (_places[slot].Element) {
            slot = (slot + 1) & mask;
        }
        _places[slot] = {all[place], place};
    }
    _placesReading = _reading;
}

const size_t* ElementIndex::FindPlace(const XmlElement* element) const {
    const size_t mask = _places.size() - 1;
    for (size_t slot = SlotOf(element); _places[slot].Element; slot = (slot + 1) & mask) {
        if (_places[slot].Element == element) {
            return &_places[slot].Place;
        }
    }
    return nullptr;
}

// An index made while another lives (a document migrated inside a step) hears the changes for both, and passes
// them on.
void ElementIndex::ElementLinked(const XmlElement& element) {
    if ((_isAllRead || _areNamesRead || _areAttributesRead) && IsInDocument(element)) {
        _isAllRead = false;
        NoteSubtree(element, true);
    }
    if (_previous) {
        _previous->ElementLinked(element);
    }
}

void ElementIndex::ElementUnlinking(const XmlElement& element) {
    if ((_isAllRead || _areNamesRead) && IsInDocument(element)) {
        _isAllRead = false;
        NoteSubtree(element, false);
    }
    if (_previous) {
        _previous->ElementUnlinking(element);
    }
}

void ElementIndex::ElementRenaming(const XmlElement& element, std::string_view newName) {
    if (_areNamesRead && IsInDocument(element)) {
        MarkStale(element.GetLocalName());
        MarkStale(XmlLocalName(newName));
    }
    if (_previous) {
        _previous->ElementRenaming(element, newName);
    }
}

void ElementIndex::AttributeNamed(const XmlElement& element, std::string_view name) {
    if (_areAttributesRead) {
        NoteAttribute(element, name);
    }
    if (_previous) {
        _previous->AttributeNamed(element, name);
    }
}

void ElementIndex::NoteAttribute(const XmlElement& element, std::string_view name) {
    const std::string_view localName = XmlLocalName(name);
    auto entry = _byAttribute.find(localName);
    if (entry == _byAttribute.end()) {
        entry = _byAttribute.emplace(std::string(localName), Holders()).first;
    }
    entry->second.Named.push_back(&element);
}

bool ElementIndex::IsInDocument(const XmlElement& element) const {
    const XmlElement* top = &element;
    while (const XmlElement* parent = top->GetParent()) {
        top = parent;
    }
    return top == _root;
}

bool ElementIndex::IsStale(std::string_view localName) const {
    return std::ranges::find(_stale, localName) != _stale.end();
}

void ElementIndex::MarkStale(std::string_view localName) {
    if (!_areNamesRead || IsStale(localName)) {
        return;
    }
    if (_stale.size() == MostStaleNames) {
        _areNamesRead = false;
        _stale.clear();
        return;
    }
    _stale.emplace_back(localName);
}

/// An element that enters or leaves changes the list of its name, and one that enters those of its attributes'
/// names; so do those below it. One that leaves drops out of the lists of attributes when they are next placed.
void ElementIndex::NoteSubtree(const XmlElement& element, bool isEntering) {
    const bool notesAttributes = isEntering && _areAttributesRead;
    if (!_areNamesRead && !notesAttributes) {
        return;
    }
    MarkStale(element.GetLocalName());
    if (notesAttributes) {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            NoteAttribute(element, attribute.Name);
        }
    }
    for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
        NoteSubtree(*child, isEntering);
    }
}

void ElementIndex::ReadNames() {
    for (auto& [name, elements] : _byName) {
        elements.clear();
    }
    const auto list = [this](size_t place, XmlElement& element) {
        const std::string_view name = element.GetLocalName();
        auto entry = _byName.find(name);
        if (entry == _byName.end()) {
            entry = _byName.emplace(std::string(name), std::vector<Placed>()).first;
        }
        entry->second.push_back({place, &element});
    };
    if (_isAllRead) {
        for (size_t place = 0; place < _all.size(); ++place) {
            if (place + Prefetch::Ahead < _all.size()) {
                Prefetch::Element(_all[place + Prefetch::Ahead]);
            }
            list(place, *_all[place]);
        }
    } else {
        // One walk of the document makes both lists, reading each element while it is at hand.
        ReadAll(list);
    }
    _stale.clear();
    _areNamesRead = true;
}

void ElementIndex::ReadAttributeNames() {
    for (auto& [name, holders] : _byAttribute) {
        holders = Holders();
    }
    const std::vector<XmlElement*>& all = AllElements();
    for (size_t place = 0; place < all.size(); ++place) {
        Prefetch::ForWalk(all, place, std::identity(), false);
        for (const XmlAttribute& attribute : all[place]->GetAttributes()) {
            const std::string_view localName = XmlLocalName(attribute.Name);
            auto entry = _byAttribute.find(localName);
            if (entry == _byAttribute.end()) {
                entry = _byAttribute.emplace(std::string(localName), Holders()).first;
            }
            std::vector<Placed>& elements = entry->second.Elements;
            if (elements.empty() || elements.back().Element != all[place]) {
                elements.push_back({place, all[place]});
            }
            entry->second.Reading = _reading;
        }
    }
    _areAttributesRead = true;
}

} // namespace Zemra::Zarar::Converter::Helpers
