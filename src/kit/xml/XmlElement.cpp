/*
 * Builds and edits a tree of elements in which each node owns its next sibling and an element owns
 * its first child, while the pointers back and up are raw. Public edits check their names and
 * arguments first and then go through Link and Unlink, which keep both directions of the list in
 * step. Those two, and the methods that rename an element or name an attribute, tell the watcher
 * installed on the current thread. Methods that add, remove or rename attributes also advance a
 * counter shared by all threads, so that remembered attribute addresses can be checked.
 */
#include "kit/xml/XmlElement.h"

#include "kit/xml/XmlException.h"

#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace Kit {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names of ASCII letters alone are accepted without asking libxml2; all others, the empty name
// included, go to its check of qualified names.
bool IsValidName(std::string_view name) {
    if (!name.empty() && std::ranges::all_of(name, IsAsciiLetter)) {
        return true;
    }
    const std::string terminated(name);
    // The C function stops at the first null character, so "a\0b" would pass as "a" if such names
    // were not refused first.
    return name.find('\0') == std::string_view::npos &&
           xmlValidateQName(reinterpret_cast<const xmlChar*>(terminated.c_str()), 0) == 0;
}

void RequireValidName(std::string_view name) {
    if (!IsValidName(name)) {
        throw XmlException("'" + std::string(name) + "' is not a valid XML name.");
    }
}

// The index just past the first colon: 3 for "xs:int", 0 for "int". It never exceeds the length,
// so it can be given to substr.
unsigned LocalNameStart(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? 0 : static_cast<unsigned>(colon + 1);
}

// Adds a child before descending into it, which gives document order. A refused child is still
// searched, and the recursion goes as deep as the tree.
template <class Filter>
void CollectDescendants(const XmlElement& parent, Filter accepts, std::vector<XmlElementPtr>& found) {
    for (XmlElement* child = parent.GetFirstElement(); child; child = child->GetNextElement()) {
        if (accepts(*child)) {
            found.push_back(child->Share());
        }
        CollectDescendants(*child, accepts, found);
    }
}

// Null while no Scope lives on this thread; changes made on other threads do not reach this
// watcher.
thread_local XmlTreeWatcher* treeWatcher = nullptr;

std::atomic<uint64_t> attributeListChanges{0};

