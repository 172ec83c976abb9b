#include "kit/xml/XmlSerializer.h"

#include "kit/Exception.h"
#include "kit/collections/List.h"
#include "kit/object/OnDemand.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlException.h"
#include "kit/xml/XmlLayout.h"
#include "kit/xml/XmlWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

namespace Kit {
namespace {

/// A text read into an optional text, shared with the last one read like it. A document's texts repeat (the same
/// truth values, numbers, event names and bindings stand on many of its elements), and each that is shared spares
/// the making of a block and the block's room.
OptionalText SharedText(std::string_view text) {
    constexpr std::size_t longestShared = 64;
    if (text.size() > longestShared) {
        return text;
    }
    thread_local std::array<OptionalText, 1024> recent;
    OptionalText& entry = recent[std::hash<std::string_view>()(text) % recent.size()];
    if (!entry || *entry != text) {
        entry = text;
    }
    return entry;
}

/// Builds objects from the elements of one document.
class ObjectReader {
public:
    ObjectReader(const Type& root, const XmlSerializer::IgnoredListener& ignored,
                 const XmlSerializer::MadeListener& made)
        : _root(root), _ignored(ignored), _made(made) {}

    Value Read(const XmlElement& element, const Type& declared) const {
        const Type* type = &declared;
        if (HasPrefixedAttribute(element)) {
            if (IsNil(element) && declared.IsNullable()) {
                return nullptr;
            }
            type = &ActualType(element, declared);
        }
        if (!type->IsObjectType()) {
            return Converting(element, {}, [&] { return FromXmlText(*type, element.GetText()); });
        }
        const Ref<Object> object = type->Create();
        const XmlLayout& layout = XmlLayout::Of(*type);
        ReadAttributes(element, *object, layout);
        if (layout.Content) {
            ReadScalar(element, *object, *layout.Content->Field, element.GetText());
        } else {
            IgnoreText(element);
        }
        ReadChildren(element, *object, layout);
        if (_made) {
            _made(*object, element);
        }
        return object;
    }

private:
    static bool HasPrefixedAttribute(const XmlElement& element) {
        return std::ranges::any_of(element.GetAttributes(), [](const XmlAttribute& attribute) {
            return attribute.Name.find(':') != std::string::npos;
        });
    }

    static bool IsNil(const XmlElement& element) {
        const std::string* nil = element.FindAttribute("nil", XmlSchemaInstanceNamespace);
        return nil && (*nil == "true" || *nil == "1");
    }

    const Type& ActualType(const XmlElement& element, const Type& declared) const {
        const std::string* name = element.FindSchemaType();
        if (!name || !declared.IsObjectType()) {
            return declared;
        }
        const Ptr<const Type> type = XmlLayout::FindKnownType(_root, XmlLocalName(*name), declared);
        if (!type || !type->CanCreate()) {
            throw XmlException(Format("The element '{0}' cannot be of the type '{1}'.", element.GetName(), *name),
                               element.GetLine());
        }
        return *type;
    }

    /// Adds the place in the document to whatever a conversion throws.
    template <class Conversion>
    static std::invoke_result_t<Conversion> Converting(const XmlElement& element, std::string_view attribute,
                                                       Conversion convert) {
        try {
            return convert();
        } catch (const Exception& error) {
            const std::string part = attribute.empty() ? "text" : Format("attribute '{0}'", attribute);
            // Of many elements of one name, the author knows the one meant by its id.
            const std::string* id = element.FindAttribute("Id");
            const std::string named = id && !id->empty() ? Format(" with the Id '{0}'", *id) : "";
            throw XmlException(Format("The {0} of the element '{1}'{2} cannot be read: {3}", part, element.GetName(),
                                      named, error.GetMessage()),
                               element.GetLine());
        }
    }

    static void ReadScalar(const XmlElement& element, Object& object, const Member& member, std::string_view text) {
        const XmlMapping& xml = member.Xml;
        if (xml.TextField && !xml.Read) {
            object.*xml.TextField = SharedText(text);
            return;
        }
        const std::string_view attribute = xml.Kind == XmlKind::Attribute ? std::string_view(xml.Name) : "";
        Converting(element, attribute, [&] { member.Set(object, FromXmlText(member, text)); });
    }

    void ReadAttributes(const XmlElement& element, Object& object, const XmlLayout& layout) const {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            const auto found = layout.AttributesByName.find(attribute.Name);
            if (found != layout.AttributesByName.end()) {
                ReadScalar(element, object, *found->second, attribute.Value);
            } else if (_ignored && attribute.Name.find(':') == std::string::npos && attribute.Name != "xmlns") {
                _ignored(element, &attribute);
            }
        }
    }

    void Ignore(const XmlElement& element) const {
        if (_ignored) {
            _ignored(element, nullptr);
        }
    }

    /// Tells of the text between the tags of an element that reads none, as an attribute without a name. Blank space
    /// between elements is no text; comments and processing instructions are not read at all.
    void IgnoreText(const XmlElement& element) const {
        if (!_ignored) {
            return;
        }
        std::string text;
        for (const XmlNode* node = element.GetFirstNode(); node; node = node->GetNext()) {
            if (const XmlText* piece = node->AsText()) {
                text += piece->Value;
            }
        }
        if (std::ranges::all_of(text, [](unsigned char character) { return std::isspace(character); })) {
            return;
        }
        const XmlAttribute unread{.Name = {}, .Value = std::move(text)};
        _ignored(element, &unread);
    }

    void ReadChildren(const XmlElement& element, Object& object, const XmlLayout& layout) const {
        const Member* previous = nullptr;
        for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
            const auto found = layout.ChildrenByName.find(child->GetLocalName());
            if (found == layout.ChildrenByName.end()) {
                Ignore(*child);
                previous = nullptr;
                continue;
            }
            const auto& [member, type] = found->second;
            const bool startsRun = std::exchange(previous, member) != member;
            if (member->Xml.Kind == XmlKind::List) {
                ReadList(*child, object, *member);
            } else if (member->Xml.Kind == XmlKind::Repeated) {
                Extend(object, *member, [&](ListBase& list) {
                    if (startsRun) {
                        MakeRoomForRun(list, *child, *member, layout);
                    }
                    ReadItem(*child, *type, list);
                });
            } else if (member->Xml.Read) {
                ReadScalar(*child, object, *member, child->GetText());
            } else {
                member->Set(object, Read(*child, *type));
            }
        }
    }

    void ReadList(const XmlElement& wrapper, Object& object, const Member& member) const {
        IgnoreText(wrapper);
        const std::vector<XmlMapping::Item>& items = member.Xml.Items;
        Extend(object, member, [&](ListBase& list) {
            list.ReserveForMore(CountChildElements(wrapper));
            for (const XmlElement* child = wrapper.GetFirstElement(); child; child = child->GetNextElement()) {
                const auto item = std::ranges::find(items, child->GetLocalName(), &XmlMapping::Item::Name);
                if (item != items.end()) {
                    ReadItem(*child, *item->ItemType, list);
                } else {
                    Ignore(*child);
                }
            }
        });
    }

    /// A list whose items stand one after the other among their parent's children, as a scene's elements do, takes
    /// the room of the items of the row at the row's first, where it has none left, so that a lab of many elements
    /// keeps no more room than they need; it still at least doubles, so that items of one list spread in short rows
    /// among others cost no more than growing one at a time.
    static void MakeRoomForRun(ListBase& list, const XmlElement& first, const Member& member, const XmlLayout& layout) {
        const std::vector<Value>& items = list.GetValues();
        if (items.size() < items.capacity()) {
            return;
        }
        int run = 0;
        for (const XmlElement* child = &first; child; child = child->GetNextElement(), ++run) {
            const auto found = layout.ChildrenByName.find(child->GetLocalName());
            if (found == layout.ChildrenByName.end() || found->second.Field != &member) {
                break;
            }
        }
        list.ReserveForMore(std::max(run, static_cast<int>(items.size())));
    }

    /// A list of many items takes the room that they need, where doubling would leave up to as much again.
    static int CountChildElements(const XmlElement& element) {
        int count = 0;
        for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
            ++count;
        }
        return count;
    }

    void ReadItem(const XmlElement& element, const Type& type, ListBase& list) const {
        if (Value item = Read(element, type); !item.IsNull()) {
            list.AddValue(std::move(item));
        }
    }

    /// The list is stored again afterwards, since it may be new or the snapshot of a vector.
    template <class Filler>
    static void Extend(Object& object, const Member& member, Filler fill) {
        Value list = member.GetUnchecked(object);
        if (list.IsNull()) {
            list = member.ValueType->Create();
        }
        fill(CastOrThrow<ListBase>(list));
        member.Set(object, list);
    }

    const Type& _root;
    const XmlSerializer::IgnoredListener& _ignored;
    const XmlSerializer::MadeListener& _made;
};

