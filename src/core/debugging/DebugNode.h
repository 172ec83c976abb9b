#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging {

class DebugNode;

/// What an object says of itself in its line of a debug tree.
struct DebugData {
    std::string Value;
    std::string Details;
};

/// An expression or filter that can stand in a debug tree.
class IDebuggableObject {
public:
    virtual ~IDebuggableObject() = default;

    /// Null for an object that was made outside of any tree.
    virtual Ptr<DebugNode> GetDebugNode() const = 0;
    virtual DebugData GetDebugData() const = 0;
};

/// A node in the tree of everything that was made to compute one debugged expression. The tree does
/// not keep those objects alive, and leaves out the ones that are gone.
class DebugNode : public Object {
    PLAIN_OBJECT(DebugNode, Object)

public:
    void Init(IDebuggableObject& debuggableObject) { _debuggableObject = &debuggableObject; }

    Ptr<IDebuggableObject> GetDebuggableObject() const { return _debuggableObject; }
    const std::vector<Ref<DebugNode>>& GetChildren() const { return _children; }

    Ptr<DebugNode> RegisterChildNode(IDebuggableObject& debuggableObject);

    /// One line for this node and for each of its descendants, indented by depth.
    std::string GetDebugData() const;

private:
    void AppendDebugData(std::string& text, int depth) const;

    Weak<IDebuggableObject> _debuggableObject;
    std::vector<Ref<DebugNode>> _children;
};

/// Stands above the top of a debug tree.
class RootDebuggableObject : public Object, public IDebuggableObject {
    PLAIN_OBJECT(RootDebuggableObject, Object)

public:
    Ptr<DebugNode> GetDebugNode() const override { return _debugNode; }
    void SetDebugNode(Ptr<DebugNode> debugNode) { _debugNode = debugNode; }
    DebugData GetDebugData() const override { return {"RootObject", ""}; }

private:
    Ref<DebugNode> _debugNode;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging
