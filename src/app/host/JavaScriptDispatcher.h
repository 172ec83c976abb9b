#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::ViewModels {
class Engine;
}

namespace Zemra::Zarar::Helpers {
class JavaScriptDebugger;
}

namespace Zemra::Zarar::Components {

/// Takes the calls of the page that holds the player: freezing and resuming the simulation, and the watches of the
/// page debugger. Start-up makes it, or points it at the new engine, on every platform.
class JavaScriptDispatcher : public Kelvo::Component {
    OBJECT(JavaScriptDispatcher, Kelvo::Component)

public:
    static constexpr const char* ObjectName = "JavaScriptDispatcher";

    /// The parent is needed only while there is no dispatcher. Each call starts the default watch afresh.
    static JavaScriptDispatcher& CreateOrUpdate(Ptr<Kelvo::GameObject> parent, ViewModels::Engine& engine);
    static Ptr<JavaScriptDispatcher> GetInstance();

    // The page's messages.
    void Freeze();
    void Play();
    void ListenToBinding(const std::string& bindingString);
    void ListenToPropertyChanges(const std::string& arguments);
    void FocusChanged(const std::string& isKelvoCanvasFocusedString);
    void DestroyDebugger();

    /// Made for the present engine at the first need.
    Helpers::JavaScriptDebugger& GetDebugger();

    void ReleaseReferences() override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Weak<ViewModels::Engine> _engine;
    Ref<Helpers::JavaScriptDebugger> _debugger;
};

} // namespace Zemra::Zarar::Components
