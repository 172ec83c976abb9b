#pragma once

#include "core/properties/DependencyObject.h"
#include "viewmodels/base/collections/CollectionDelegates.h"

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// One change that the running simulation made, kept so that it can be taken back.
class IChange {
public:
    virtual ~IChange() = default;

    /// Puts back what the change replaced.
    virtual void Reset() = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Core {

/// A property of one object went from one value to another.
class DependencyPropertyChange : public Object, public virtual Interfaces::IChange {
    PLAIN_OBJECT(DependencyPropertyChange, Object)

public:
    void Init(DependencyObject& dependencyObject, const DependencyProperty& property, Kit::Value oldValue,
              Kit::Value newValue);

    void Reset() override;

    const DependencyProperty& GetProperty() const { return *_property; }
    const Kit::Value& GetOldValue() const { return _oldValue; }
    const Kit::Value& GetNewValue() const { return _newValue; }

private:
    Ref<DependencyObject> _dependencyObject;
    const DependencyProperty* _property = nullptr;
    Kit::Value _oldValue;
    Kit::Value _newValue;
};

/// Items went into a collection or left it. The collection announces a change after it happened, when the
/// leaving items no longer have a place, so a reset puts them back at the end.
class CollectionChange : public Object, public virtual Interfaces::IChange {
    PLAIN_OBJECT(CollectionChange, Object)

public:
    static Ref<CollectionChange> Create(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                                        Tirnel::ChangedItems itemsRemoved);

    void Init(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded, Tirnel::ChangedItems itemsRemoved);

    /// Takes the added items out and appends the removed ones.
    void Reset() override;

private:
    Ref<Tirnel::CollectionBase> _collection;
    std::vector<Ref<DependencyObject>> _itemsAdded;
    std::vector<Ref<DependencyObject>> _itemsRemoved;
};

} // namespace Zemra::Zarar::Builder::Core
