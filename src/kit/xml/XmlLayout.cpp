/*
 * Arranges the mapped members of a class into tables for reading and writing XML, and converts
 * single values to and from their text. Of builds the layout of a type on first use and keeps it;
 * building it already needs the conversion to text, for the values at which members are omitted.
 * The search for known types follows the child members from one layout to the next. Layouts hold
 * pointers and views into the type descriptions, which must therefore outlive them.
 */
#include "kit/xml/XmlLayout.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/text/TextMemo.h"
#include "kit/time/DateTime.h"
#include "kit/xml/XmlConvert.h"

#include <algorithm>

namespace Kit {
namespace {

// An exact match wins, even after other names were gathered. Otherwise flags are spelled out: with
// Read = 1 and Write = 2, 3 gives "Read Write", while 5 leaves the bit 4 unnamed and throws. Flags
// of 0 without an enumerator for it give an empty text.
std::string EnumToText(const Type& type, int64_t number) {
    std::vector<std::string> names;
    int64_t unnamed = number;
    for (const Enumerator& enumerator : type.GetEnumerators()) {
        if (enumerator.Number == number) {
            return enumerator.Name;
        }
        // Tested against the whole number and not the bits still unnamed, so overlapping
        // enumerators are all listed; reading combines them with OR, which does no harm. Zero is
        // left out because it would match every number.
        if (type.IsFlags() && enumerator.Number != 0 && (number & enumerator.Number) == enumerator.Number) {
            names.push_back(enumerator.Name);
            unnamed &= ~enumerator.Number;
        }
    }
    if (!type.IsFlags() || unnamed != 0) {
        throw InvalidOperationException("{0} is no value of {1}.", number, type.GetName());
    }
    return Text::Join(" ", names);
}

int64_t NumberOfEnumerator(const Type& type, std::string_view name) {
    const auto enumerators = type.GetEnumerators();
    const auto found = std::ranges::find(enumerators, name, &Enumerator::Name);
    if (found == enumerators.end()) {
        std::vector<std::string> names;
        for (const Enumerator& enumerator : enumerators) {
            names.push_back(enumerator.Name);
        }
        throw FormatException("'{0}' is no value of {1}, which takes {2}.", name, type.GetName(),
                              Text::Join(", ", names));
    }
    return found->Number;
}

// A plain enumeration must match one name exactly, with no trimming. Flags may be parted by any
// white space, and an empty text gives 0, the counterpart of what EnumToText writes.
Value EnumFromText(const Type& type, std::string_view text) {
    if (!type.IsFlags()) {
        return Value::FromEnum(type, NumberOfEnumerator(type, text));
    }
    int64_t flags = 0;
    for (const std::string& name : Text::SplitAny(text, " \t\r\n", Text::SplitOptions::RemoveEmpty)) {
        flags |= NumberOfEnumerator(type, name);
    }
    return Value::FromEnum(type, flags);
}

std::string StructToText(const Value& value) {
    // Whole seconds read as before; a lab clock saved between two seconds comes back where it stood, not behind.
    if (value.Is<DateTime>()) {
        const DateTime time = value.As<DateTime>();
        return TextMemo<DateTime>::Get(time, static_cast<std::uint64_t>(time.GetTicks()),
                                       [time] { return time.ToString("yyyy-MM-dd'T'HH:mm:ss.FFFFFFF"); });
    }
    // Other value types bring their own conversion; one without it cannot be written.
    const auto toString = value.GetType()->GetStructOperations().ToString;
    if (!toString) {
        throw InvalidOperationException("{0} has no text form.", value.GetType()->GetName());
    }
    return toString(value.GetAddress());
}

} // namespace

// References into an unordered_map survive later insertions, so a layout may be held while others
// are being added, as the collection of known types does.
const XmlLayout& XmlLayout::Of(const Type& type) {
    static std::unordered_map<const Type*, XmlLayout> layouts;
    const auto found = layouts.find(&type);
    return found != layouts.end() ? found->second : layouts.emplace(&type, XmlLayout(type)).first->second;
}

XmlLayout::XmlLayout(const Type& type) {
    std::vector<const Member*> members;
    for (const Member* member : type.GetMembers()) {
        // A later member of the same name takes the place of the earlier one and keeps its
        // position: Id, Name, Id becomes the second Id, then Name. Otherwise both would be laid
        // out.
        const auto inherited = std::ranges::find(members, member->Name, &Member::Name);
        if (inherited != members.end()) {
            *inherited = member;
        } else {
            members.push_back(member);
        }
    }
    for (const Member* member : members) {
        Add(*member);
    }
}

// Attributes and text return early; the kinds that break out of the switch are also listed as
// children. The tables are keyed by views of names that the member owns.
void XmlLayout::Add(const Member& member) {
    const XmlMapping& xml = member.Xml;
    const auto scalar = [&] {
        return Scalar{&member, xml.OmittedAt ? std::optional(ToXmlText(member, *xml.OmittedAt)) : std::nullopt};
    };
    switch (xml.Kind) {
    case XmlKind::None:
        return;
    case XmlKind::Attribute:
        Attributes.push_back(scalar());
        Attributes.back().AttributeStart = " " + xml.Name + "=\"";
        AttributesByName[xml.Name] = &member;
        return;
    case XmlKind::Text:
        Content = scalar();
        return;
    case XmlKind::List:
        // Only the wrapper's name is entered, since the items stand inside it and not beside it.
        // The null type marks it as a wrapper.
        ChildrenByName[xml.Name] = {&member, nullptr};
        break;
    case XmlKind::Element:
    case XmlKind::Repeated:
        // Without items the element's own name stands for the declared type. With items, their
        // names choose the type and the member's own name is not entered.
        if (xml.Kind == XmlKind::Element && xml.Items.empty()) {
            ChildrenByName[xml.Name] = {&member, member.ValueType};
        }
        for (const XmlMapping::Item& item : xml.Items) {
            ChildrenByName[item.Name] = {&member, item.ItemType};
        }
        break;
    }
    // Listed once, in member order, however many names lead to it.
    Children.push_back(&member);
}

Ptr<const Type> XmlLayout::FindKnownType(const Type& root, std::string_view name, const Type& base) {
    const XmlLayout& layout = Of(root);
    // An empty list means not yet collected. A class always records at least itself, so its
    // collection runs once.
    if (layout._knownTypes.empty()) {
        layout.CollectKnownTypes(root);
    }
    for (const Type* type : layout._knownTypes) {
        // A class of the right name that is not a `base` is passed over, and the search goes on to
        // the next of that name.
        if (type->GetName() == name && type->IsA(base)) {
            return type;
        }
    }
    return nullptr;
}

// Runs on the root's layout throughout and fills only that list; the layouts of the other types
// just supply their children.
void XmlLayout::CollectKnownTypes(const Type& type) const {
    if (type.GetKind() != TypeKind::Class || std::ranges::find(_knownTypes, &type) != _knownTypes.end()) {
        return;
    }
    // Recorded before descending, so classes that contain themselves or each other do not recurse
    // forever.
    _knownTypes.push_back(&type);
    if (type.GetBase()) {
        CollectKnownTypes(*type.GetBase());
    }
    for (const Member* member : Of(type).Children) {
        // Only a single element adds its declared type; lists and repeated members contribute
        // through their items.
        if (member->Xml.Kind == XmlKind::Element) {
            CollectKnownTypes(*member->ValueType);
        }
        for (const XmlMapping::Item& item : member->Xml.Items) {
            CollectKnownTypes(*item.ItemType);
        }
    }
}

std::string ToXmlText(const Value& value) {
    switch (value.GetKind()) {
    case ValueKind::Null:
    case ValueKind::Text:
        return value.GetText();
    case ValueKind::Bool:
        return value.As<bool>() ? "true" : "false";
    case ValueKind::Int:
    case ValueKind::Long:
        return std::to_string(value.GetInteger());
    case ValueKind::Float:
        // Formatted as a float, because widening 0.1f to double first would give a value near
        // 0.1000000015.
        return XmlConvert::ToString(value.As<float>());
    case ValueKind::Double:
        return XmlConvert::ToString(value.As<double>());
    case ValueKind::Enum:
        return EnumToText(*value.GetType(), value.GetInteger());
    default:
        return StructToText(value);
    }
}

// A member's own writer takes precedence. Add uses this overload too, so the omitted text has the
// same form as a written value.
std::string ToXmlText(const Member& member, const Value& value) {
    return member.Xml.Write ? member.Xml.Write(value) : ToXmlText(value);
}

// Strings are returned untouched. DateTime has no branch of its own and is read by its Parse
// operation, which must accept the form that StructToText writes.
Value FromXmlText(const Type& type, std::string_view text) {
    if (type == TypeOf<std::string>()) {
        return text;
    }
    if (type == TypeOf<bool>()) {
        return XmlConvert::ToBool(text);
    }
    if (type == TypeOf<int>()) {
        return XmlConvert::ToInt(text);
    }
    if (type == TypeOf<int64_t>()) {
        return Number::ParseInt64(text);
    }
    if (type == TypeOf<float>()) {
        return XmlConvert::ToFloat(text);
    }
    if (type == TypeOf<double>()) {
        return XmlConvert::ToDouble(text);
    }
    if (type.IsEnum()) {
        return EnumFromText(type, text);
    }
    if (const auto parse = type.GetStructOperations().Parse) {
        return parse(text);
    }
    throw InvalidOperationException("{0} has no text form.", type.GetName());
}

// The member's own reader goes first, mirroring the writer, so a custom pair has to agree on its
// text.
Value FromXmlText(const Member& member, std::string_view text) {
    return member.Xml.Read ? member.Xml.Read(text) : FromXmlText(*member.ValueType, text);
}

} // namespace Kit
