#pragma once

#include "authoring/protocol/RemoteServiceTable.h"

namespace Zemra::Zarar::Builder::Managers::Communication {

/// A remote service class closed over its type arguments.
struct ServiceType {
    const RemoteService* Service = nullptr;
    std::vector<const Type*> TypeArguments;

    std::string GetKey() const;
    std::string GetName() const;
};

/// Finds remote services by name in its table, makes each once with arguments from the registry, and keeps
/// it until the cache is cleared. Type lookups are kept for good.
class ServiceFactory {
public:
    ServiceFactory(const RemoteServiceTable& table, DependencyResolver& resolver)
        : _table(&table), _resolver(&resolver) {}

    const ServiceType& GetCachedServiceType(const std::string& serviceName,
                                            std::span<const std::string> typeArgumentNames);
    Object& GetService(const ServiceType& type);
    Object& GetService(const std::string& serviceName, std::span<const std::string> typeArgumentNames) {
        return GetService(GetCachedServiceType(serviceName, typeArgumentNames));
    }
    /// Drops the instances and keeps the type lookups.
    void ClearCache() { _instances.Clear(); }

private:
    ServiceType FindServiceType(const std::string& serviceName, std::span<const std::string> typeArgumentNames) const;

    const RemoteServiceTable* _table;
    DependencyResolver* _resolver;
    OrderedMap<std::string, std::unique_ptr<ServiceType>> _types;
    OrderedMap<std::string, Ref<Object>> _instances;
};

} // namespace Zemra::Zarar::Builder::Managers::Communication
