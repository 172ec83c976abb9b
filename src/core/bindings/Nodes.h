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
    void Init(const Value& target, Binding& subscriber);

    /// The name of the step: a property's or a member's own, which lives as long as the process, or the
    /// position or key that the step keeps.
    virtual const std::string& GetPathFragment() const = 0;
    Value GetTarget() const { return _target.Get(); }
    /// Whether the step was resolved from this value, and still has it: the binding keeps a step only while the
    /// step before it gives the value that it was resolved from.
    bool IsResolvedFrom(const Value& value) const { return !_target.IsLost() && _target.Get() == value; }

    /// The declared type of the value.
    virtual const Type& GetType() const = 0;
    virtual Value GetValue() const = 0;
    virtual void SetValue(const Value& value) = 0;

    /// Empty unless the step is a registered property.
    virtual PropertyReference GetProperty() const { return {}; }

    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

protected:
    void OnChanged();
    /// What a registered property of the path tells of its changes.
    DependencyObject::Handler GetPropertyHandler() const;

private:
    HeldValue _target;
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
