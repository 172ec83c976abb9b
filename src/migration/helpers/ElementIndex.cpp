#include "migration/helpers/ElementIndex.h"

#include <algorithm>

namespace Zemra::Zarar::Converter::Helpers {
namespace {

/// Past this many changed names, the lists by name are all made again at the next question rather than each name
/// compared.
constexpr size_t MostStaleNames = 16;

thread_local ElementIndex* currentIndex = nullptr;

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
        found.reserve(entry->second.size());
        for (const Placed& placed : entry->second) {
            found.push_back(placed.Element->Share());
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
        _all.clear();
        _root->ForEachElement([this](XmlElement& element) { _all.push_back(&element); });
        _isAllRead = true;
    }
    return _all;
}

// An index made while another lives (a document migrated inside a step) hears the changes for both, and passes
// them on.
void ElementIndex::ElementLinked(const XmlElement& element) {
    if ((_isAllRead || _areNamesRead) && IsInDocument(element)) {
        _isAllRead = false;
        MarkSubtreeStale(element);
    }
    if (_previous) {
        _previous->ElementLinked(element);
    }
}

void ElementIndex::ElementUnlinking(const XmlElement& element) {
    ElementLinked(element);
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

void ElementIndex::MarkSubtreeStale(const XmlElement& element) {
    if (!_areNamesRead) {
        return;
    }
    MarkStale(element.GetLocalName());
    for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
        MarkSubtreeStale(*child);
    }
}

void ElementIndex::ReadNames() {
    for (auto& [name, elements] : _byName) {
        elements.clear();
    }
    const std::vector<XmlElement*>& all = AllElements();
    for (size_t place = 0; place < all.size(); ++place) {
        const std::string_view name = all[place]->GetLocalName();
        auto entry = _byName.find(name);
        if (entry == _byName.end()) {
            entry = _byName.emplace(std::string(name), std::vector<Placed>()).first;
        }
        entry->second.push_back({place, all[place]});
    }
    _stale.clear();
    _areNamesRead = true;
}

} // namespace Zemra::Zarar::Converter::Helpers
