#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {
class DependencyObject;
}

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace Bindings {
class Binding;
}

namespace ExpressionDebugging {
class DebugNode;
}

class MarkupExtension;
class MarkupExtensionContext;

/// Makes expression objects from their texts. The caller owns what it gets, except for cached bindings.
class IMarkupExtensionFactory {
public:
    using DebugParent = Ptr<ExpressionDebugging::DebugNode>;

    virtual ~IMarkupExtensionFactory() = default;

    virtual Ref<MarkupExtension> Create(const MarkupExtensionContext& context, std::string_view text,
                                        DebugParent parentDebugNode = nullptr) = 0;

    /// Bindings in the text start at `source`.
    virtual Ref<MarkupExtension> Create(const Value& source, std::string_view text, bool doNotResolve = false,
                                        DebugParent parentDebugNode = nullptr) = 0;

    /// Bindings in the text start at the owner's data context.
    virtual Ref<MarkupExtension> CreateForOwner(DependencyObject& owner, std::string_view text,
                                                bool doNotResolve = false, DebugParent parentDebugNode = nullptr) = 0;

    virtual Ref<Bindings::Binding> CreateBindingFromPath(const Value& source, std::string_view path,
                                                         bool doNotResolve = false,
                                                         DebugParent parentDebugNode = nullptr) = 0;

    virtual Ref<Bindings::Binding> CreateBinding(const Value& source, std::string_view text, bool doNotResolve = false,
                                                 DebugParent parentDebugNode = nullptr) = 0;

    /// One shared, always resolved binding for each source and path. Do not tear it down.
    virtual Ref<Bindings::Binding> GetOrCreateBindingFromPath(const Value& source, std::string_view path,
                                                              DebugParent parentDebugNode = nullptr) = 0;

    virtual void ClearCache() = 0;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
