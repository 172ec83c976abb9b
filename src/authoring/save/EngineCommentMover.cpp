/*
 * Packs the comments and text around model elements into an attribute of the element and later
 * unpacks them to where they stood; a second part lays out the indentation of XML nodes. Packing
 * and unpacking must agree on order: nodes inside and behind an element are held in reverse,
 * because unpacking inserts them one by one at the same spot. The packed value is XML, compressed
 * and then written as Base64. The indentation part cleans the text around a node, adds line breaks
 * and indentation, and then goes down into its children.
 */
#include "authoring/save/EngineCommentMover.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/io/Encoding.h"
#include "kit/io/GZip.h"
#include "kit/text/Text.h"
#include "model/BaseModel.h"

#include <unordered_set>

namespace Zemra::Zarar::Builder::Helpers {

using Kit::XmlElement;
using Kit::XmlNode;
using Kit::XmlNodePtr;

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineSeparator = "\n";

struct ModelTypeNames {
    std::unordered_set<std::string> Names;
    bool IsGathered = false;
};

const std::unordered_set<std::string>& GetModelTypeNames() {
    ModelTypeNames& state = Global<ModelTypeNames>();
    // Gathered once, on first use, so types registered later are not seen. A flag tells that it
    // was done, since the set alone could be empty for either reason.
    if (!state.IsGathered) {
        const Type& modelBase = TypeOf<Model::BaseModel>();
        for (const Type* type : Type::GetRegistered()) {
            if (type != &modelBase && type->IsA(modelBase) && type->CanCreate()) {
                state.Names.insert(type->GetName());
            }
        }
        state.IsGathered = true;
    }
    return state.Names;
}

bool IsCommentOrText(const XmlNode& node) {
    return node.IsText() || node.GetKind() == Kit::XmlNodeKind::Comment;
}

XmlElement& RequireChild(const XmlElement& root, std::string_view name) {
    XmlElement* child = root.FindElement(name);
    if (!child) {
        throw Zarar::Core::Exceptions::PlatformException("Element [{0}] was expected but not found!", name);
    }
    return *child;
}

// Takes the nodes out of their parent, so that they outlive the decoded document and can be put
// into another tree.
std::vector<XmlNodePtr> ChildNodes(const XmlElement& element) {
    std::vector<XmlNodePtr> nodes;
    for (const XmlNodePtr& node : element.GetNodes()) {
        nodes.push_back(node->Remove());
    }
    return nodes;
}

} // namespace

// The element name with "Model" added must be a registered type: "Scene" counts if there is a
// SceneModel that can be created. CurrentElement is accepted whatever types there are.
bool EngineCommentMover::IsModelElement(std::string_view name) {
    return name == "CurrentElement" || GetModelTypeNames().contains(std::string(name) + "Model");
}

std::string EngineCommentMover::Encode(const PackedData& data) {
    const Kit::XmlElementPtr root = XmlElement::Create("root");
    const auto appendList = [&](std::string_view name, const std::vector<XmlNodePtr>& nodes) {
        XmlElement& list = root->AppendElement(name);
        for (const XmlNodePtr& node : nodes) {
            // Copies go into the temporary tree, so the nodes of the caller stay where they are.
            list.Append(node->CloneNode());
        }
    };
    appendList("preElements", data.PreElementNodes);
    appendList("internalElements", data.InternalElementNodes);
    appendList("afterElements", data.AfterElementNodes);
    // A comma cannot be part of an XML name, so Decode can split the list again without any
    // escaping.
    root->AppendElement("attributeOrder")
        .SetText(Kit::Text::Join(",", data.AttributeOrder, [](const std::string& name) { return name; }));
    const std::string text = std::string(ByteOrderMark) + root->ToString();
    return Kit::Base64::Encode(Kit::GZip::Compress(text));
}

// Undoes Encode in reverse order. The byte order mark may be absent, but all four child elements
// must be there, even if empty, or RequireChild throws.
EngineCommentMover::PackedData EngineCommentMover::Decode(std::string_view text) {
    std::string xml = Kit::GZip::Decompress(Kit::Base64::Decode(text));
    if (xml.starts_with(ByteOrderMark)) {
        xml.erase(0, ByteOrderMark.size());
    }
    const Kit::XmlDocument document = Kit::XmlDocument::Parse(xml);
    const XmlElement& root = document.GetRoot();
    PackedData data;
    data.PreElementNodes = ChildNodes(RequireChild(root, "preElements"));
    data.InternalElementNodes = ChildNodes(RequireChild(root, "internalElements"));
    data.AfterElementNodes = ChildNodes(RequireChild(root, "afterElements"));
    for (std::string& name : Kit::Text::Split(RequireChild(root, "attributeOrder").GetText(), ',')) {
        data.AttributeOrder.push_back(std::move(name));
    }
    return data;
}

