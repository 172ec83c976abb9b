/*
 * Holds the registry of instances handed to service constructors and the list of services the tool
 * may call. Registry entries are keyed by the address of the exact `Type`, so an object registered
 * under one type is not found under its base or derived types.
 */
#include "authoring/protocol/RemoteServiceTable.h"

namespace Zemra::Zarar::Builder::Managers::Communication {

void DependencyResolver::Register(const Type& type, Ptr<Object> instance) {
    if (Weak<Object>* entry = _instances.Find(&type)) {
        *entry = instance;
    } else {
        _instances.Add(&type, instance);
    }
}

Ptr<Object> DependencyResolver::Get(const Type& type) const {
    const Weak<Object>* entry = _instances.Find(&type);
    if (!entry) {
        throw InvalidOperationException("Can't find resolver for '{0}'", type.GetFullName());
    }
    return *entry;
}

// The default stands in only for a missing entry: a type registered with null yields that null,
// not the default.
Ptr<Object> DependencyResolver::GetOrDefault(const Type& type, Ptr<Object> defaultValue) const {
    const Weak<Object>* entry = _instances.Find(&type);
    return entry ? Ptr<Object>(*entry) : defaultValue;
}

RemoteServiceTable& RemoteServiceTable::Default() {
    return Global<RemoteServiceTable>();
}

RemoteService& RemoteServiceTable::AddService(std::string name, std::string fullName, int typeParameterCount) {
    auto service = std::make_unique<RemoteService>();
    service->Name = std::move(name);
    service->FullName = std::move(fullName);
    service->TypeParameterCount = typeParameterCount;
    // Each service has its own allocation, so the returned reference, which `Entry` keeps as a
    // pointer, stays valid when the vector grows.
    _services.push_back(std::move(service));
    return *_services.back();
}

} // namespace Zemra::Zarar::Builder::Managers::Communication
