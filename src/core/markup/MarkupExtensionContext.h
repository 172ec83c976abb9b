#pragma once

#include "core/properties/HeldValue.h"
#include "kit/object/ThinRef.h"
#include "kit/object/ThinWeak.h"

namespace Zemra::Zarar::Core {
class DependencyObject;
class IEngineContext;
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Core::MarkupExtensions {

/// Where an expression stands: on a property of an owner, or over an explicit source (the parameter). Every
/// expression of a lab keeps one, and nearly all stand on an owner: a parameter takes a word until one is given.
class MarkupExtensionContext {
public:
    MarkupExtensionContext() = default;

    static MarkupExtensionContext CreateFromOwner(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                                  bool doNotResolve = false);
    static MarkupExtensionContext CreateFromParameter(Ptr<IEngineContext> engine, const Value& parameter,
                                                      bool doNotResolve = false);
    static MarkupExtensionContext Create(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                         const Value& parameter, bool doNotResolve = false);

    Ptr<IEngineContext> GetEngine() const;
    Ptr<DependencyObject> GetOwner() const;
    Value GetParameter() const { return _parameter ? _parameter->Held.Get() : Value(); }

    /// An expression made in such a context is parsed but never computed.
    bool DoNotResolve() const { return _doNotResolve; }

    /// `DoNotResolve` takes no part.
    bool operator==(const MarkupExtensionContext& other) const;

private:
    /// A parameter once given; the contexts copied from one share it.
    struct Parameter : Object {
        PLAIN_OBJECT(Parameter, Object)

    public:
        void Init(const Value& value) { Held = value; }

        HeldValue Held;
    };

    ThinWeak<Object> _engine;
    ThinWeak<DependencyObject> _owner;
    ThinRef<Parameter> _parameter;
    bool _doNotResolve = false;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
