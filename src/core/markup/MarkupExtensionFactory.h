/*
 * Declares the factory that makes expressions from text and keeps bindings for sharing, by source
 * object and then by path. The kinds it can make are static, so common to all engines, whereas
 * `_engine` and the cache belong to the instance. A cached entry stays until `ClearCache`, or
 * until a lookup or a sweep finds its source gone.
 */
#pragma once

#include "core/markup/ExtensionType.h"
#include "core/markup/IMarkupExtensionFactory.h"

#include <map>
#include <unordered_map>

namespace Zemra::Zarar::Core {
class IEngineContext;
}

namespace Zemra::Zarar::Core::MarkupExtensions {

/// The expression factory of one engine, with its cache of shared bindings.
class MarkupExtensionFactory : public Object, public IMarkupExtensionFactory {
    PLAIN_OBJECT(MarkupExtensionFactory, Object)

public:
    void Init(Ptr<IEngineContext> engine);

    /// Every kind with its parameters, in registration order.
    static const std::vector<const ExtensionType*>& GetExtensionTypes();

    /// A second kind of the same name is ignored.
    static void RegisterExtension(const ExtensionType& type);

    Ref<MarkupExtension> Create(const MarkupExtensionContext& context, std::string_view text,
                                DebugParent parentDebugNode = nullptr) override;
    Ref<MarkupExtension> Create(const Value& source, std::string_view text, bool doNotResolve = false,
                                DebugParent parentDebugNode = nullptr) override;
    Ref<MarkupExtension> CreateForOwner(DependencyObject& owner, std::string_view text, bool doNotResolve = false,
                                        DebugParent parentDebugNode = nullptr) override;
    Ref<Bindings::Binding> CreateBindingFromPath(const Value& source, std::string_view path, bool doNotResolve = false,
                                                 DebugParent parentDebugNode = nullptr) override;
    Ref<Bindings::Binding> CreateBinding(const Value& source, std::string_view text, bool doNotResolve = false,
                                         DebugParent parentDebugNode = nullptr) override;
    // Callers with the same source object and path share one binding; `parentDebugNode` counts
    // only when it is first made. A source that holds no object gets a new binding each time.
    Ref<Bindings::Binding> GetOrCreateBindingFromPath(const Value& source, std::string_view path,
                                                      DebugParent parentDebugNode = nullptr) override;
    void ClearCache() override;

private:
    struct SourceBindings {
        /// Tells the source from a later object at the same address.
        Weak<Object> Source;
        // `std::less<>` lets a `string_view` be looked up without making a string.
        std::map<std::string, Ref<Bindings::Binding>, std::less<>> ByPath;
    };

    void ForgetDeadSources();

    Weak<IEngineContext> _engine;
    // The key is an address for comparison only and may outlive its object, so check `Source`
    // before using an entry.
    std::unordered_map<const Object*, SourceBindings> _bindingCache;
    // Zero makes the first call sweep the empty cache, which sets the real threshold.
    std::size_t _nextSweepSize = 0;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