/// Writes one document straight into a text: a save is taken during play, and a tree would double its cost.
class ObjectWriter {
public:
    explicit ObjectWriter(const Type& root) : _root(root) {}

    std::string WriteDocument(std::string_view rootName, const Object& object) {
        // Room for a document as long as the last one of its class, with some to spare: a lab saves the same model
        // again and again, and a text grown from nothing is copied a dozen times on its way to a hundred kilobytes.
        static thread_local std::unordered_map<const Type*, size_t> lastSizes;
        size_t& lastSize = lastSizes[&_root];
        _text.reserve(lastSize + lastSize / 8);
        _text = XmlDocument::Utf8Declaration;
        Open(rootName);
        WriteAttribute("xmlns:xsi", XmlSchemaInstanceNamespace);
        WriteAttribute("xmlns:xsd", XmlSchemaNamespace);
        WriteMembers(object, _root);
        Close(rootName);
        lastSize = _text.size();
        return std::move(_text);
    }

private:
    /// What was last written of the innermost open element.
    enum class Position { StartTag, Text, Child };

    void WriteElement(std::string_view name, const Value& value, const Type& declared) {
        Open(name);
        if (const Ptr<Object> object = value.GetObject()) {
            WriteMembers(*object, declared);
        } else {
            WriteText(ToXmlText(value));
        }
        Close(name);
    }

    void WriteMembers(const Object& object, const Type& declared) {
        const Type& type = object.RuntimeType();
        if (type != declared) {
            if (XmlLayout::FindKnownType(_root, type.GetName(), declared) != &type) {
                throw NotExpected(type);
            }
            WriteAttribute("xsi:type", type.GetName());
        }
        const XmlLayout& layout = XmlLayout::Of(type);
        for (const XmlLayout::Scalar& attribute : layout.Attributes) {
            if (const std::string* text = TextToWrite(object, attribute)) {
                WriteAttributeValue(attribute.AttributeStart, *text);
            }
        }
        if (const std::string* text = layout.Content ? TextToWrite(object, *layout.Content) : nullptr) {
            WriteText(*text);
        }
        for (const Member* member : layout.Children) {
            WriteChild(object, *member);
        }
    }

    /// Null for a member that is left out. Valid until the next call.
    const std::string* TextToWrite(const Object& object, const XmlLayout::Scalar& scalar) {
        const XmlMapping& xml = scalar.Field->Xml;
        if (xml.TextField && !xml.Write && !xml.IsOmitted && !xml.IsWritten) {
            const OptionalText& text = object.*xml.TextField;
            return !text || (scalar.OmittedText && *text == *scalar.OmittedText) ? nullptr : &*text;
        }
        const Value value = scalar.Field->GetUnchecked(object);
        if (IsLeftOut(object, xml, value)) {
            return nullptr;
        }
        _scalarText = ToXmlText(*scalar.Field, value);
        return _scalarText != scalar.OmittedText ? &_scalarText : nullptr;
    }

    static bool IsLeftOut(const Object& owner, const XmlMapping& xml, const Value& value) {
        return value.IsNull() || (xml.OmittedAt && value.Equals(*xml.OmittedAt)) ||
               (xml.IsOmitted && xml.IsOmitted(owner, value)) || (xml.IsWritten && !(owner.*xml.IsWritten)());
    }

    void WriteChild(const Object& owner, const Member& member) {
        const XmlMapping& xml = member.Xml;
        const Value value = xml.ListToWrite ? Value((owner.*xml.ListToWrite)()) : ChildToWrite(owner, member);
        if (IsLeftOut(owner, xml, value)) {
            return;
        }
        if (xml.Kind == XmlKind::List) {
            Open(xml.Name);
            WriteItems(xml, value);
            Close(xml.Name);
        } else if (xml.Kind == XmlKind::Repeated) {
            WriteItems(xml, value);
        } else if (!xml.Items.empty()) {
            WriteItem(xml, value);
        } else {
            WriteElement(xml.Name, xml.Write ? Value(xml.Write(value)) : value, *member.ValueType);
        }
    }

