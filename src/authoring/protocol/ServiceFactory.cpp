/*
 * Turns a remote name and type argument names into a live service object in two cached steps.
 * `GetCachedServiceType` resolves the names against the table, and `GetService` makes the instance
 * through the service's `Create` function, fed from the registry. The caches have separate keys
 * and lifetimes: clearing the instances leaves the types resolved, so the next call only makes the
 * object again.
 */
#include "authoring/protocol/ServiceFactory.h"

#include "authoring/protocol/BuilderException.h"
#include "foundation/helpers/ReflectionHelper.h"

namespace Zemra::Zarar::Builder::Managers::Communication {

// Tells apart the instances of one generic class: `XCommunicationService`1` closed over `A.B` has
// the key `XCommunicationService`1_A.B`, while a service without type arguments uses its bare
// name.
std::string ServiceType::GetKey() const {
    std::string key = Service->Name;
    for (const Type* argument : TypeArguments) {
        key += "_" + argument->GetFullName();
    }
    return key;
}

std::string ServiceType::GetName() const {
    return Service->Name;
}

const ServiceType& ServiceFactory::GetCachedServiceType(const std::string& serviceName,
                                                        std::span<const std::string> typeArgumentNames) {
    std::string key = serviceName;
    if (!typeArgumentNames.empty()) {
        key += "_";
        for (size_t i = 0; i < typeArgumentNames.size(); ++i) {
            key += (i ? "." : "") + typeArgumentNames[i];
        }
    }
    if (const std::unique_ptr<ServiceType>* cached = _types.Find(key)) {
        return **cached;
    }
    // A failed search throws before anything is added, so the same name is searched again next
    // time. The heap allocation keeps the returned reference valid as the map grows.
    auto found = std::make_unique<ServiceType>(FindServiceType(serviceName, typeArgumentNames));
    const ServiceType& result = *found;
    _types.Add(key, std::move(found));
    return result;
}

ServiceType ServiceFactory::FindServiceType(const std::string& serviceName,
                                            std::span<const std::string> typeArgumentNames) const {
    std::string wanted = serviceName + "CommunicationService";
    // The mark is part of the name looked for: `X` with one type argument seeks
    // `XCommunicationService`1`, and with none `XCommunicationService`, so a generic service asked
    // for without its arguments is reported as not found.
    const std::string arity = Format("`{0}", typeArgumentNames.size());
    if (!typeArgumentNames.empty() && !wanted.ends_with(arity)) {
        wanted += arity;
    }
    std::vector<const RemoteService*> candidates;
    for (const std::unique_ptr<RemoteService>& service : _table->GetServices()) {
        if (service->Name == wanted) {
            candidates.push_back(service.get());
        }
    }
    if (candidates.empty()) {
        throw Core::Exceptions::BuilderException("Cannot find type: {0}", serviceName);
    }
    // The table accepts duplicate names, so the clash shows up here, at the first lookup, with the
    // full names of all candidates.
    if (candidates.size() > 1) {
        std::string names;
        for (const RemoteService* candidate : candidates) {
            names += (names.empty() ? "" : ", ") + candidate->FullName;
        }
        throw Core::Exceptions::BuilderException("There are more than 1 type for '{0}': {1}", serviceName, names);
    }
    const RemoteService& service = *candidates.front();
    if (service.TypeParameterCount != static_cast<int>(typeArgumentNames.size())) {
        throw Core::Exceptions::BuilderException(
            "Invalid number of generic parameters. Type has [{0}] parameters, provided [{1}]",
            service.TypeParameterCount, typeArgumentNames.size());
    }
    return {&service, Zarar::Helpers::ReflectionHelper::FindTypes(typeArgumentNames)};
}

Object& ServiceFactory::GetService(const ServiceType& type) {
    const std::string key = type.GetKey();
    if (const Ref<Object>* cached = _instances.Find(key)) {
        return **cached;
    }
    // The instance is stored only once it is complete: if a needed registry entry is missing,
    // `Create` throws and nothing is cached, so a later call can succeed after the registration.
    Ref<Object> service = type.Service->Create(*_resolver, type.TypeArguments);
    Object& made = *service;
    _instances.Add(key, std::move(service));
    return made;
}

} // namespace Zemra::Zarar::Builder::Managers::Communication