void EngineCommentMover::MoveCommentsIntoAttributes(Kit::XmlDocument& document) {
    MergeCommentsIntoAttributes(document.GetRoot());
}

void EngineCommentMover::MoveCommentsFromAttributes(Kit::XmlDocument& document) {
    ExtractCommentsFromAttributes(document.GetRoot());
}

void EngineCommentMover::MergeCommentsIntoAttributes(XmlElement& element) {
    if (IsModelElement(element.GetLocalName())) {
        PackedData data;
        // Walks backwards and inserts at the front, so the list ends up in document order.
        for (XmlNode* node = element.GetPrevious(); node && IsCommentOrText(*node); node = node->GetPrevious()) {
            data.PreElementNodes.insert(data.PreElementNodes.begin(), node->shared_from_this());
        }
        const std::vector<XmlNodePtr> children = element.GetNodes();
        // Inner nodes are taken only from an element without child elements; otherwise they are
        // left for the children, which have them as neighbours.
        if (std::ranges::all_of(children, [](const XmlNodePtr& node) { return IsCommentOrText(*node); })) {
            data.InternalElementNodes.assign(children.rbegin(), children.rend());
        }
        std::vector<XmlNodePtr> after;
        bool onlyCommentsAfter = true;
        for (XmlNode* node = element.GetNext(); node; node = node->GetNext()) {
            if (!IsCommentOrText(*node)) {
                onlyCommentsAfter = false;
                break;
            }
            after.push_back(node->shared_from_this());
        }
        // Nodes behind the element are taken only if nothing else follows in the parent; otherwise
        // they are left to the next sibling. For model elements A and B in the order A, c1, B, c2,
        // B takes c1 as preceding and c2 as following.
        if (onlyCommentsAfter) {
            data.AfterElementNodes.assign(after.rbegin(), after.rend());
        }
        // Removal waits until all three lists are filled, because a node taken out has no
        // neighbours to walk on from.
        for (const auto* list : {&data.PreElementNodes, &data.InternalElementNodes, &data.AfterElementNodes}) {
            for (const XmlNodePtr& node : *list) {
                node->Remove();
            }
        }
        // Read before the packed attribute is set, so that attribute is not part of the recorded
        // order.
        for (const Kit::XmlAttribute& attribute : element.GetAttributes()) {
            data.AttributeOrder.emplace_back(Kit::XmlLocalName(attribute.Name));
        }
        if (!data.IsEmpty()) {
            element.SetAttribute(XmlCommentsAttributeName, Encode(data));
        }
    }
    for (const Kit::XmlElementPtr& child : element.GetElements()) {
        MergeCommentsIntoAttributes(*child);
    }
}

void EngineCommentMover::ExtractCommentsFromAttributes(XmlElement& element) {
    if (IsModelElement(element.GetLocalName())) {
        if (const std::optional<std::string> packed = element.RemoveAttribute(XmlCommentsAttributeName)) {
            const PackedData data = Decode(*packed);

            // Rebuilds the order of the attributes: with "Id,Name" recorded and Name, Width, Id
            // present, the result is Id, Name, Width. Recorded names that are gone are skipped,
            // and attributes not recorded come last.
            std::vector<Kit::XmlAttribute> remaining = element.RemoveAttributes();
            for (const std::string& name : data.AttributeOrder) {
                const auto found = std::ranges::find_if(remaining, [&](const Kit::XmlAttribute& attribute) {
                    return Kit::XmlLocalName(attribute.Name) == name;
                });
                if (!name.empty() && found != remaining.end()) {
                    element.AddAttribute(found->Name, std::move(found->Value));
                    remaining.erase(found);
                }
            }
            for (Kit::XmlAttribute& attribute : remaining) {
                element.AddAttribute(attribute.Name, std::move(attribute.Value));
            }

            // Neighbours need a parent to go into. Without one a message is logged and none of the
            // lists is put back, though the attributes are already in order.
            if (!element.GetParent()) {
                DebugHelper::LogFormat(LogCategory::PlatformBuilder,
                                       "Cannot extract attribute to real XML comments because of no parent for "
                                       "element [{0}].",
                                       element.GetName());
            } else {
                for (const XmlNodePtr& node : data.PreElementNodes) {
                    element.AddBeforeSelf(node);
                }
                // Each node goes right behind the element, so the reversed list comes out in
                // order: c2, then c1 gives element, c1, c2. Prepend below works the same way.
                for (const XmlNodePtr& node : data.AfterElementNodes) {
                    element.AddAfterSelf(node);
                }
                for (const XmlNodePtr& node : data.InternalElementNodes) {
                    element.Prepend(node);
                }
            }
        }
    }
    // Unpacking a child puts nodes beside it, which are not unpacked in turn: its next element is taken first.
    for (XmlElement* child = element.GetFirstElement(); child;) {
        XmlElement* next = child->GetNextElement();
        ExtractCommentsFromAttributes(*child);
        child = next;
    }
}

