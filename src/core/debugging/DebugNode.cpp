/*
 * Grows a debug tree and writes it out depth first, so that an object's line stands above the
 * lines of its children.
 */
#include "core/debugging/DebugNode.h"

#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging {

Ptr<DebugNode> DebugNode::RegisterChildNode(IDebuggableObject& debuggableObject) {
    // Nodes of vanished objects are dropped at the next registration, which keeps the list from
    // growing while a long-lived parent keeps making new children.
    std::erase_if(_children, [](const Ref<DebugNode>& child) { return !child->GetDebuggableObject(); });
    return _children.emplace_back(Make<DebugNode>(debuggableObject));
}

std::string DebugNode::GetDebugData() const {
    std::string text;
    AppendDebugData(text, 0);
    return text;
}

void DebugNode::AppendDebugData(std::string& text, int depth) const {
    const Ptr<IDebuggableObject> debuggable = GetDebuggableObject();
    // A vanished object ends its branch: nodes below it are not written either.
    if (!debuggable) {
        return;
    }
    const DebugData data = debuggable->GetDebugData();
    text += Format("{0}{1} - {2} - {3}\n", Text::Repeat("  ", depth), data.Value,
                   Cast<Object>(debuggable)->RuntimeType().GetName(), data.Details);
    for (const Ref<DebugNode>& child : _children) {
        child->AppendDebugData(text, depth + 1);
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging
