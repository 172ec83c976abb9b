#include "authoring/protocol/ObjectExposer.h"

#include "authoring/protocol/BuilderException.h"
#include "core/attached/AttachedPropertyStorage.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/Guid.h"
#include "viewmodels/base/IViewModel.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::Builder::Managers::Communication {

using DataContracts::Api::ObjectExposing::ExposableObject;
using DataContracts::Api::ObjectExposing::ExposableObjectProperty;
using Helpers::ReflectionHelper::GetNameWithGenericParameters;
using Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorageBase;

void ExposableObjectContainer::Init(std::string exposeId, Object& object) {
    _exposeId = std::move(exposeId);
    _object = &object;
    _serial = object.GetSerial();
}

std::string ExposableObjectContainer::GenerateExposeId() {
    return "expid_" + Guid::NewGuid().ToString();
}

bool ExposableObjectContainer::IsAlive() const {
    return static_cast<bool>(_object);
}

Object& ExposableObjectContainer::GetObject() const {
    if (!_object) {
        throw Core::Exceptions::BuilderException(_exposeId + ": object was destroyed");
    }
    return *_object;
}

Ptr<Object> ExposableObjectContainer::TryGetObject() const {
    return _object;
}

void ExposableObjectDictionary::Add(Ref<ExposableObjectContainer> container) {
    ExposableObjectContainer& added = *container;
    _byId.Add(added.GetExposeId(), std::move(container));
    _bySerial[added.GetObjectSerial()].push_back(&added);
}

void ExposableObjectDictionary::Remove(ExposableObjectContainer& container) {
    const Ref<ExposableObjectContainer> kept = &container;
    if (const auto found = _bySerial.find(container.GetObjectSerial()); found != _bySerial.end()) {
        std::erase(found->second, Ptr<ExposableObjectContainer>(&container));
        if (found->second.empty()) {
            _bySerial.erase(found);
        }
    }
    _byId.Remove(container.GetExposeId());
}

void ExposableObjectDictionary::Clear() {
    _bySerial.clear();
    _byId.Clear();
}

ExposableObjectContainer& ExposableObjectDictionary::GetByExposeId(const std::string& exposeId) const {
    const Ptr<ExposableObjectContainer> container = TryGetByExposeId(exposeId);
    if (!container) {
        throw Core::Exceptions::BuilderException("Cannot find object by ExposeId: {0}", exposeId);
    }
    return *container;
}

Ptr<ExposableObjectContainer> ExposableObjectDictionary::TryGetByExposeId(const std::string& exposeId) const {
    const Ref<ExposableObjectContainer>* container = _byId.Find(exposeId);
    return container ? Ptr<ExposableObjectContainer>(*container) : nullptr;
}

Ptr<ExposableObjectContainer> ExposableObjectDictionary::TryGetByObject(const Object& object) const {
    const auto found = _bySerial.find(object.GetSerial());
    if (found == _bySerial.end()) {
        return nullptr;
    }
    for (const Ptr<ExposableObjectContainer>& container : found->second) {
        if (container->TryGetObject() == &object) {
            return container;
        }
    }
    return nullptr;
}

std::vector<Ref<ExposableObjectContainer>> ExposableObjectDictionary::GetAll() const {
    return _byId.GetValues();
}

void AttachedPropertyInfo::Init(const AttachedPropertyStorageBase& storage, ChangeHandler handler) {
    _storage = &storage;
    _handler = std::move(handler);
}

const std::string& AttachedPropertyInfo::GetName() const {
    return _storage->GetName();
}

const Type& AttachedPropertyInfo::GetType() const {
    return _storage->GetValueType();
}

Value AttachedPropertyInfo::Request(DependencyObject& viewModel) {
    _storage->Subscribe(viewModel, {this, &AttachedPropertyInfo::OnChanged});
    return _storage->GetValueAnyType(viewModel);
}

void AttachedPropertyInfo::Stop(DependencyObject& viewModel) {
    _storage->Unsubscribe(viewModel, {this, &AttachedPropertyInfo::OnChanged});
}

void AttachedPropertyInfo::OnChanged(DependencyObject& viewModel, const Value& oldValue, const Value& newValue) {
    _handler(viewModel, oldValue, newValue);
}

void ObjectExposer::Init(Ptr<Zarar::Interfaces::IEngine> engine,
                         std::vector<std::pair<std::string, Ref<Object>>> knownObjects) {
    _engine = engine;
    for (auto& [id, object] : knownObjects) {
        _knownObjects.emplace_back(id, object);
    }
    RegisterKnownObjects();
}

bool ObjectExposer::IsExposable(const Type& type) {
    return type.IsA(TypeOf<DependencyObject>()) || type.IsA(TypeOf<Zarar::Interfaces::IDependencyObject>());
}

void ObjectExposer::RegisterKnownObjects() {
    for (const auto& [id, object] : _knownObjects) {
        if (object && !_containers.TryGetByExposeId(id)) {
            _containers.Add(Make<ExposableObjectContainer>(id, *object));
        }
    }
}

std::string ObjectExposer::GetObjectExposeId(Object& exposedObject) {
    if (const Ptr<ExposableObjectContainer> container = _containers.TryGetByObject(exposedObject)) {
        return container->GetExposeId();
    }
    const Ref<ExposableObjectContainer> container =
        Make<ExposableObjectContainer>(ExposableObjectContainer::GenerateExposeId(), exposedObject);
    _containers.Add(container);
    return container->GetExposeId();
}

Ptr<Object> ObjectExposer::GetExposedObject(const std::string& exposeId) {
    return &_containers.GetByExposeId(exposeId).GetObject();
}

void ObjectExposer::AddAttachedPropertyInfo(const Type& ownerType, const AttachedPropertyStorageBase& storage) {
    auto entry = std::ranges::find(_attachedProperties, &ownerType, [](const auto& pair) { return pair.first; });
    if (entry == _attachedProperties.end()) {
        _attachedProperties.emplace_back(&ownerType, std::vector<Ref<AttachedPropertyInfo>>());
        entry = std::prev(_attachedProperties.end());
    }
    for (const auto& info : entry->second) {
        if (info->GetName() == storage.GetName()) {
            return;
        }
    }
    const std::string name = storage.GetName();
    entry->second.push_back(Make<AttachedPropertyInfo>(
        storage, [self = Weak<ObjectExposer>(this), name](DependencyObject& viewModel, const Value& oldValue,
                                                          const Value& newValue) {
            if (self) {
                self->OnAttachedPropertyChanged(name, viewModel, oldValue, newValue);
            }
        }));
}

std::vector<Ptr<AttachedPropertyInfo>> ObjectExposer::AttachedPropertiesOf(const Type& type) const {
    std::vector<Ptr<AttachedPropertyInfo>> infos;
    for (const auto& [owner, list] : _attachedProperties) {
        if (type.IsA(*owner)) {
            for (const auto& info : list) {
                infos.push_back(info);
            }
        }
    }
    return infos;
}

ExposableObject ObjectExposer::ExposeObject(const std::string& exposeId) {
    ExposableObjectContainer& container = _containers.GetByExposeId(exposeId);
    if (container.IsExposed()) {
        throw Core::Exceptions::BuilderException("Cannot expose already exposed object {0}", exposeId);
    }
    Object& object = container.GetObject();
    ExposableObject record{.ExposeId = exposeId, .Type = GetNameWithGenericParameters(object.RuntimeType())};
    if (const Ptr<DependencyObject> dependencyObject = Cast<DependencyObject>(&object)) {
        std::vector<ExposableObjectProperty> properties;
        for (const DependencyProperty* property : dependencyObject->GetDependencyProperties()) {
            if (property->IsIgnoreOnExposing()) {
                continue;
            }
            properties.push_back({property->GetName(), GetNameWithGenericParameters(property->GetValueType()),
                                  IsExposable(property->GetValueType()), dependencyObject->GetValueAnyType(*property)});
            dependencyObject->AddHandler(*property, {this, &ObjectExposer::OnPropertyChanged});
        }
        if (Is<IViewModel>(object)) {
            for (const Ptr<AttachedPropertyInfo>& info : AttachedPropertiesOf(object.RuntimeType())) {
                properties.push_back({info->GetName(), GetNameWithGenericParameters(info->GetType()),
                                      IsExposable(info->GetType()), info->Request(*dependencyObject)});
            }
        }
        record.Properties = std::move(properties);
    }
    if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(&object)) {
        std::vector<Value> items;
        for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
            items.emplace_back(item);
        }
        record.CollectionItems = std::move(items);
        collection->OnItemInsert += {this, &ObjectExposer::OnItemInserted};
        collection->OnItemRemove += {this, &ObjectExposer::OnItemRemoved};
        collection->OnItemsReorder += {this, &ObjectExposer::OnReordered};
    }
    container.SetIsExposed(true);
    return record;
}

void ObjectExposer::UnexposeObject(const std::string& exposeId) {
    ExposableObjectContainer& container = _containers.GetByExposeId(exposeId);
    if (!container.IsExposed()) {
        throw Core::Exceptions::BuilderException("Cannot unexpose not exposed object {0}", exposeId);
    }
    Unexpose(container);
}