void NoteAttributeListChange() {
    // Relaxed order is enough for a bare count. It does not make the attribute change itself
    // visible to another thread.
    attributeListChanges.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Keeps the watcher it replaces, so scopes nest. They must end in reverse order on the thread that
// began them, and the watcher must outlive its scope.
XmlTreeWatcher::Scope::Scope(XmlTreeWatcher& watcher) : _previous(std::exchange(treeWatcher, &watcher)) {}

XmlTreeWatcher::Scope::~Scope() {
    treeWatcher = _previous;
}

std::string_view XmlLocalName(std::string_view name) {
    return name.substr(LocalNameStart(name));
}

uint64_t XmlAttributeListChanges() {
    return attributeListChanges.load(std::memory_order_relaxed);
}

XmlElementPtr XmlElement::Create(std::string_view name, std::initializer_list<XmlAttribute> attributes) {
    RequireValidName(name);
    // Starts with no attributes and adds them one at a time, so each passes the name and duplicate
    // checks that the constructor leaves out.
    auto element = std::make_shared<XmlElement>(Unchecked{}, std::string(name), std::vector<XmlAttribute>{}, 0);
    for (const XmlAttribute& attribute : attributes) {
        element->AddAttribute(attribute.Name, attribute.Value);
    }
    return element;
}

// The start of the local name is computed from the member, which is declared earlier and so
// already filled; the parameter has been moved from by then.
XmlElement::XmlElement(Unchecked, std::string name, std::vector<XmlAttribute> attributes, int line)
    : XmlNode(XmlNodeKind::Element),
      _name(std::move(name)),
      _attributes(std::move(attributes)),
      _localNameStart(LocalNameStart(_name)),
      _line(line) {}

// Detaches the children, so one that is still held elsewhere ends up with a null parent and not a
// pointer to a destroyed element.
XmlElement::~XmlElement() {
    RemoveNodes();
}

void XmlElement::SetName(std::string_view name) {
    RequireValidName(name);
    // Told after the check, so a refused name is never announced, and before the assignment, so
    // the watcher still finds the old name.
    if (treeWatcher) {
        treeWatcher->ElementRenaming(*this, name);
    }
    _name = name;
    _localNameStart = LocalNameStart(_name);
}

const std::string* XmlElement::FindAttribute(std::string_view name) const {
    for (const XmlAttribute& attribute : _attributes) {
        if (attribute.Name == name) {
            return &attribute.Value;
        }
    }
    return nullptr;
}

std::string* XmlElement::FindAttribute(std::string_view name) {
    return const_cast<std::string*>(std::as_const(*this).FindAttribute(name));
}

std::string* XmlElement::FindAttribute(std::string_view name, size_t position) {
    // Names are unique on an element, so the one found there is the attribute, wherever the others went.
    if (position < _attributes.size() && _attributes[position].Name == name) {
        return &_attributes[position].Value;
    }
    return FindAttribute(name);
}

// The shared empty string lives as long as the program; a reference to a found value lasts only
// while the attribute stays where it is.
const std::string& XmlElement::GetAttribute(std::string_view name) const {
    static const std::string Missing;
    const std::string* value = FindAttribute(name);
    return value ? *value : Missing;
}

void XmlElement::AddAttribute(std::string_view name, std::string value) {
    // Throws before anything has changed, so a refused attribute leaves the list, the count and
    // the watcher untouched.
    RequireFreeAttributeName(name);
    NoteAttributeListChange();
    _attributes.push_back({std::string(name), std::move(value)});
    if (treeWatcher) {
        treeWatcher->AttributeNamed(*this, name);
    }
}

void XmlElement::SetAttribute(std::string_view name, std::string value) {
    // Overwriting a value moves no attribute, so the count stands still and the watcher hears
    // nothing.
    if (std::string* existing = FindAttribute(name)) {
        *existing = std::move(value);
    } else {
        AddAttribute(name, std::move(value));
    }
}

std::optional<std::string> XmlElement::RemoveAttribute(std::string_view name) {
    const auto attribute = std::ranges::find(_attributes, name, &XmlAttribute::Name);
    if (attribute == _attributes.end()) {
        return std::nullopt;
    }
    // Erasing shifts every later attribute down by one, which makes their remembered positions and
    // addresses stale too.
    NoteAttributeListChange();
    std::string value = std::move(attribute->Value);
    _attributes.erase(attribute);
    return value;
}

std::vector<XmlAttribute> XmlElement::RemoveAttributes() {
    NoteAttributeListChange();
    return std::exchange(_attributes, {});
}

bool XmlElement::RenameAttribute(std::string_view name, std::string_view newName) {
    const auto attribute = std::ranges::find(_attributes, name, &XmlAttribute::Name);
    if (attribute == _attributes.end()) {
        return false;
    }
    // Without this test, renaming an attribute to its own name would find that attribute and fail
    // as a duplicate.
    if (name != newName) {
        RequireFreeAttributeName(newName);
        NoteAttributeListChange();
        attribute->Name = newName;
        if (treeWatcher) {
            treeWatcher->AttributeNamed(*this, newName);
        }
    }
    return true;
}

void XmlElement::RequireFreeAttributeName(std::string_view name) const {
    RequireValidName(name);
    if (HasAttribute(name)) {
        throw XmlException("Duplicate attribute '" + std::string(name) + "' on element '" + _name + "'.", _line);
    }
}

// The nearest declaration wins, and an empty one ends the search as well. The result is a view
// into that attribute's value and is valid only as long as the value stays unchanged.
std::string_view XmlElement::ResolveNamespace(std::string_view prefix) const {
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (const XmlElement* element = this; element; element = element->GetParent()) {
        if (const std::string* uri = element->FindAttribute(declaration)) {
            return *uri;
        }
    }
    return {};
}

const std::string* XmlElement::FindAttribute(std::string_view localName, std::string_view namespaceUri) const {
    for (const XmlAttribute& attribute : _attributes) {
        const std::string_view name = attribute.Name;
        // The suffix test is a cheap first filter. For "type", the name "subtype" passes it but is
        // dropped by the comparison of local names, while "xsi:type" passes both.
        if (!name.ends_with(localName) || XmlLocalName(name) != localName) {
            continue;
        }
        // An attribute without a prefix is in no namespace, even under a default namespace, so it
        // matches only an empty URI.
        const bool hasPrefix = name.size() > localName.size();
        const std::string_view uri = hasPrefix ? ResolveNamespace(name.substr(0, name.find(':'))) : "";
        if (uri == namespaceUri) {
            return &attribute.Value;
        }
    }
    return nullptr;
}

XmlElement* XmlElement::FindElement(std::string_view name) const {
    XmlElement* child = GetFirstElement();
    while (child && child->_name != name) {
        child = child->GetNextElement();
    }
    return child;
}

std::vector<XmlNodePtr> XmlElement::GetNodes() const {
    std::vector<XmlNodePtr> nodes;
    for (const XmlNodePtr* link = &_first; *link; link = &(*link)->_next) {
        nodes.push_back(*link);
    }
    return nodes;
}

std::vector<XmlElementPtr> XmlElement::GetElements() const {
    std::vector<XmlElementPtr> elements;
    for (XmlElement* child = GetFirstElement(); child; child = child->GetNextElement()) {
        elements.push_back(child->Share());
    }
    return elements;
}

std::vector<XmlElementPtr> XmlElement::GetElements(std::string_view name) const {
    std::vector<XmlElementPtr> elements;
    for (XmlElement* child = GetFirstElement(); child; child = child->GetNextElement()) {
        if (child->_name == name) {
            elements.push_back(child->Share());
        }
    }
    return elements;
}

std::vector<XmlElementPtr> XmlElement::GetDescendants() const {
    std::vector<XmlElementPtr> found;
    CollectDescendants(*this, [](const XmlElement&) { return true; }, found);
    return found;
}

std::vector<XmlElementPtr> XmlElement::GetDescendants(std::string_view name) const {
    std::vector<XmlElementPtr> found;
    CollectDescendants(*this, [name](const XmlElement& element) { return element._name == name; }, found);
    return found;
}

// Links directly, without the checks of Insert: a new element has no parent and cannot be an
// ancestor of this one.
XmlElement& XmlElement::AppendElement(std::string_view name, std::initializer_list<XmlAttribute> attributes) {
    const XmlElementPtr child = Create(name, attributes);
    Link(child, nullptr);
    return *child;
}

void XmlElement::RemoveNodes() {
    // One by one: letting each node free its successor would recurse as deep as the list is long.
    while (_first) {
        Unlink(*_first);
    }
    _keepsEndTag = false;
}

// Goes through the children in order and descends into elements, so `a<b>c</b>d` gives "acd".
std::string XmlElement::GetText() const {
    std::string text;
    for (const XmlNode* node = GetFirstNode(); node; node = node->GetNext()) {
        if (const XmlText* piece = node->AsText()) {
            text += piece->Value;
        } else if (const XmlElement* child = node->AsElement()) {
            text += child->GetText();
        }
    }
    return text;
}

void XmlElement::SetText(std::string text) {
    RemoveNodes();
    AppendText(std::move(text));
}

// Each child is copied with all its content before it is linked. The watcher therefore also hears
// of links inside the copy, which is a tree of its own.
XmlElementPtr XmlElement::Clone() const {
    XmlElementPtr copy = CloneWithoutContent();
    copy->_keepsEndTag = _keepsEndTag;
    for (const XmlNode* node = GetFirstNode(); node; node = node->GetNext()) {
        copy->Link(node->CloneNode(), nullptr);
    }
    return copy;
}

// The attributes are already known to be valid and unique, so they are copied past the checks, the
// count and the watcher. The line is kept.
XmlElementPtr XmlElement::CloneWithoutContent() const {
    return std::make_shared<XmlElement>(Unchecked{}, _name, _attributes, _line);
}

// A null `before` means the end of the list; any other must be a child of this element, which is
// not checked here.
void XmlElement::Insert(XmlNodePtr node, XmlNode* before) {
    if (!node) {
        throw ArgumentException("The XML node to insert is null.");
    }
    // Starts at this element itself, so putting it into itself is refused like putting in an
    // ancestor. Either would close a cycle of owning pointers.
    for (const XmlElement* ancestor = this; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == node.get()) {
            throw InvalidOperationException("An XML element cannot be put inside itself.");
        }
    }
    // The node already stands there; going on would unlink it and then link it in front of itself.
    if (node.get() == before) {
        return;
    }
    // Leaving the old place first repairs the neighbours' links, including those of `before`,
    // ahead of Link reading them. The parameter keeps the node alive in between.
    if (node->_parent) {
        node->_parent->Unlink(*node);
    }
    Link(std::move(node), before);
}

