/*
 * Passes the page's calls on to the engine's pause manager and to a debugger that is made when
 * first needed. One dispatcher is remembered in a global slot, and CreateOrUpdate reuses it when a
 * new engine starts. The debugger is tied to the engine it was made for, so it is thrown away
 * whenever the engine changes, and also when the dispatcher is destroyed or releases its
 * references.
 */
#include "app/host/JavaScriptDispatcher.h"

#include "app/host/JavaScriptDebugger.h"
#include "engine/services/IPauseManager.h"
#include "foundation/host/External.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Components {
namespace {

// Matches by parts of names: a change of "BuilderMode" on a class whose name contains
// "WorkFlowController" is logged.
constexpr const char* DefaultWatch = "Type=WorkFlowController,Property=BuilderMode";

struct PageDispatcher {
    Weak<JavaScriptDispatcher> Instance;
};

} // namespace

// Registers the methods under the names by which they can be called, so a renamed method must keep
// its text here for callers that use the old name.
void JavaScriptDispatcher::Describe(TypeBuilder<JavaScriptDispatcher>& type) {
    type.Method("Freeze", &JavaScriptDispatcher::Freeze)
        .Method("Play", &JavaScriptDispatcher::Play)
        .Method("ListenToBinding", &JavaScriptDispatcher::ListenToBinding)
        .Method("ListenToPropertyChanges", &JavaScriptDispatcher::ListenToPropertyChanges)
        .Method("FocusChanged", &JavaScriptDispatcher::FocusChanged)
        .Method("DestroyDebugger", &JavaScriptDispatcher::DestroyDebugger);
}

JavaScriptDispatcher& JavaScriptDispatcher::CreateOrUpdate(Ptr<Kelvo::GameObject> parent, ViewModels::Engine& engine) {
    Weak<JavaScriptDispatcher>& instance = Global<PageDispatcher>().Instance;
    if (!instance) {
        if (!parent) {
            throw ArgumentException("JavaScriptDispatcher.Create: parent should not be null");
        }
        Kelvo::GameObject& object = Kelvo::GameObject::Create(ObjectName, parent->GetTransform());
        instance = object.AddComponent<JavaScriptDispatcher>();
        object.SetActive(true);
    }
    // The engine must be set before the watch starts, since the watch makes a debugger for the
    // engine held here. Dropping the old debugger also ends the watches that the page had asked
    // for.
    instance->_engine = engine;
    instance->DestroyDebugger();
    instance->ListenToPropertyChanges(DefaultWatch);
    return *instance;
}

Ptr<JavaScriptDispatcher> JavaScriptDispatcher::GetInstance() {
    return Global<PageDispatcher>().Instance;
}

void JavaScriptDispatcher::Freeze() {
    // Without an engine the call is ignored.
    if (_engine) {
        _engine->GetPauseManager()->SetState(Helpers::PauseState::Freeze);
    }
}

void JavaScriptDispatcher::Play() {
    if (_engine) {
        _engine->GetPauseManager()->SetState(Helpers::PauseState::Play);
    }
}

void JavaScriptDispatcher::ListenToBinding(const std::string& bindingString) {
    GetDebugger().ListenToBinding(bindingString);
}

void JavaScriptDispatcher::ListenToPropertyChanges(const std::string& arguments) {
    GetDebugger().ListenToPropertyChanges(arguments);
}

void JavaScriptDispatcher::FocusChanged(const std::string& /*isKelvoCanvasFocusedString*/) {}

void JavaScriptDispatcher::DestroyDebugger() {
    // The field is emptied before Dispose runs, while the local reference keeps the debugger alive
    // until it is done. Without a debugger nothing happens, so the repeated calls during teardown
    // do no harm.
    if (const Ref<Helpers::JavaScriptDebugger> debugger = std::exchange(_debugger, nullptr)) {
        debugger->Dispose();
    }
}

Helpers::JavaScriptDebugger& JavaScriptDispatcher::GetDebugger() {
    if (!_debugger) {
        _debugger = Make<Helpers::JavaScriptDebugger>(Require(_engine, "engine"));
    }
    return *_debugger;
}

void JavaScriptDispatcher::OnStart() {
    Helpers::External::FocusHandling::Start();
}

void JavaScriptDispatcher::OnDestroy() {
    DestroyDebugger();
    // The slot is cleared only by the dispatcher it names; another one leaves it alone.
    if (Global<PageDispatcher>().Instance == this) {
        Global<PageDispatcher>().Instance = nullptr;
    }
}

void JavaScriptDispatcher::ReleaseReferences() {
    DestroyDebugger();
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Components
