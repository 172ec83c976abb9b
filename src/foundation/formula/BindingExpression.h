#pragma once

#include "foundation/formula/Formula.h"
#include "kit/Kit.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// What a formula needs of the view model in whose context it is evaluated.
class IFormulaParent {
public:
    virtual ~IFormulaParent() = default;

    virtual bool HasEngineRoot() const = 0;

    /// The nearest content among the ancestors, never the view model itself.
    virtual Ptr<Object> FindEnclosingContent() const = 0;

    /// A variable of that content.
    virtual std::optional<Value> FindContentVariable(std::string_view name) const = 0;

    /// The view model itself when it is a context element, otherwise the nearest such ancestor.
    virtual Ptr<Object> FindContextElement() = 0;

    /// The value of the expression factory's shared binding for a path in that context element.
    virtual Value GetBoundValue(std::string_view path) = 0;
};

/// A formula of a document: it can read bindings ("{Binding Path}"), the variables of the enclosing
/// content ("[Name]") and the engine's random generator. See docs/content.md.
class BindingExpression : public Object {
    PLAIN_OBJECT(BindingExpression, Object)

public:
    /// A binding path and the variable that receives its value.
    struct BindingReference {
        std::string Path;
        std::string VariableName;
    };

    /// An empty or invalid text sets `HasErrors`, with a warning if the parent belongs to an engine.
    void Init(std::string_view expression, Ptr<IFormulaParent> parent = nullptr);

    /// The built-in functions with their numbers of arguments.
    static OrderedMap<std::string, int> GetTormicFunctionDictionary();

    bool HasErrors() const { return _expression.HasErrors(); }
    OrderedMap<std::string, Value>& GetParameters() { return _expression.Parameters; }

    Ptr<Object> GetContent() const;
    Ptr<Object> GetSimulation() const;
    Ptr<Object> GetParentContext() const;

    /// Whatever reads as a number comes back as a double of 15 significant digits. Every failure is
    /// thrown as an `ElementException` for the parent.
    Value Evaluate();

    void ReleaseReferences() override { _expression.Parameters.Clear(); }

private:
    std::optional<Value> CallFunction(const std::string& name, const Formulas::FormulaArguments& arguments);
    std::optional<Value> FindContentVariable(std::string_view name) const;
    Value GetVariable(const std::string& name) const;
    Value GetBoundValue(const std::string& path) const;

    std::string _text;
    Formulas::Formula _expression;
    Weak<IFormulaParent> _parent;
};

} // namespace Zemra::Zarar::Helpers
