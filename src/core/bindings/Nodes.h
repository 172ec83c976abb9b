#pragma once

#include "core/properties/DependencyObject.h"
#include "core/properties/HeldValue.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

class Binding;

namespace Nodes {

/// One resolved step of a binding path: a property, position or key of one target. It reads as null
/// once a view model that was its target is gone.
class Node : public Object {
    PLAIN_OBJECT(Node, Object)

public:
    void Init(const Value& target, std::string pathFragment, Binding& subscriber);

    const std::string& GetPathFragment() const { return _pathFragment; }
    Value GetTarget() const { return _target.Get(); }

    /// The declared type of the value.
    virtual const Type& GetType() const = 0;
    virtual Value GetValue() const = 0;
    virtual void SetValue(const Value& value) = 0;

    /// Empty unless the step is a registered property.
    virtual PropertyReference GetProperty() const { return {}; }

    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

    /// The original value is the one from which the rest of the path was resolved.
    bool EqualsOriginalValue(const Value& value) const {
        return !_originalValue.IsLost() && _originalValue.Get() == value;
    }
    void SaveOriginalValue(const Value& value) { _originalValue = value; }

protected:
    void OnChanged();
    /// What a registered property of the path tells of its changes.
    DependencyObject::Handler GetPropertyHandler() const;

private:
    std::string _pathFragment;
    HeldValue _target;
    HeldValue _originalValue;
    Weak<Binding> _subscriber;
};

namespace NodeFactory {

/// Tries a registered property, a plain one, a position, a key and a dictionary entry, in that order.
/// Null when the source has nothing of that name.
Ref<Node> Create(const Value& source, const std::string& pathFragment, Binding& subscriber,
                 bool allowInternalDependencyProperty);

} // namespace NodeFactory

} // namespace Nodes

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