    /// A part that the owner makes when it is first needed is written as the empty part that it would be made as,
    /// and left as it is: a save reads every list of every model, and most of them were never filled.
    static Value ChildToWrite(const Object& owner, const Member& member) {
        Value value;
        bool isUnmade = false;
        {
            const OnDemandPeek peek;
            value = member.GetUnchecked(owner);
            isUnmade = value.IsNull() && peek.FoundUnmade();
        }
        const XmlMapping& xml = member.Xml;
        if (!isUnmade || (xml.IsOmitted && xml.IsOmitted(owner, value)) ||
            (xml.IsWritten && !(owner.*xml.IsWritten)())) {
            return value;
        }
        return member.ValueType->Create();
    }

    void WriteItems(const XmlMapping& xml, const Value& list) {
        for (const Value& item : CastOrThrow<ListBase>(list).GetValues()) {
            if (!item.IsNull()) {
                WriteItem(xml, item);
            }
        }
    }

    /// Under the name of its own class, or else of its nearest base that has one.
    void WriteItem(const XmlMapping& xml, const Value& value) {
        for (Ptr<const Type> type = value.GetType(); type; type = type->GetBase()) {
            const auto item = std::ranges::find(xml.Items, type.Get(), &XmlMapping::Item::ItemType);
            if (item != xml.Items.end()) {
                return WriteElement(item->Name, value, *type);
            }
        }
        throw NotExpected(*value.GetType());
    }

    InvalidOperationException NotExpected(const Type& type) const {
        return InvalidOperationException("The type {0} was not expected here in a document of {1}.", type.GetName(),
                                         _root.GetName());
    }

    void Open(std::string_view name) {
        if (_depth == XmlDocument::MaxDepth) {
            throw InvalidOperationException("The objects are nested too deeply to be written as XML.");
        }
        EndStartTag();
        StartLine();
        _text += '<';
        _text += name;
        _position = Position::StartTag;
        ++_depth;
    }

    void WriteAttribute(std::string_view name, std::string_view value) {
        _text += ' ';
        _text += name;
        _text += "=\"";
        AppendEscapedXmlAttribute(_text, value);
        _text += '"';
    }

    /// `start` is the attribute's blank, name, "=" and quote together, as its layout keeps them.
    void WriteAttributeValue(std::string_view start, std::string_view value) {
        _text += start;
        AppendEscapedXmlAttribute(_text, value);
        _text += '"';
    }

    void WriteText(std::string_view text) {
        if (!text.empty()) {
            EndStartTag();
            AppendEscapedXmlText(_text, text);
            _position = Position::Text;
        }
    }

    void Close(std::string_view name) {
        --_depth;
        if (_position == Position::Child) {
            StartLine();
        }
        if (_position == Position::StartTag) {
            _text += " />";
        } else {
            _text.append("</").append(name).append(">");
        }
        _position = Position::Child;
    }

    void EndStartTag() {
        if (_position == Position::StartTag) {
            _text += '>';
        }
    }

    void StartLine() {
        _text += '\n';
        _text.append(2 * static_cast<size_t>(_depth), ' ');
    }

    const Type& _root;
    std::string _text;
    std::string _scalarText;
    Position _position = Position::Child;
    int _depth = 0;
};

} // namespace

XmlSerializer::XmlSerializer(const Type& type, std::string rootName)
    : _type(&type), _rootName(rootName.empty() ? type.GetXmlRootName() : std::move(rootName)) {}

Ref<Object> XmlSerializer::Deserialize(const XmlElement& root) const {
    return Deserialize(root, {}, {});
}

Ref<Object> XmlSerializer::Deserialize(const XmlElement& root, const IgnoredListener& ignored,
                                       const MadeListener& made) const {
    if (root.GetLocalName() != _rootName) {
        throw XmlException(Format("The root element is '{0}', but '{1}' was expected.", root.GetName(), _rootName),
                           root.GetLine());
    }
    return ObjectReader(*_type, ignored, made).Read(root, *_type).GetObject();
}

Ref<Object> XmlSerializer::Deserialize(std::string_view text) const {
    return Deserialize(XmlDocument::Parse(text).GetRoot());
}

std::string XmlSerializer::Serialize(const Object& object) const {
    return ObjectWriter(*_type).WriteDocument(_rootName, object);
}

} // namespace Kit
