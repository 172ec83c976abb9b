/*
 * Gives a node its place among its siblings by asking its parent to do the linking. Putting a node
 * beside this one therefore throws when there is no parent, while removing an unparented node
 * simply returns it.
 */
#include "kit/xml/XmlNode.h"

#include "kit/Exception.h"
#include "kit/xml/XmlElement.h"
#include "kit/xml/XmlWriter.h"

namespace Kit {

XmlElement* XmlNode::AsElement() {
    return IsElement() ? static_cast<XmlElement*>(this) : nullptr;
}

const XmlElement* XmlNode::AsElement() const {
    return IsElement() ? static_cast<const XmlElement*>(this) : nullptr;
}

void XmlNode::AddBeforeSelf(XmlNodePtr node) {
    RequireParent().Insert(std::move(node), this);
}

void XmlNode::AddAfterSelf(XmlNodePtr node) {
    RequireParent().Insert(std::move(node), GetNext());
}

XmlNodePtr XmlNode::ReplaceWith(XmlNodePtr node) {
    if (node.get() == this) {
        return node;
    }
    // The new node goes in first, since once this one is detached it has no parent to insert
    // through.
    AddBeforeSelf(std::move(node));
    return Remove();
}

XmlNodePtr XmlNode::Remove() {
    // Taken before unlinking, because the link from the parent's chain may be the last owner.
    XmlNodePtr self = shared_from_this();
    if (_parent) {
        _parent->Unlink(*this);
    }
    return self;
}

std::string XmlNode::ToString() const {
    return WriteXml(*this);
}

XmlElement& XmlNode::RequireParent() const {
    if (!_parent) {
        throw InvalidOperationException("The XML node has no parent, so nothing can be put beside it.");
    }
    return *_parent;
}

std::shared_ptr<XmlText> XmlText::Create(std::string value, XmlNodeKind kind) {
    if (kind == XmlNodeKind::Element) {
        throw ArgumentException("A text node cannot be an element.");
    }
    return std::make_shared<XmlText>(std::move(value), kind);
}

} // namespace Kit
