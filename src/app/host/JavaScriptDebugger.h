#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
namespace Bindings {
class Binding;
}
} // namespace Zemra::Zarar::Core::MarkupExtensions

namespace Zemra::Zarar::Helpers {

/// A developer's aid that the host page drives: it writes to the log the value of a binding and each of its changes,
/// or each change of the properties that match a filter.
class JavaScriptDebugger : public Kit::Object {
    PLAIN_OBJECT(JavaScriptDebugger, Kit::Object)

public:
    /// Hears every property change, and reports those of matching objects and properties.
    class PropertyObserver : public Kit::Object {
        PLAIN_OBJECT(PropertyObserver, Kit::Object)

    public:
        /// Parts of the class name and of the property name; an empty one matches everything.
        std::string Type;
        std::string Property;

        void OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) const;

        /// The one handler that is added and removed, so that the removal finds it.
        DependencyObject::Handler Handler;
    };

    void Init(IEngine& engine);

    /// "Type=Element,Property=Is": either filter may be left out, and the empty text watches everything.
    /// A part without "=" is refused before anything is watched.
    void ListenToPropertyChanges(std::string_view arguments);
    void ListenToBinding(const std::string& bindingString);
    /// Ends every watch.
    void Dispose();

    const std::vector<Ref<PropertyObserver>>& GetObservers() const { return _observers; }

    void ReleaseReferences() override;

private:
    void OnBindingChanged(Core::MarkupExtensions::MarkupExtension& binding);

    Weak<IEngine> _engine;
    std::vector<std::pair<Ref<Core::MarkupExtensions::Bindings::Binding>, std::string>> _bindings;
    std::vector<Ref<PropertyObserver>> _observers;
};

} // namespace Zemra::Zarar::Helpers