void ObjectExposer::Unexpose(ExposableObjectContainer& container) {
    container.SetIsExposed(false);
    // An object that is gone took its handlers with it.
    const Ptr<Object> object = container.TryGetObject();
    if (!object) {
        return;
    }
    if (const Ptr<DependencyObject> dependencyObject = Cast<DependencyObject>(object)) {
        for (const DependencyProperty* property : dependencyObject->GetDependencyProperties()) {
            dependencyObject->RemoveHandler(*property, {this, &ObjectExposer::OnPropertyChanged});
        }
        if (Is<IViewModel>(object)) {
            for (const Ptr<AttachedPropertyInfo>& info : AttachedPropertiesOf(object->RuntimeType())) {
                info->Stop(*dependencyObject);
            }
        }
    }
    if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(object)) {
        collection->OnItemInsert -= {this, &ObjectExposer::OnItemInserted};
        collection->OnItemRemove -= {this, &ObjectExposer::OnItemRemoved};
        collection->OnItemsReorder -= {this, &ObjectExposer::OnReordered};
    }
}

void ObjectExposer::RemoveBrokenReferences() {
    std::vector<std::string> exposedAndGone;
    for (const Ref<ExposableObjectContainer>& container : _containers.GetAll()) {
        if (container->IsAlive()) {
            continue;
        }
        if (container->IsExposed()) {
            exposedAndGone.push_back(container->GetExposeId());
        }
        _containers.Remove(*container);
    }
    // Every dead container goes; the tool then learns of those that it was still listening to.
    if (!exposedAndGone.empty()) {
        std::string ids;
        for (const std::string& id : exposedAndGone) {
            ids += (ids.empty() ? "" : ", ") + id;
        }
        throw Core::Exceptions::BuilderException("Exposed object is destroyed: {0}", ids);
    }
}

void ObjectExposer::Destroy() {
    for (const Ref<ExposableObjectContainer>& container : _containers.GetAll()) {
        if (container->IsExposed()) {
            Unexpose(*container);
        }
    }
    _containers.Clear();
}

void ObjectExposer::Reset() {
    Destroy();
    RegisterKnownObjects();
}

void ObjectExposer::ReleaseReferences() {
    _containers.Clear();
    _knownObjects.clear();
    _attachedProperties.clear();
    Super::ReleaseReferences();
}

void ObjectExposer::OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    try {
        const Ptr<ExposableObjectContainer> container = _containers.TryGetByObject(sender);
        if (!container) {
            throw Core::Exceptions::BuilderException("The changed object has no expose id.");
        }
        PropertyChanged(container->GetExposeId(), change.Property.GetName(), change.OldValue, change.NewValue);
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(
            LogCategory::PlatformBuilder,
            Format("Unhandled error in ObjectExposer.PropertyChangedHandler: {0}", FullTextOf(failure)));
    }
}

void ObjectExposer::OnAttachedPropertyChanged(const std::string& name, DependencyObject& viewModel,
                                              const Value& oldValue, const Value& newValue) {
    PropertyChanged(GetObjectExposeId(viewModel), name, oldValue, newValue);
}

void ObjectExposer::OnItemInserted(Tirnel::CollectionBase& collection, int index, Ptr<DependencyObject> item) {
    try {
        CollectionItemInserted(GetObjectExposeId(collection), index, Value(item));
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(
            LogCategory::PlatformBuilder,
            Format("Unhandled error in ObjectExposer.CollectionItemInsertedHandler: {0}", FullTextOf(failure)));
    }
}

void ObjectExposer::OnItemRemoved(Tirnel::CollectionBase& collection, int index) {
    try {
        CollectionItemRemoved(GetObjectExposeId(collection), index);
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(
            LogCategory::PlatformBuilder,
            Format("Unhandled error in ObjectExposer.CollectionItemRemovedHandler: {0}", FullTextOf(failure)));
    }
}

void ObjectExposer::OnReordered(Tirnel::CollectionBase& collection, int oldPosition, int newPosition) {
    try {
        CollectionReorder(GetObjectExposeId(collection), oldPosition, newPosition);
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(
            LogCategory::PlatformBuilder,
            Format("Unhandled error in ObjectExposer.CollectionReorderHandler: {0}", FullTextOf(failure)));
    }
}

Interfaces::IObjectExposer& ObjectExposerCommunicationService::GetExposer() const {
    if (!_objectExposer) {
        throw InvalidOperationException("Cannot process exposable object without ObjectExposer");
    }
    return *_objectExposer;
}

ExposableObject ObjectExposerCommunicationService::RequestExposableObject(std::string exposeId) {
    return GetExposer().ExposeObject(exposeId);
}

void ObjectExposerCommunicationService::StopListeningExposableObject(std::string exposeId) {
    GetExposer().UnexposeObject(exposeId);
}

} // namespace Zemra::Zarar::Builder::Managers::Communication
