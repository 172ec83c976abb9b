#pragma once

#include "migration/helpers/Queries.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Zemra::Zarar::Converter::Helpers {

/// The elements of one document in document order: all of them, by local name, and by the local names of their
/// attributes. The steps of a migration search the same document over and over and change it in between; the index
/// hears of every element that enters, leaves or is renamed in the document on this thread and of every name an
/// attribute takes, and walks the document again only when what is asked for may have changed since it last did.
/// While it lives, it answers the queries of `Queries` for its document.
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
    /// The elements, root included, in document order, that hold an attribute of one of the local names, and perhaps
    /// some that held one and have lost it since. Good until the next element enters or leaves the document.
    std::vector<XmlElement*> AttributeHolders(const NameList& localNames);

    void ElementLinked(const XmlElement& element) override;
    void ElementUnlinking(const XmlElement& element) override;
    void ElementRenaming(const XmlElement& element, std::string_view newName) override;
    void AttributeNamed(const XmlElement& element, std::string_view name) override;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    /// An element with its place in the document when the list that holds it was made.
    struct Placed {
        size_t Place;
        XmlElement* Element;
    };
    /// The holders of the attributes of one local name: those found when the document last stood as it does, and
    /// those that took such an attribute since, wherever they were and whether they still live.
    struct Holders {
        std::vector<Placed> Elements;
        size_t Reading = 0;
        std::vector<const XmlElement*> Named;
    };

    bool IsInDocument(const XmlElement& element) const;
    bool IsStale(std::string_view localName) const;
    void MarkStale(std::string_view localName);
    void NoteSubtree(const XmlElement& element, bool isEntering);
    void NoteAttribute(const XmlElement& element, std::string_view name);
    template <class Visitor>
    void ReadAll(Visitor&& visit);
    void ReadNames();
    void ReadAttributeNames();
    const std::vector<Placed>& HoldersOf(std::string_view localName);
    void PlaceHolders(Holders& holders, std::string_view localName);
    size_t SlotOf(const XmlElement* element) const;
    void ReadPlaces();
    const size_t* FindPlace(const XmlElement* element) const;

    XmlElement* _root;
    std::vector<XmlElement*> _all;
    bool _isAllRead = false;
    /// How often the list of all elements has been made: a list placed in an earlier reading may name elements that
    /// have left or moved.
    size_t _reading = 0;
    std::unordered_map<std::string, std::vector<Placed>, NameHash, std::equal_to<>> _byName;
    /// Names whose elements may have changed since the lists by name were last made.
    std::vector<std::string> _stale;
    bool _areNamesRead = false;
    std::unordered_map<std::string, Holders, NameHash, std::equal_to<>> _byAttribute;
    bool _areAttributesRead = false;
    /// Each element's place in the list of all elements, for the reading `_placesReading`: a table by address in one
    /// block, with room for twice the elements, so that a look-up reads one line and making it allocates once.
    struct PlaceSlot {
        const XmlElement* Element;
        size_t Place;
    };
    std::vector<PlaceSlot> _places;
    unsigned _placeBits = 0;
    size_t _placesReading = 0;
    ElementIndex* _previous;
    XmlTreeWatcher::Scope _watching;
};

} // namespace Zemra::Zarar::Converter::Helpers
