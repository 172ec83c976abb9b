#pragma once

#include "kit/xml/XmlNode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Kit {

inline constexpr std::string_view XmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view XmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

/// An attribute under its name as written, prefix included. Namespace declarations are attributes too.
struct XmlAttribute {
    std::string Name;
    std::string Value;
};

/// The part of a name after its prefix.
std::string_view XmlLocalName(std::string_view name);

/// Counts, over all elements and threads, every change to which attributes an element holds and where: one added,
/// removed or renamed, or all taken away. As long as the count stands still, every attribute stays at the address
/// where it was last seen, under its name; only values may have changed.
uint64_t XmlAttributeListChanges();

/// Hears, on one thread, of every element that is put into a tree, taken out of one or renamed, and of every name
/// that an element's attributes take, so that an index of a tree's elements and attributes can stay true to it. Texts,
/// values and removed attributes are not told.
class XmlTreeWatcher {
public:
    virtual ~XmlTreeWatcher() = default;
    /// After the element has been put into its parent.
    virtual void ElementLinked(const XmlElement& element) = 0;
    /// Before the element leaves its parent.
    virtual void ElementUnlinking(const XmlElement& element) = 0;
    /// Before the element takes its new name.
    virtual void ElementRenaming(const XmlElement& element, std::string_view newName) = 0;
    /// After the element gained an attribute of that name, added or renamed, wherever the element is.
    virtual void AttributeNamed(const XmlElement& element, std::string_view name) = 0;

    /// Installs a watcher for this thread for as long as the guard lives, and the one before it again after.
    class Scope {
    public:
        explicit Scope(XmlTreeWatcher& watcher);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        XmlTreeWatcher* _previous;
    };
};

/// An element: a name, ordered attributes and ordered child nodes. Adjacent text nodes are never
/// merged. Lists of nodes are snapshots, so the tree may be changed while one is walked.
class XmlElement final : public XmlNode {
    struct Unchecked {};

public:
    /// Fails when the name is no valid XML name or an attribute is repeated.
    static XmlElementPtr Create(std::string_view name, std::initializer_list<XmlAttribute> attributes = {});

    XmlElement(Unchecked, std::string name, std::vector<XmlAttribute> attributes, int line);
    ~XmlElement() override;

    const std::string& GetName() const { return _name; }
    std::string_view GetLocalName() const { return std::string_view(_name).substr(_localNameStart); }
    void SetName(std::string_view name);
    /// The line on which the start tag ends, from 1; 0 for an element that was not parsed.
    int GetLine() const { return _line; }

    std::span<const XmlAttribute> GetAttributes() const { return _attributes; }
    /// The attribute's value, or null. Adding or removing an attribute invalidates the pointer.
    const std::string* FindAttribute(std::string_view name) const;
    std::string* FindAttribute(std::string_view name);
    /// The same, looking first at the attribute at that position, where it stood when it was last seen.
    std::string* FindAttribute(std::string_view name, size_t position);
    bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
    /// The attribute's value, or the empty text when it is missing.
    const std::string& GetAttribute(std::string_view name) const;
    /// Appends an attribute; fails when the element has one of that name.
    void AddAttribute(std::string_view name, std::string value);
    /// Changes the value in place, or appends the attribute.
    void SetAttribute(std::string_view name, std::string value);
    /// Removes the attribute and gives its value, if there was one.
    std::optional<std::string> RemoveAttribute(std::string_view name);
    /// Removes all attributes and gives them in their order.
    std::vector<XmlAttribute> RemoveAttributes();
    /// Renames in place. False when the attribute is missing; fails when the new name is taken.
    bool RenameAttribute(std::string_view name, std::string_view newName);

    /// The namespace that a prefix (empty: the default namespace) stands for here, or the empty text.
    std::string_view ResolveNamespace(std::string_view prefix) const;
    /// An attribute found by its namespace, whatever prefix the document gave it; or null.
    const std::string* FindAttribute(std::string_view localName, std::string_view namespaceUri) const;
    /// The value of `xsi:type`, or null.
    const std::string* FindSchemaType() const { return FindAttribute("type", XmlSchemaInstanceNamespace); }

    XmlNode* GetFirstNode() const { return _first.get(); }
    XmlNode* GetLastNode() const { return _last; }
    XmlElement* GetFirstElement() const { return ElementFrom(_first.get()); }
    XmlElement* GetNextElement() const { return ElementFrom(GetNext()); }
    bool HasElements() const { return GetFirstElement() != nullptr; }
    /// The first child element of that name, or null.
    XmlElement* FindElement(std::string_view name) const;

    std::vector<XmlNodePtr> GetNodes() const;
    std::vector<XmlElementPtr> GetElements() const;
    std::vector<XmlElementPtr> GetElements(std::string_view name) const;
    /// The elements below this one, in document order.
    std::vector<XmlElementPtr> GetDescendants() const;
    std::vector<XmlElementPtr> GetDescendants(std::string_view name) const;

    /// Calls `visit(XmlElement&)` for this element and all below it in document order, without a
    /// snapshot: the visitor may change anything inside the element it is given, but not move it.
    template <class Visitor>
    void ForEachElement(Visitor&& visit) {
        visit(*this);
        for (XmlElement* child = GetFirstElement(); child; child = child->GetNextElement()) {
            child->ForEachElement(visit);
        }
    }

    /// Adds a node at the end or the start, taking it from wherever it was.
    void Append(XmlNodePtr node) { Insert(std::move(node), nullptr); }
    void Prepend(XmlNodePtr node) { Insert(std::move(node), _first.get()); }
    XmlElement& AppendElement(std::string_view name, std::initializer_list<XmlAttribute> attributes = {});
    void AppendText(std::string text) { Append(XmlText::Create(std::move(text))); }
    void RemoveNodes();

    /// All text inside the element, at any depth, joined.
    std::string GetText() const;
    /// Replaces the content by one text node.
    void SetText(std::string text);

    /// True when the element is written `<a />`; false for content, and for `<a></a>`.
    bool IsEmpty() const { return !_first && !_keepsEndTag; }
    /// Chooses `<a></a>` over `<a />` while there is no content. RemoveNodes resets the choice.
    void SetKeepsEndTag(bool keepsEndTag) { _keepsEndTag = keepsEndTag; }

    XmlElementPtr Share() { return std::static_pointer_cast<XmlElement>(shared_from_this()); }
    /// A deep copy without a parent.
    XmlElementPtr Clone() const;
    /// A copy of the name and the attributes alone.
    XmlElementPtr CloneWithoutContent() const;
    XmlNodePtr CloneNode() const override { return Clone(); }

private:
    friend class XmlNode;
    friend class XmlTreeBuilder;

    static XmlElement* ElementFrom(XmlNode* node) {
        while (node && !node->IsElement()) {
            node = node->GetNext();
        }
        return static_cast<XmlElement*>(node);
    }

    void Insert(XmlNodePtr node, XmlNode* before);
    void Link(XmlNodePtr node, XmlNode* before);
    void Unlink(XmlNode& node);
    void RequireFreeAttributeName(std::string_view name) const;

    std::string _name;
    std::vector<XmlAttribute> _attributes;
    XmlNodePtr _first;
    XmlNode* _last = nullptr;
    unsigned _localNameStart;
    int _line;
    bool _keepsEndTag = false;
};

} // namespace Kit
