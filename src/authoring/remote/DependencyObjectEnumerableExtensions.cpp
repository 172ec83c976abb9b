/*
 * Searches lists of dependency objects by the texts that property paths lead to. SplitPath cuts a
 * path into segments, MakeNode turns each segment but the last into a step, and PropertyFilter
 * ties the steps to the string property named last. In matching, a set of objects that starts with
 * the item alone passes from step to step, and the texts of the objects left at the end are
 * compared with the lowered search parts. FilterSequence only keeps the arguments; each ToVector
 * call resolves the paths and searches anew.
 */
#include "authoring/remote/DependencyObjectEnumerableExtensions.h"

#include "core/properties/DependencyPropertyRegistry.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Builder::Extensions {

using Kit::Text::Split;
using Kit::Text::ToLower;
using Kit::Text::Trim;
using Zarar::Core::DependencyPropertyRegistry::GetProperty;

namespace {

const Type& FindOwnType(const std::string& fullName) {
    const Ptr<const Type> type = Type::Find(fullName);
    if (!type) {
        throw ArgumentException("Could not load type '{0}'.", fullName);
    }
    return *type;
}

bool IsDependencyObjectType(const Type& type) {
    return type.IsA(TypeOf<Zarar::Interfaces::IDependencyObject>());
}

// The registry is asked only for classes; a name looked up on another kind of type, such as an
// interface, is reported as not found.
const DependencyProperty& FindPropertyOn(const Type& type, const std::string& name) {
    const DependencyProperty* property = type.GetKind() == TypeKind::Class ? GetProperty(type, name) : nullptr;
    if (!property) {
        throw Exception("Can't find DependencyProperty {0}.{1}", type.GetName(), name);
    }
    return *property;
}

/// A value of the property, or nothing where the object's class lacks it.
Kit::Value ReadProperty(DependencyObject& object, const DependencyProperty& property) {
    if (!object.HasProperty(property)) {
        return {};
    }
    return object.GetValueAnyType(property);
}

// Square brackets admit derived types, curly ones the exact type only. In
// "Items.[Ns.Special].Title", with Items a list, the first segment becomes a collection step, the
// second keeps the items that are an Ns.Special, and Title is then looked up on that type.
std::unique_ptr<PropertyNode> MakeNode(const Type& currentType, const std::string& segment) {
    const bool isSquare = segment.size() >= 2 && segment.front() == '[' && segment.back() == ']';
    const bool isCurly = segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
    if (isSquare || isCurly) {
        return std::make_unique<PropertyTypeNode>(FindOwnType(segment.substr(1, segment.size() - 2)), isCurly);
    }
    const DependencyProperty& property = FindPropertyOn(currentType, segment);
    const Type& valueType = property.GetValueType();
    // The item type is tried first, so a property that holds a list leads to the items even if the
    // list is itself a dependency object.
    const Ptr<const Type> itemType = valueType.GetItemType();
    if (itemType && IsDependencyObjectType(*itemType)) {
        return std::make_unique<PropertyCollectionNode>(property, *itemType);
    }
    if (IsDependencyObjectType(valueType)) {
        return std::make_unique<PropertyObjectNode>(property);
    }
    throw Exception("DependencyProperty {0}.{1} should be DependencyObject or collection of DependencyObjects",
                    currentType.GetName(), segment);
}

// In phrase mode "Red Box " becomes the one part "red box"; in keyword mode it becomes "red" and
// "box". A blank filter gives one empty part in phrase mode, which is found in any non-empty text,
// but no parts in keyword mode, where nothing then matches.
std::vector<std::string> SearchPartsOf(const std::string& filter, bool keyWordsMode) {
    const std::string lowered = ToLower(filter);
    if (!keyWordsMode) {
        return {std::string(Trim(lowered))};
    }
    std::vector<std::string> parts;
    for (const std::string& part : Split(lowered, ' ')) {
        // An empty word, as left by two spaces in a row, would be found in every text, so it must
        // not become a part.
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

} // namespace

// The declared value type becomes the target type, so the next segment is resolved against it and
// not against the object met at run time. A type segment in between opens the properties of a
// derived class.
PropertyObjectNode::PropertyObjectNode(const DependencyProperty& property)
    : PropertyNode(&property, property.GetValueType()) {}

std::vector<Ptr<DependencyObject>> PropertyObjectNode::GetTargets(
    const std::vector<Ptr<DependencyObject>>& objects) const {
    std::vector<Ptr<DependencyObject>> targets;
    for (const Ptr<DependencyObject>& object : objects) {
        if (const Ptr<DependencyObject> target =
                Cast<DependencyObject>(ReadProperty(*object, *GetDependencyProperty()).As<Ptr<Object>>())) {
            targets.push_back(target);
        }
    }
    return targets;
}

std::vector<Ptr<DependencyObject>> PropertyCollectionNode::GetTargets(
    const std::vector<Ptr<DependencyObject>>& objects) const {
    std::vector<Ptr<DependencyObject>> targets;
    for (const Ptr<DependencyObject>& object : objects) {
        const Kit::Value value = ReadProperty(*object, *GetDependencyProperty());
        if (value.IsNull()) {
            continue;
        }
        const Ptr<ISequence> sequence = value.As<Ptr<ISequence>>();
        for (int index = 0; sequence && index < sequence->GetCount(); ++index) {
            targets.push_back(Cast<DependencyObject>(sequence->GetValueAt(index).As<Ptr<Object>>()));
        }
    }
    return targets;
}

std::vector<Ptr<DependencyObject>> PropertyTypeNode::GetTargets(
    const std::vector<Ptr<DependencyObject>>& objects) const {
    std::vector<Ptr<DependencyObject>> targets;
    for (const Ptr<DependencyObject>& object : objects) {
        // A collection step passes on null for an item that is not a dependency object.
        if (!object) {
            continue;
        }
        const Type& type = object->RuntimeType();
        // The strict test compares addresses, which relies on there being one Type object per
        // type.
        if (_isStrict ? &type == &GetTargetType() : type.IsA(GetTargetType())) {
            targets.push_back(object);
        }
    }
    return targets;
}

PropertyFilter::PropertyFilter(const Type& itemType, const std::string& path) {
    const std::vector<std::string> segments = DependencyObjectEnumerableExtensions::SplitPath(path);
    const Type* currentType = &itemType;
    // Each step is resolved against the type that the one before leads to, so a wrong name throws
    // here, before an item is looked at.
    for (size_t index = 0; index + 1 < segments.size(); ++index) {
        _propertyNodes.push_back(MakeNode(*currentType, segments[index]));
        currentType = &_propertyNodes.back()->GetTargetType();
    }
    const DependencyProperty& last = FindPropertyOn(*currentType, segments.back());
    if (&last.GetValueType() != &TypeOf<std::string>() &&
        &last.GetValueType() != &TypeOf<std::optional<std::string>>()) {
        throw Exception("DependencyProperty {0}.{1} is not string", currentType->GetName(), segments.back());
    }
    _stringDependencyProperty = &last;
}

bool PropertyFilter::IsFulfilled(DependencyObject& item, std::span<const std::string> searchParts) const {
    // Each step replaces the whole set: an item with three children has three targets after a
    // collection step, and one fitting text among them is enough.
    std::vector<Ptr<DependencyObject>> targets{&item};
    for (const std::unique_ptr<PropertyNode>& node : _propertyNodes) {
        targets = node->GetTargets(targets);
    }
    for (const Ptr<DependencyObject>& target : targets) {
        if (!target) {
            continue;
        }
        const Kit::Value value = ReadProperty(*target, *_stringDependencyProperty);
        if (value.IsNull() || value.GetText().empty()) {
            continue;
        }
        // Only the text is lowered here. The parts must arrive in lower case, as SearchPartsOf
        // gives them, or a capital letter in them would never match.
        const std::string lowered = ToLower(value.GetText());
        for (const std::string& part : searchParts) {
            if (lowered.find(part) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

PropertyFilters::PropertyFilters(const Type& itemType, std::span<const std::string> paths) {
    for (const std::string& path : paths) {
        _propertyFilters.emplace_back(itemType, path);
    }
}

bool PropertyFilters::IsFulfilled(DependencyObject& item, std::span<const std::string> searchParts) const {
    for (const PropertyFilter& filter : _propertyFilters) {
        if (filter.IsFulfilled(item, searchParts)) {
            return true;
        }
    }
    return false;
}

std::vector<Ptr<DependencyObject>> FilterSequence::ToVector() const {
    if (!_hasCollection) {
        throw ArgumentNullException("collection");
    }
    if (!_itemType) {
        throw ArgumentNullException("itemType");
    }
    if (!IsDependencyObjectType(*_itemType)) {
        throw ArgumentException("'{0}' doesn't implement IDependencyObject\nParameter name: itemType",
                                _itemType->GetName());
    }
    if (!_properties) {
        throw ArgumentNullException("properties");
    }
    if (_properties->empty()) {
        throw ArgumentException("There is no properties to filter by\nParameter name: properties");
    }
    if (!_filter) {
        throw ArgumentNullException("filter");
    }
    // The paths are resolved before the collection is looked at, so a malformed path throws even
    // when the collection is empty.
    const PropertyFilters filters(*_itemType, *_properties);
    const std::vector<std::string> searchParts = SearchPartsOf(*_filter, _keyWordsMode);
    std::vector<Ptr<DependencyObject>> matches;
    for (const Kit::Value& value : _collection) {
        DependencyObject& item = value.As<DependencyObject&>();
        if (filters.IsFulfilled(item, searchParts)) {
            matches.push_back(&item);
        }
    }
    return matches;
}

namespace DependencyObjectEnumerableExtensions {

FilterSequence Filter(std::vector<Kit::Value> collection, Ptr<const Type> itemType,
                      std::optional<std::vector<std::string>> properties, std::optional<std::string> filter,
                      bool keyWordsMode) {
    return FilterSequence(std::move(collection), itemType, std::move(properties), std::move(filter), keyWordsMode);
}

// "A.[B.C].D" gives "A", "[B.C]" and "D"; the brackets stay on the segment because MakeNode tells
// the kind of step by them. Two dots in a row, or a dot at either end, give an empty segment.
// Brackets are checked for pairing and nesting but not for their place, so "A[B]" passes as one
// segment and is later looked up as a property name.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::string current;
    bool square = false;
    bool curly = false;
    for (const char character : path) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char can
        // hold where char is signed.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || character == '_') {
            current += character;
        } else if (character == '.') {
            if (square || curly) {
                current += character;
            } else {
                segments.push_back(std::exchange(current, {}));
            }
        } else if (character == '[') {
            if (square || curly) {
                throw Exception("Invalid Property {0} (unexpected nested [)", path);
            }
            current += character;
            square = true;
        } else if (character == ']') {
            if (!square || curly) {
                throw Exception("Invalid Property {0} (unexpected ])", path);
            }
            current += character;
            square = false;
        } else if (character == '{') {
            if (square || curly) {
                throw Exception("Invalid Property {0} (unexpected nested {{)", path);
            }
            current += character;
            curly = true;
        } else if (character == '}') {
            if (!curly || square) {
                throw Exception("Invalid Property {0} (unexpected }})", path);
            }
            current += character;
            curly = false;
        } else {
            throw Exception("Invalid Property {0} (unexpected '{1}')", path, std::string(1, character));
        }
    }
    if (square || curly) {
        throw Exception("Invalid Property {0} (non-closing brackets ] or }})", path);
    }
    segments.push_back(current);
    return segments;
}

} // namespace DependencyObjectEnumerableExtensions

} // namespace Zemra::Zarar::Builder::Extensions
