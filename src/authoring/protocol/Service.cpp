/*
 * Ties a service to its builder: `Init` stores the builder and its engine, which the getters
 * dereference unchecked, so it has to run before either getter is used.
 */
#include "authoring/protocol/Service.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Builder::Services {

void Service::Describe(TypeBuilder<Service>& type) {
    type.Implements<Interfaces::IService>();
}

void Service::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder.GetEngine().GetMarkupExtensionFactory());
    _builder = &builder;
    _engine = &builder.GetEngine();
}

} // namespace Zemra::Zarar::Builder::Services
