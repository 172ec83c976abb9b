/*
 * Builds the context in which an expression is evaluated: an engine plus either an owner or a
 * parameter. Both public creators end in `Create`, which fills in the fields, and the getters turn
 * the stored forms back into what callers passed.
 */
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
    // The engine is kept as its underlying object, so `GetEngine` has to convert it back through
    // `DependencyObject::EngineContextOf`.
    context._engine = ObjectOf(engine.Get());
    context._owner = owner;
    // Only a non-null parameter gets a `Parameter` object of its own.
    if (!parameter.IsNull()) {
        context._parameter = Make<Parameter>(parameter);
    }
    context._doNotResolve = doNotResolve;
    return context;
}

Ptr<IEngineContext> MarkupExtensionContext::GetEngine() const {
    return DependencyObject::EngineContextOf(_engine.Get());
}

Ptr<DependencyObject> MarkupExtensionContext::GetOwner() const {
    return _owner.Get();
}

// `_doNotResolve` takes no part: two contexts that differ only in it compare equal.
bool MarkupExtensionContext::operator==(const MarkupExtensionContext& other) const {
    return GetEngine() == other.GetEngine() && GetOwner() == other.GetOwner() && GetParameter() == other.GetParameter();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
