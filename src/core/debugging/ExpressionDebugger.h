#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging {

/// Wraps an expression for an author who wants to see how it is computed:
/// "{ExpressionDebugger Id=volume, Expression=${Binding Volume}}" has its value and logs its tree.
class ExpressionDebugger : public MarkupExtension {
    PLAIN_OBJECT(ExpressionDebugger, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    /// A debugger always starts a tree of its own.
    void Init(const MarkupExtensionContext& context, std::string_view text);

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

    void WriteDebugData() const;
    void TearDown() override;
    DebugData GetDebugData() const override;

protected:
    void CalculateValue() override;

private:
    void TakeOverValue();
    void OnWrappedChanged(MarkupExtension& wrapped);

    Ref<MarkupExtension> _markupExtension;
};

/// The living debuggers that have an id.
namespace ExpressionDebuggerManager {

void RegisterDebugger(const std::string& id, ExpressionDebugger& debugger);
ExpressionDebugger& GetDebugger(const std::string& id);
void WriteDebugDataForAllRegisteredExpressions();

} // namespace ExpressionDebuggerManager

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging
