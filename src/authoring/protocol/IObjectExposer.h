#pragma once

#include "net/json/JsonHelper.h"

namespace Zemra::Zarar::Core::AttachedPropertyStorages {
class AttachedPropertyStorageBase;
}

namespace Zemra::Zarar::Builder::DataContracts::Api::ObjectExposing {
struct ExposableObject;
}

namespace Zemra::Zarar::Builder::Managers::Communication {
class ExposableObjectContainer;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// Names live objects to the authoring tool by expose ids, holding them only weakly, and reports the changes of
/// those that the tool asked to expose.
class IObjectExposer : public virtual Zarar::Helpers::JsonHelper::IObjectExposer {
public:
    /// Expose id, property name, old value, new value.
    Event<std::string, std::string, Value, Value> PropertyChanged;
    /// Expose id, index, item.
    Event<std::string, int, Value> CollectionItemInserted;
    /// Expose id, index.
    Event<std::string, int> CollectionItemRemoved;
    /// Expose id, old position, new position.
    Event<std::string, int, int> CollectionReorder;

    /// Lists the storage's value with every exposed view model of the owner type.
    virtual void AddAttachedPropertyInfo(
        const Type& ownerType, const Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase& storage) = 0;
    template <class TViewModel>
    void AddAttachedPropertyInfo(const Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase& storage) {
        AddAttachedPropertyInfo(TypeOf<TViewModel>(), storage);
    }

    virtual DataContracts::Api::ObjectExposing::ExposableObject ExposeObject(const std::string& exposeId) = 0;
    virtual void UnexposeObject(const std::string& exposeId) = 0;
    virtual std::vector<Ref<Managers::Communication::ExposableObjectContainer>> GetAllContainers() const = 0;
    /// Forgets the objects that are gone; fails once, at the end, when one of them was exposed.
    virtual void RemoveBrokenReferences() = 0;
    /// Forgets every object, then names the known objects again.
    virtual void Reset() = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces
