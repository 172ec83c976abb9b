#pragma once

#include <memory>
#include <string>

namespace Kit {

class XmlElement;
class XmlNode;
class XmlText;

using XmlNodePtr = std::shared_ptr<XmlNode>;
using XmlElementPtr = std::shared_ptr<XmlElement>;

enum class XmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction };

/// A node of an XML tree. A parent shares the ownership of its children, so a removed node stays
/// readable for whoever still holds it. Trees are plain data: any one thread may use one.
class XmlNode : public std::enable_shared_from_this<XmlNode> {
public:
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    virtual ~XmlNode() = default;

    XmlNodeKind GetKind() const { return _kind; }
    bool IsElement() const { return _kind == XmlNodeKind::Element; }
    /// True for text and for CDATA sections.
    bool IsText() const { return _kind == XmlNodeKind::Text || _kind == XmlNodeKind::CData; }

    /// This node as an element, or null.
    XmlElement* AsElement();
    const XmlElement* AsElement() const;
    /// This node as text or a CDATA section, or null.
    XmlText* AsText();
    const XmlText* AsText() const;

    XmlElement* GetParent() const { return _parent; }
    XmlNode* GetPrevious() const { return _previous; }
    XmlNode* GetNext() const { return _next.get(); }

    /// Puts a node beside this one, taking it from wherever it was. Fails without a parent.
    void AddBeforeSelf(XmlNodePtr node);
    void AddAfterSelf(XmlNodePtr node);
    /// Puts a node in this one's place and hands this one back, detached.
    XmlNodePtr ReplaceWith(XmlNodePtr node);
    /// Detaches this node; it lives on as long as the result or another owner does.
    XmlNodePtr Remove();

    virtual XmlNodePtr CloneNode() const = 0;

    /// The node as XML text, exactly as it stands: no declaration and no added white space.
    std::string ToString() const;

protected:
    explicit XmlNode(XmlNodeKind kind) : _kind(kind) {}

private:
    friend class XmlElement;

    XmlElement& RequireParent() const;

    XmlNodeKind _kind;
    XmlElement* _parent = nullptr;
    XmlNode* _previous = nullptr;
    XmlNodePtr _next;
};

/// Every node that is not an element: text, a CDATA section, a comment or a processing instruction.
class XmlText final : public XmlNode {
public:
    static std::shared_ptr<XmlText> Create(std::string value, XmlNodeKind kind = XmlNodeKind::Text);

    XmlText(std::string value, XmlNodeKind kind) : XmlNode(kind), Value(std::move(value)) {}

    XmlNodePtr CloneNode() const override { return Create(Value, GetKind()); }

    std::string Value;
};

inline XmlText* XmlNode::AsText() {
    return IsText() ? static_cast<XmlText*>(this) : nullptr;
}

inline const XmlText* XmlNode::AsText() const {
    return IsText() ? static_cast<const XmlText*>(this) : nullptr;
}

} // namespace Kit