// Expects a node without a parent. With X put before B in the list A, B, the back link is B's
// pointer to A and the forward link is A's ownership of B. Both references are bound before either
// is overwritten; X then takes over the old values, which gives A, X, B.
void XmlElement::Link(XmlNodePtr node, XmlNode* before) {
    XmlNode*& backLink = before ? before->_previous : _last;
    XmlNodePtr& forwardLink = backLink ? backLink->_next : _first;
    node->_parent = this;
    node->_previous = std::exchange(backLink, node.get());
    node->_next = std::move(forwardLink);
    XmlNode& linked = *node;
    forwardLink = std::move(node);
    if (treeWatcher && linked.IsElement()) {
        treeWatcher->ElementLinked(static_cast<const XmlElement&>(linked));
    }
}

// The watcher is told first, while the node's parent and siblings can still be reached.
void XmlElement::Unlink(XmlNode& node) {
    if (treeWatcher && node.IsElement()) {
        treeWatcher->ElementUnlinking(static_cast<const XmlElement&>(node));
    }
    XmlNode*& backLink = node._next ? node._next->_previous : _last;
    XmlNodePtr& forwardLink = node._previous ? node._previous->_next : _first;
    // The forward link may be the node's last owner. Holding it here keeps the node alive while
    // its own links are read and cleared; it may be destroyed on return, so a caller that needs it
    // must own it.
    const XmlNodePtr keptAlive = std::move(forwardLink);
    forwardLink = std::move(node._next);
    backLink = std::exchange(node._previous, nullptr);
    node._parent = nullptr;
}

} // namespace Kit