OffsetStandartizer::OffsetStandartizer(Kit::XmlDocument& document, std::optional<std::string> offsetUnit) {
    if (offsetUnit) {
        _offsetUnit = std::move(*offsetUnit);
        return;
    }
    // The root's first element is one level deep, so the text after the last line break before it
    // is one unit: a line break and two spaces give two spaces. Without such text the unit keeps
    // its initial value.
    const XmlElement* first = document.GetRoot().GetFirstElement();
    const XmlNode* before = first ? first->GetPrevious() : nullptr;
    if (const Kit::XmlText* text = before ? before->AsText() : nullptr) {
        const size_t lineEnd = text->Value.rfind('\n');
        _offsetUnit = lineEnd == std::string::npos ? text->Value : text->Value.substr(lineEnd + 1);
    }
}

namespace {

bool IsCommentOrElement(const XmlNode* node) {
    return node && (node->IsElement() || node->GetKind() == Kit::XmlNodeKind::Comment);
}

// Strips spaces and tabs from a text node, removing it when nothing is left; gives the node that stood next.
void CleanText(XmlNode& node) {
    Kit::XmlText& text = *node.AsText();
    // Line breaks stay, so blank lines between nodes are kept while the old indentation goes.
    std::erase_if(text.Value, [](char c) { return c == ' ' || c == '\t'; });
    if (text.Value.empty()) {
        node.Remove();
    }
}

int DepthOf(const XmlNode& node) {
    int depth = 0;
    for (const XmlElement* parent = node.GetParent(); parent; parent = parent->GetParent()) {
        ++depth;
    }
    return depth;
}

} // namespace

void OffsetStandartizer::Offset(XmlElement& element) {
    Offset(element, DepthOf(element));
}

// Entry n holds n units and is built from the one before at first need. The level must not be
// negative, and the reference holds only until a deeper level is asked for, since growing may move
// the strings.
const std::string& OffsetStandartizer::IndentationOf(int level) {
    while (static_cast<int>(_indentations.size()) <= level) {
        _indentations.push_back(_indentations.empty() ? std::string() : _indentations.back() + _offsetUnit);
    }
    return _indentations[level];
}

void OffsetStandartizer::Offset(XmlNode& targetNode, int level) {
    // Each neighbour is cleaned before the next is looked at; cleaning removes at most the node itself.
    for (XmlNode* node = targetNode.GetPrevious(); node && node->IsText();) {
        XmlNode* previous = node->GetPrevious();
        CleanText(*node);
        node = previous;
    }
    for (XmlNode* node = targetNode.GetNext(); node && node->IsText();) {
        XmlNode* next = node->GetNext();
        CleanText(*node);
        node = next;
    }

    if (targetNode.GetParent()) {
        // A line break left by the cleaning or added by the previous sibling is a text node, so it
        // is not doubled. The break goes in before the indentation, which then lands between it
        // and the node.
        if (!targetNode.GetPrevious() || IsCommentOrElement(targetNode.GetPrevious())) {
            targetNode.AddBeforeSelf(Kit::XmlText::Create(std::string(LineSeparator)));
        }
        if (!targetNode.GetNext() || IsCommentOrElement(targetNode.GetNext())) {
            targetNode.AddAfterSelf(Kit::XmlText::Create(std::string(LineSeparator)));
        }
        // One node holds the whole indentation; it writes as the units one after another would.
        if (level > 0 && !_offsetUnit.empty()) {
            targetNode.AddBeforeSelf(Kit::XmlText::Create(IndentationOf(level)));
        }
    }

    XmlElement* element = targetNode.AsElement();
    if (!element || !element->GetFirstNode()) {
        return;
    }
    // Re-indenting a child only cleans and adds text around it, so the next comment or element is found after
    // it, and the nodes it added are passed over.
    bool hasIndentedChild = false;
    for (XmlNode* child = element->GetFirstNode(); child; child = child->GetNext()) {
        if (IsCommentOrElement(child)) {
            Offset(*child, level + 1);
            hasIndentedChild = true;
        }
    }
    // Indents the closing tag like the opening one. An element with text alone gets nothing, so
    // its text is not changed here.
    if (hasIndentedChild && level > 0 && !_offsetUnit.empty()) {
        element->Append(Kit::XmlText::Create(IndentationOf(level)));
    }
}

} // namespace Zemra::Zarar::Builder::Helpers
