/*
 * Computes a wrapped expression, passes its value on as its own and logs the tree of objects
 * behind it. CalculateValue creates the wrapped extension and listens to it; later changes arrive
 * in OnWrappedChanged, which copies the value again but does not log. Debuggers with an id also
 * enter a global registry, through which their trees can be logged on demand.
 */
#include "core/debugging/ExpressionDebugger.h"

#include "core/debugging/DebugFormatHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging {

namespace {

struct Debuggers {
    // Weak entries, so being registered does not keep a debugger alive; lookups must expect an
    // entry that has turned null.
    OrderedMap<std::string, Weak<ExpressionDebugger>> Registry;
};

Ptr<ExpressionDebugger> FindDebugger(const std::string& id) {
    const Weak<ExpressionDebugger>* debugger = Global<Debuggers>().Registry.Find(id);
    return debugger ? Ptr<ExpressionDebugger>(*debugger) : nullptr;
}

// The caller's debug node is ignored, since Init supplies a parent node of its own.
Ref<MarkupExtension> CreateDebugger(const MarkupExtensionContext& context, std::string_view text, Ptr<DebugNode>) {
    return Make<ExpressionDebugger>(context, text);
}

} // namespace

const ExtensionType& ExpressionDebugger::Declaration() {
    static const ExtensionType type{
        .Name = "ExpressionDebugger",
        .Create = &CreateDebugger,
        .Parameters = {{"Expression", ParameterType::Text}, {"Id", ParameterType::Text}},
    };
    return type;
}

void ExpressionDebugger::Init(const MarkupExtensionContext& context, std::string_view text) {
    const Ref<RootDebuggableObject> root = Make<RootDebuggableObject>();
    Super::Init(context, text, Make<DebugNode>(*root));
    if (const auto id = GetParameter<std::string>("Id"); !id.empty()) {
        ExpressionDebuggerManager::RegisterDebugger(id, *this);
    }
}

void ExpressionDebugger::CalculateValue() {
    // Must come before the member is replaced, while the earlier extension can still be reached to
    // remove the handler.
    TearDown();
    _markupExtension = GetFactory().Create(GetContext(), GetParameter<std::string>("Expression"), GetDebugNode());
    _markupExtension->Changed += {this, &ExpressionDebugger::OnWrappedChanged};
    // Has to precede the logging, because GetDebugData reads the value stored here.
    TakeOverValue();
    WriteDebugData();
}

void ExpressionDebugger::TakeOverValue() {
    SetResult(_markupExtension->GetValue());
    SetHasValue(_markupExtension->HasValue());
}

void ExpressionDebugger::OnWrappedChanged(MarkupExtension& /*wrapped*/) {
    // Read before TakeOverValue overwrites it. A change from 5 to 5 is still announced, while
    // getting the same object again is not.
    const Value previous = GetValue();
    TakeOverValue();
    // Only objects and null have an identity; any other value counts as a new one.
    const bool isSameObject = (previous.IsNull() || previous.GetObject()) && previous == GetValue();
    if (!isSameObject) {
        OnChanged();
    }
}

void ExpressionDebugger::TearDown() {
    if (_markupExtension) {
        _markupExtension->Changed -= {this, &ExpressionDebugger::OnWrappedChanged};
    }
}

void ExpressionDebugger::WriteDebugData() const {
    DebugHelper::Log(LogCategory::Platform, GetDebugNode()->GetDebugData());
}

DebugData ExpressionDebugger::GetDebugData() const {
    return {DebugFormatHelper::GetDisplayValue(GetValue()), GetParameter<std::string>("Id")};
}

void ExpressionDebuggerManager::RegisterDebugger(const std::string& id, ExpressionDebugger& debugger) {
    if (FindDebugger(id)) {
        DebugHelper::Log(LogCategory::Platform, Format("Overwriting ExpressionDebugger [{0}].", id));
    }
    Global<Debuggers>().Registry[id] = &debugger;
}

ExpressionDebugger& ExpressionDebuggerManager::GetDebugger(const std::string& id) {
    const Ptr<ExpressionDebugger> debugger = FindDebugger(id);
    // A debugger that was registered but has since been destroyed ends up here too.
    if (!debugger) {
        throw PlatformException("Debugger with Id [{0}] is not registered.", id);
    }
    return *debugger;
}

void ExpressionDebuggerManager::WriteDebugDataForAllRegisteredExpressions() {
    for (const auto& [id, debugger] : Global<Debuggers>().Registry) {
        // Entries of destroyed debuggers stay in the registry and are skipped.
        if (debugger) {
            debugger->WriteDebugData();
        }
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging
