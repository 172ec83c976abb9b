#pragma once

#include "migration/helpers/Queries.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Zemra::Zarar::Converter::Helpers {

/// The elements of one document in document order, all of them and by local name. The steps of a migration search
/// the same document over and over and change it in between; the index hears of every element that enters, leaves
/// or is renamed in the document on this thread, and walks the document again only when what is asked for may have
/// changed since it last did. While it lives, it answers the queries of `Queries` for its document.
class ElementIndex final : public XmlTreeWatcher {
public:
    explicit ElementIndex(const XmlDocument& document);
    ~ElementIndex() override;
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;

    /// The index that answers for this document on this thread, or null.
    static ElementIndex* For(const XmlDocument& document);

    /// Snapshot of the elements of that local name, root included, in document order.
    ElementList Elements(std::string_view localName);
    /// The elements whose local name is one of the names, root included, in document order. Good until the next
    /// element enters, leaves or is renamed.
    std::vector<XmlElement*> ElementsNamed(const NameList& localNames);
    /// Every element, root included, in document order, as the document stands. Good until the next element enters
    /// or leaves the document: a visit of the list may change attributes and texts, but not move elements.
    const std::vector<XmlElement*>& AllElements();

    void ElementLinked(const XmlElement& element) override;
    void ElementUnlinking(const XmlElement& element) override;
    void ElementRenaming(const XmlElement& element, std::string_view newName) override;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    bool IsInDocument(const XmlElement& element) const;
    bool IsStale(std::string_view localName) const;
    void MarkStale(std::string_view localName);
    void MarkSubtreeStale(const XmlElement& element);
    void ReadNames();

    XmlElement* _root;
    std::vector<XmlElement*> _all;
    bool _isAllRead = false;
    /// An element with its place in the document when the lists by name were made.
    struct Placed {
        size_t Place;
        XmlElement* Element;
    };
    std::unordered_map<std::string, std::vector<Placed>, NameHash, std::equal_to<>> _byName;
    /// Names whose elements may have changed since the lists by name were last made.
    std::vector<std::string> _stale;
    bool _areNamesRead = false;
    ElementIndex* _previous;
    XmlTreeWatcher::Scope _watching;
};

} // namespace Zemra::Zarar::Converter::Helpers
