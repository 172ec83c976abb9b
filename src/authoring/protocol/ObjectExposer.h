#pragma once

#include "authoring/protocol/IObjectExposer.h"
#include "authoring/protocol/Messages.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::Builder::Managers::Communication {

/// One object named to the tool: its id and a weak reference, which is all the exposer keeps of it.
class ExposableObjectContainer : public Object {
    PLAIN_OBJECT(ExposableObjectContainer, Object)

public:
    void Init(std::string exposeId, Object& object);

    /// "expid_" and a new GUID.
    static std::string GenerateExposeId();

    const std::string& GetExposeId() const { return _exposeId; }
    uint64_t GetObjectSerial() const { return _serial; }
    bool IsExposed() const { return _isExposed; }
    void SetIsExposed(bool value) { _isExposed = value; }
    bool IsAlive() const;
    /// Throws the id followed by ": object was destroyed" once the object is gone.
    Object& GetObject() const;
    Ptr<Object> TryGetObject() const;

private:
    std::string _exposeId;
    Weak<Object> _object;
    uint64_t _serial = 0;
    bool _isExposed = false;
};

/// The containers by id and by the identity of their objects.
class ExposableObjectDictionary {
public:
    /// Throws for an id that is present.
    void Add(Ref<ExposableObjectContainer> container);
    void Remove(ExposableObjectContainer& container);
    void Clear();
    /// Throws "Cannot find object by ExposeId: {0}".
    ExposableObjectContainer& GetByExposeId(const std::string& exposeId) const;
    Ptr<ExposableObjectContainer> TryGetByExposeId(const std::string& exposeId) const;
    /// Passes over containers whose objects are gone.
    Ptr<ExposableObjectContainer> TryGetByObject(const Object& object) const;
    std::vector<Ref<ExposableObjectContainer>> GetAll() const;

private:
    OrderedMap<std::string, Ref<ExposableObjectContainer>> _byId;
    std::unordered_map<uint64_t, std::vector<Ptr<ExposableObjectContainer>>> _bySerial;
};

/// A value that the builder hangs on view models of one type, listed with them when they are exposed.
class AttachedPropertyInfo : public Object {
    PLAIN_OBJECT(AttachedPropertyInfo, Object)

public:
    using ChangeHandler =
        std::function<void(DependencyObject& viewModel, const Value& oldValue, const Value& newValue)>;

    void Init(const Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase& storage, ChangeHandler handler);

    const std::string& GetName() const;
    const Type& GetType() const;
    /// Starts listening to the view model and gives its current value.
    Value Request(DependencyObject& viewModel);
    void Stop(DependencyObject& viewModel);

private:
    void OnChanged(DependencyObject& viewModel, const Value& oldValue, const Value& newValue);

    const Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase* _storage = nullptr;
    ChangeHandler _handler;
};

/// Hands out expose ids for live objects, resolves them back when arguments arrive, and reports the changes of
/// the objects that the tool asked to expose.
class ObjectExposer : public Object, public virtual Interfaces::IObjectExposer {
    PLAIN_OBJECT(ObjectExposer, Object)

public:
    /// The known objects keep their fixed ids across a reset.
    void Init(Ptr<Zarar::Interfaces::IEngine> engine, std::vector<std::pair<std::string, Ref<Object>>> knownObjects);

    static bool IsExposable(const Type& type);

    std::string GetObjectExposeId(Object& exposedObject) override;
    Ptr<Object> GetExposedObject(const std::string& exposeId) override;

    using IObjectExposer::AddAttachedPropertyInfo;
    void AddAttachedPropertyInfo(
        const Type& ownerType,
        const Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase& storage) override;
    DataContracts::Api::ObjectExposing::ExposableObject ExposeObject(const std::string& exposeId) override;
    void UnexposeObject(const std::string& exposeId) override;
    std::vector<Ref<ExposableObjectContainer>> GetAllContainers() const override { return _containers.GetAll(); }
    void RemoveBrokenReferences() override;
    void Reset() override;
    void Destroy() override;

    void ReleaseReferences() override;

private:
    void RegisterKnownObjects();
    void Unexpose(ExposableObjectContainer& container);
    std::vector<Ptr<AttachedPropertyInfo>> AttachedPropertiesOf(const Type& type) const;

    void OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnAttachedPropertyChanged(const std::string& name, DependencyObject& viewModel, const Value& oldValue,
                                   const Value& newValue);
    void OnItemInserted(Tirnel::CollectionBase& collection, int index, Ptr<DependencyObject> item);
    void OnItemRemoved(Tirnel::CollectionBase& collection, int index);
    void OnReordered(Tirnel::CollectionBase& collection, int oldPosition, int newPosition);

    Weak<Zarar::Interfaces::IEngine> _engine;
    ExposableObjectDictionary _containers;
    std::vector<std::pair<std::string, Weak<Object>>> _knownObjects;
    std::vector<std::pair<const Type*, std::vector<Ref<AttachedPropertyInfo>>>> _attachedProperties;
};

/// The remote service "ObjectExposer".
class ObjectExposerCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(ObjectExposerCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IObjectExposer> objectExposer) { _objectExposer = objectExposer; }

    DataContracts::Api::ObjectExposing::ExposableObject RequestExposableObject(std::string exposeId);
    void StopListeningExposableObject(std::string exposeId);

private:
    Interfaces::IObjectExposer& GetExposer() const;

    Weak<Interfaces::IObjectExposer> _objectExposer;
};

} // namespace Zemra::Zarar::Builder::Managers::Communication
