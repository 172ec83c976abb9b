/*
 * Writes to the log how properties and bindings change while the engine runs. A property watch is
 * an observer with two name filters, hooked into the global property handlers; a binding watch is
 * a binding made from its text, whose Changed event is heard. Both kinds are kept in lists, which
 * Dispose uses to unhook them again. Init must come before the first binding watch, which needs
 * the engine.
 */
#include "app/host/JavaScriptDebugger.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/properties/GlobalPropertyHandlers.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Helpers {
namespace {

using namespace Logging;

/// A later key replaces an earlier one.
std::unordered_map<std::string, std::string> ParseArguments(std::string_view arguments) {
    std::unordered_map<std::string, std::string> values;
    // An empty text asks for every change, as missing keys do, rather than failing as a part without "=".
    if (arguments.empty()) {
        return values;
    }
    for (const std::string& part : Text::Split(arguments, ',')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos) {
            throw ArgumentException("The watch \"{0}\" has no \"=\".", part);
        }
        // The cut is at the first "=", so "Type=a=b" gives the key "Type" and the value "a=b".
        // Keys other than "Type" and "Property" are kept here but read by nobody.
        values[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return values;
}

std::string GetOr(const std::unordered_map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
}

} // namespace

void JavaScriptDebugger::PropertyObserver::OnPropertyChanged(DependencyObject& sender,
                                                             const DependencyPropertyChangedEventArgs& change) const {
    // This runs at every change of every object, so a miss must cost no more than two searches.
    const std::string& className = sender.RuntimeType().GetName();
    const std::string& propertyName = change.Property.GetName();
    // The search is for a part of the name and heeds case: "Is" matches "IsVisible" but not
    // "Visible". An empty filter is found at position 0 and so matches every name.
    if (className.find(Type) == std::string::npos || propertyName.find(Property) == std::string::npos) {
        return;
    }
    // Only a view model has an id to show, as in "Element[id]"; other objects are logged by class
    // name alone.
    const auto viewModel = Cast<ViewModels::Base>(sender);
    DebugHelper::LogFormat(LogCategory::ContentOrArt, "Property {0} of {1} changed from {2} to {3}", propertyName,
                           viewModel ? className + "[" + viewModel->GetId() + "]" : className, change.OldValue,
                           change.NewValue);
}

void JavaScriptDebugger::Init(IEngine& engine) {
    Super::Init();
    _engine = engine;
}

void JavaScriptDebugger::ListenToPropertyChanges(std::string_view arguments) {
    // Parsing comes first because it can throw, and at this point nothing is hooked up that would
    // have to be undone.
    const auto values = ParseArguments(arguments);
    const auto observer = Make<PropertyObserver>();
    observer->Type = GetOr(values, "Type");
    observer->Property = GetOr(values, "Property");
    observer->Handler = {observer, &PropertyObserver::OnPropertyChanged};
    DependencyObject::AddGlobalHandler(observer->Handler);
    Core::AddClassWatch(*observer, observer->Type);
    // Dispose finds the handler and the class watch through this list. Each call adds an observer
    // of its own, so a change that two of them match is logged twice.
    _observers.push_back(observer);
}

void JavaScriptDebugger::ListenToBinding(const std::string& bindingString) {
    const auto binding =
        Require(_engine, "engine").GetMarkupExtensionFactory()->CreateBinding(Value(_engine.Get()), bindingString);
    if (binding->HasValue()) {
        DebugHelper::LogFormat(LogCategory::ContentOrArt, "Value of Binding {0} is: {1}", bindingString,
                               binding->GetValue());
    } else {
        DebugHelper::Log(LogCategory::ContentOrArt, "Binding " + bindingString + " was not successful");
    }
    // The event is heard even when the binding has no value yet, so a later change is still
    // reported.
    binding->Changed += {this, &JavaScriptDebugger::OnBindingChanged};
    _bindings.emplace_back(binding, bindingString);
}

void JavaScriptDebugger::OnBindingChanged(Core::MarkupExtensions::MarkupExtension& binding) {
    // The event brings only the binding, so its text is looked up by the object's address.
    for (const auto& [watched, text] : _bindings) {
        if (watched == &binding) {
            DebugHelper::LogFormat(LogCategory::ContentOrArt, "Binding {0} has changed to: {1}", text,
                                   watched->GetValue());
        }
    }
}

// Undoes both registrations of each observer, then the event of each binding. The lists end up
// empty, so a second call does nothing, as when ReleaseReferences follows an explicit Dispose.
void JavaScriptDebugger::Dispose() {
    for (auto observer = _observers.rbegin(); observer != _observers.rend(); ++observer) {
        DependencyObject::RemoveGlobalHandler((*observer)->Handler);
        Core::RemoveClassWatches(**observer);
    }
    _observers.clear();
    for (const auto& [binding, text] : _bindings) {
        binding->Changed -= {this, &JavaScriptDebugger::OnBindingChanged};
    }
    _bindings.clear();
}

void JavaScriptDebugger::ReleaseReferences() {
    Dispose();
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Helpers
