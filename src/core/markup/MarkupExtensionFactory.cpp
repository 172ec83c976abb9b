/*
 * Turns the text of an expression into an object: the name after the opening brace is looked up in
 * a list of kinds, and the kind found makes the instance. The other ways to create, by source,
 * owner or path, build a context or a text and end in the `Create` that takes a context. The list
 * of kinds is shared by all factories, while the engine and the binding cache belong to one.
 * `Init` must come before the overloads that build their own context, since these hand on
 * `_engine`.
 */
#include "core/markup/MarkupExtensionFactory.h"

#include "core/IEngineContext.h"
#include "core/bindings/Binding.h"
#include "core/bindings/MultiBinding.h"
#include "core/converters/CompositeConverter.h"
#include "core/debugging/ExpressionDebugger.h"
#include "core/expressions/Calc.h"
#include "core/expressions/ConditionalSelector.h"
#include "core/expressions/FieldValue.h"
#include "core/expressions/RelativeSource.h"
#include "core/expressions/StringFormat.h"
#include "core/filters/CompositeFilter.h"
#include "core/properties/DependencyObject.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions {

using Bindings::Binding;

namespace {

constexpr std::size_t MinSweepSize = 64;

struct Kinds {
    std::vector<const ExtensionType*> All{
        &Binding::Declaration(),
        &Bindings::MultiBinding::Declaration(),
        &FieldValue::Declaration(),
        &FieldTranslatedValue::Declaration(),
        &RelativeSource::Declaration(),
        &Calc::Declaration(),
        &CompositeConverter::Declaration(),
        &CompositeFilter::Declaration(),
        &ConditionalSelector::Declaration(),
        &ExpressionDebugging::ExpressionDebugger::Declaration(),
        &StringFormat::Declaration(),
    };
};

// Matches the whole name, case included, and gives null where no kind bears it.
const ExtensionType* FindKind(std::string_view name) {
    const auto& kinds = Global<Kinds>().All;
    const auto kind = std::ranges::find(kinds, name, &ExtensionType::Name);
    return kind == kinds.end() ? nullptr : *kind;
}

} // namespace

void MarkupExtensionFactory::Init(Ptr<IEngineContext> engine) {
    if (!engine) {
        throw PlatformException("_engine is required for MarkupExtensionFactory.");
    }
    _engine = engine;
}

// The reference is to the live list: a later `RegisterExtension` may move its elements, so
// iterators into it must not be kept across one.
const std::vector<const ExtensionType*>& MarkupExtensionFactory::GetExtensionTypes() {
    return Global<Kinds>().All;
}

// Only the address is kept, so `type` must outlive the list. The built-in kinds are there first
// and cannot be replaced.
void MarkupExtensionFactory::RegisterExtension(const ExtensionType& type) {
    if (!FindKind(type.Name)) {
        Global<Kinds>().All.push_back(&type);
    }
}

Ref<MarkupExtension> MarkupExtensionFactory::Create(const MarkupExtensionContext& context, std::string_view text,
                                                    DebugParent parentDebugNode) {
    // "{Binding Path=Name}" gives "Binding", and "{This}" gives "This": plain values are not
    // sorted out here, and fail below unless a kind bears their name.
    const std::string name = MarkupExtensionParser::ExtractExtensionName(text);
    const ExtensionType* kind = FindKind(name);
    if (!kind) {
        // Thrown outside the try, so an unknown name reaches the caller as this type, neither
        // logged nor wrapped.
        throw KeyNotFoundException("There is no markup extension named '{0}'.", name);
    }
    try {
        return kind->Create(context, text, parentDebugNode);
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt, Format("Cannot create instance for type [{0}].", name),
                                      std::current_exception());
    }
}

Ref<MarkupExtension> MarkupExtensionFactory::Create(const Value& source, std::string_view text, bool doNotResolve,
                                                    DebugParent parentDebugNode) {
    return Create(MarkupExtensionContext::CreateFromParameter(_engine, source, doNotResolve), text, parentDebugNode);
}

Ref<MarkupExtension> MarkupExtensionFactory::CreateForOwner(DependencyObject& owner, std::string_view text,
                                                            bool doNotResolve, DebugParent parentDebugNode) {
    return Create(MarkupExtensionContext::CreateFromOwner(_engine, &owner, doNotResolve), text, parentDebugNode);
}

Ref<Binding> MarkupExtensionFactory::CreateBindingFromPath(const Value& source, std::string_view path,
                                                           bool doNotResolve, DebugParent parentDebugNode) {
    // The path goes in as written, without quotes or escapes: "Owner.Name" becomes "{Binding
    // Owner.Name}".
    return CreateBinding(source, "{Binding " + std::string(path) + "}", doNotResolve, parentDebugNode);
}

Ref<Binding> MarkupExtensionFactory::CreateBinding(const Value& source, std::string_view text, bool doNotResolve,
                                                   DebugParent parentDebugNode) {
    const Ref<MarkupExtension> extension = Create(source, text, doNotResolve, parentDebugNode);
    const Ptr<Binding> binding = Cast<Binding>(extension);
    // The text may name any kind, so the object is made first and turned down only here.
    if (!binding) {
        throw InvalidCastException("'{0}' is not a binding.", text);
    }
    return binding;
}

Ref<Binding> MarkupExtensionFactory::GetOrCreateBindingFromPath(const Value& source, std::string_view path,
                                                                DebugParent parentDebugNode) {
    const Ptr<Object> identity = source.GetObject();
    if (!identity) {
        return CreateBindingFromPath(source, path, false, parentDebugNode);
    }
    // An entry counts only while its source lives. One left by an object now gone is erased, or
    // its bindings would be given to a new object at the same address.
    if (const auto known = _bindingCache.find(identity.Get()); known != _bindingCache.end()) {
        if (!known->second.Source) {
            _bindingCache.erase(known);
        } else if (const auto cached = known->second.ByPath.find(path); cached != known->second.ByPath.end()) {
            return cached->second;
        }
    }
    const Ref<Binding> binding = CreateBindingFromPath(source, path, false, parentDebugNode);
    // Sweeps before the new entry is added: an entry whose `Source` is not set yet looks dead and
    // would be erased, leaving `bindings` dangling.
    ForgetDeadSources();
    SourceBindings& bindings = _bindingCache[identity.Get()];
    bindings.Source = identity;
    // `emplace` leaves a binding already filed under this path in place, and that one is returned.
    return bindings.ByPath.emplace(path, binding).first->second;
}

void MarkupExtensionFactory::ClearCache() {
    _bindingCache.clear();
}

void MarkupExtensionFactory::ForgetDeadSources() {
    if (_bindingCache.size() < _nextSweepSize) {
        return;
    }
    std::erase_if(_bindingCache, [](const auto& entry) { return !entry.second.Source; });
    // Waiting for the size to double keeps the cost of sweeps low. With 40 entries left the next
    // sweep comes at 80, with 10 left at 64.
    _nextSweepSize = std::max(MinSweepSize, _bindingCache.size() * 2);
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
