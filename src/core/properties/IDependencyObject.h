/*
 * Gives view-model code access to an object's properties without the concrete class. Typed reads
 * and writes are thin templates over two untyped virtual calls, with the property itself
 * converting between its own type and Value. Both kinds of caller therefore end in the same
 * implementation, and only the untyped calls need overriding.
 */
#pragma once

#include "core/properties/DependencyProperty.h"
#include "foundation/Exceptions.h"

#include <span>

namespace Zemra::Zarar::Core {
// Declarations are enough here, since the interface names these classes only inside Ptr.
class HierarchicalDictionary;

namespace MarkupExtensions {
class MarkupExtension;
}
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Interfaces {

/// A dependency object as the view-model interfaces see it. `DependencyObject` is its only
/// implementation and documents the operations; an interface extends this one virtually.
class IDependencyObject : public virtual IIdentified {
public:
    // C++ forbids a static_cast down from a virtual base, so this call is the way from an
    // interface to the concrete object without a dynamic cast.
    virtual DependencyObject& AsDependencyObject() = 0;
    virtual const DependencyObject& AsDependencyObject() const = 0;

    template <class T>
    typename Property<T>::Access Get(const Property<T>& property) const {
        return property.FromValue(GetValueAnyType(property));
    }

    // T is deduced from the property alone, because the nested Access type takes no part in
    // deduction. The argument is converted to that type before ToValue sees it.
    template <class T>
    void Set(const Property<T>& property, const typename Property<T>::Access& value) {
        SetValueAnyType(property, property.ToValue(value));
    }

    virtual std::string GetId() const = 0;
    virtual Ptr<DependencyObject> GetDataContext() const = 0;
    virtual Ptr<Core::HierarchicalDictionary> GetLookup() const = 0;
    virtual Ptr<Core::HierarchicalDictionary> GetLookupToRegisterSelf() const = 0;

    virtual Value GetValueAnyType(const DependencyProperty& property) const = 0;
    virtual void SetValueAnyType(const DependencyProperty& property, const Value& value) = 0;
    // The optional keeps an absent text apart from an empty one, so an implementation can tell the
    // two cases.
    virtual void SetValueFromString(const DependencyProperty& property, const std::optional<std::string>& value) = 0;
    virtual void InitializeProperty(const DependencyProperty& property, const Value& value) = 0;
    virtual void ClearLocalValue(const DependencyProperty& property) = 0;

    virtual void AddHandler(const DependencyProperty& property,
                            const DependencyPropertyChangedEventHandler& handler) = 0;
    virtual void AddHandlerAndInvokeOnce(const DependencyProperty& property,
                                         const DependencyPropertyChangedEventHandler& handler) = 0;
    virtual void RemoveHandler(const DependencyProperty& property,
                               const DependencyPropertyChangedEventHandler& handler) = 0;
    virtual void InvokePropertyChangedHandlersOnce(const DependencyProperty& property) = 0;
    virtual void AddCoerceCallback(const DependencyProperty& property,
                                   const Core::DependencyPropertyCoerceCallback& callback) = 0;
    virtual void RemoveCoerceCallback(const DependencyProperty& property) = 0;

    // The span is a view and owns nothing: it must not outlive the storage that the object hands
    // out.
    virtual std::span<const DependencyProperty* const> GetDependencyProperties() const = 0;
    virtual bool HasProperty(const DependencyProperty& property) const = 0;
    virtual bool IsPropertyValueInherited(const DependencyProperty& property) const = 0;
    virtual bool HasMarkupExtensionForProperty(const DependencyProperty& property) const = 0;
    virtual Ptr<Core::MarkupExtensions::MarkupExtension> GetMarkupExtension(
        const DependencyProperty& property) const = 0;
};

} // namespace Zemra::Zarar::Interfaces
