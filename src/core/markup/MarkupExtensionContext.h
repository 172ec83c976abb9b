#pragma once

#include "core/properties/HeldValue.h"

namespace Zemra::Zarar::Core {
class DependencyObject;
class IEngineContext;
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Core::MarkupExtensions {

/// Where an expression stands: on a property of an owner, or over an explicit source (the parameter).
class MarkupExtensionContext {
public:
    MarkupExtensionContext() = default;

    static MarkupExtensionContext CreateFromOwner(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                                  bool doNotResolve = false);
    static MarkupExtensionContext CreateFromParameter(Ptr<IEngineContext> engine, const Value& parameter,
                                                      bool doNotResolve = false);
    static MarkupExtensionContext Create(Ptr<IEngineContext> engine, Ptr<DependencyObject> owner,
                                         const Value& parameter, bool doNotResolve = false);

    Ptr<IEngineContext> GetEngine() const { return _engine; }
    Ptr<DependencyObject> GetOwner() const { return _owner; }
    Value GetParameter() const { return _parameter.Get(); }

    /// An expression made in such a context is parsed but never computed.
    bool DoNotResolve() const { return _doNotResolve; }

    /// `DoNotResolve` takes no part.
    bool operator==(const MarkupExtensionContext& other) const;

private:
    Weak<IEngineContext> _engine;
    Weak<DependencyObject> _owner;
    HeldValue _parameter;
    bool _doNotResolve = false;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
