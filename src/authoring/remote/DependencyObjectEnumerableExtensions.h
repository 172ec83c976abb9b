#pragma once

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::Extensions {

/// One step of a search path: a property that leads to objects or collections, or a narrowing by type.
class PropertyNode {
public:
    virtual ~PropertyNode() = default;

    Ptr<const DependencyProperty> GetDependencyProperty() const { return _property; }
    const Type& GetTargetType() const { return *_targetType; }
    virtual std::vector<Ptr<DependencyObject>> GetTargets(const std::vector<Ptr<DependencyObject>>& objects) const = 0;

protected:
    PropertyNode(const DependencyProperty* property, const Type& targetType)
        : _property(property), _targetType(&targetType) {}

private:
    const DependencyProperty* _property;
    const Type* _targetType;
};

class PropertyObjectNode : public PropertyNode {
public:
    explicit PropertyObjectNode(const DependencyProperty& property);
    std::vector<Ptr<DependencyObject>> GetTargets(const std::vector<Ptr<DependencyObject>>& objects) const override;
};

class PropertyCollectionNode : public PropertyNode {
public:
    PropertyCollectionNode(const DependencyProperty& property, const Type& itemType)
        : PropertyNode(&property, itemType) {}
    std::vector<Ptr<DependencyObject>> GetTargets(const std::vector<Ptr<DependencyObject>>& objects) const override;
};

class PropertyTypeNode : public PropertyNode {
public:
    PropertyTypeNode(const Type& type, bool isStrict) : PropertyNode(nullptr, type), _isStrict(isStrict) {}
    std::vector<Ptr<DependencyObject>> GetTargets(const std::vector<Ptr<DependencyObject>>& objects) const override;

private:
    bool _isStrict;
};

/// One path: the steps to take from an object and the text property read at the end.
class PropertyFilter {
public:
    PropertyFilter(const Type& itemType, const std::string& path);

    bool IsFulfilled(DependencyObject& item, std::span<const std::string> searchParts) const;

private:
    std::vector<std::unique_ptr<PropertyNode>> _propertyNodes;
    const DependencyProperty* _stringDependencyProperty = nullptr;
};

/// All paths of one query; an object matches when one of them does.
class PropertyFilters {
public:
    PropertyFilters(const Type& itemType, std::span<const std::string> paths);

    bool IsFulfilled(DependencyObject& item, std::span<const std::string> searchParts) const;

private:
    std::vector<PropertyFilter> _propertyFilters;
};

/// The text search of the authoring tool over lists of dependency objects: an object matches when one of the
/// property paths leads to a text that contains the search text, or in keyword mode one of its words,
/// without regard to case. Nothing is checked until the result is first read.
class FilterSequence {
public:
    FilterSequence(std::vector<Kit::Value> collection, Ptr<const Type> itemType,
                   std::optional<std::vector<std::string>> properties, std::optional<std::string> filter,
                   bool keyWordsMode, bool hasCollection = true)
        : _collection(std::move(collection)),
          _itemType(itemType),
          _properties(std::move(properties)),
          _filter(std::move(filter)),
          _keyWordsMode(keyWordsMode),
          _hasCollection(hasCollection) {}

    /// Checks the arguments and paths, then gives the matches in their order.
    std::vector<Ptr<DependencyObject>> ToVector() const;
    int Count() const { return static_cast<int>(ToVector().size()); }

private:
    std::vector<Kit::Value> _collection;
    Ptr<const Type> _itemType;
    std::optional<std::vector<std::string>> _properties;
    std::optional<std::string> _filter;
    bool _keyWordsMode;
    bool _hasCollection;
};

namespace DependencyObjectEnumerableExtensions {

FilterSequence Filter(std::vector<Kit::Value> collection, Ptr<const Type> itemType,
                      std::optional<std::vector<std::string>> properties, std::optional<std::string> filter,
                      bool keyWordsMode);

template <class T, class Item>
FilterSequence Filter(const std::vector<Item>& collection, std::optional<std::vector<std::string>> properties,
                      std::optional<std::string> filter, bool keyWordsMode) {
    std::vector<Kit::Value> values(collection.begin(), collection.end());
    return Filter(std::move(values), &TypeOf<T>(), std::move(properties), std::move(filter), keyWordsMode);
}

/// The segments of a path, split at the dots outside brackets; throws for a malformed path.
std::vector<std::string> SplitPath(const std::string& path);

} // namespace DependencyObjectEnumerableExtensions

} // namespace Zemra::Zarar::Builder::Extensions
