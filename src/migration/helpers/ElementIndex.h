#pragma once

#include "migration/helpers/Queries.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Zemra::Zarar::Converter::Helpers {

/// The elements of one document by local name, in document order. The steps of a migration look for the same few
/// names over and over in a document that they change in between; the index hears of every element that enters,
/// leaves or is renamed in the document on this thread, and reads the document again only when a name that is asked
/// for may have changed since it was last read. While it lives, it answers `Queries::Elements` for its document.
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
    void Read();

    XmlElement* _root;
    std::unordered_map<std::string, std::vector<XmlElement*>, NameHash, std::equal_to<>> _byName;
    /// Names whose elements may have changed since the document was last read.
    std::vector<std::string> _stale;
    bool _isRead = false;
    ElementIndex* _previous;
    XmlTreeWatcher::Scope _watching;
};

} // namespace Zemra::Zarar::Converter::Helpers
