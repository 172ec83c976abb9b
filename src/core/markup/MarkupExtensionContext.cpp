#include "core/markup/MarkupExtensionContext.h"

#include "core/IEngineContext.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

MarkupExtensionContext MarkupExtensionContext::CreateFromOwner(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                                               bool doNotResolve) {
    return Create(engine, owner, {}, doNotResolve);
}

MarkupExtensionContext MarkupExtensionContext::CreateFromParameter(Ptr<IEngineContext> engine, const Value& parameter,
                                                                   bool doNotResolve) {
    return Create(engine, nullptr, parameter, doNotResolve);
}

MarkupExtensionContext MarkupExtensionContext::Create(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                                      const Value& parameter, bool doNotResolve) {
    MarkupExtensionContext context;
    context._engine = engine;
    context._owner = owner;
    context._parameter = parameter;
    context._doNotResolve = doNotResolve;
    return context;
}

bool MarkupExtensionContext::operator==(const MarkupExtensionContext& other) const {
    return GetEngine() == other.GetEngine() && GetOwner() == other.GetOwner() && GetParameter() == other.GetParameter();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
