#pragma once

#include "core/debugging/DebugNode.h"
#include "core/markup/ExtensionType.h"
#include "core/markup/MarkupExtensionContext.h"
#include "core/properties/HandlerList.h"
#include "core/properties/PropertyCallbacks.h"

#include <memory>

namespace Kit {
class Culture;
}

namespace Zemra::Zarar::Core::MarkupExtensions {

class IMarkupExtensionFactory;

using ExpressionDebugging::DebugData;
using ExpressionDebugging::DebugNode;

ENUM(MarkupExtensionMode, Default, OneTime);

/// Typed parameters that a creator hands to an expression beside those of its text.
using ReadyParameters = std::vector<std::pair<std::string, Value>>;

/// An expression such as "{Binding IsVisible}": it computes a value and keeps it current. Its sources
/// know it only weakly, so whoever wants the value must hold a `Ref` to the expression.
class MarkupExtension : public Object, public ExpressionDebugging::IDebuggableObject {
    PLAIN_OBJECT(MarkupExtension, Object)

public:
    /// Parses the text and, unless the context says otherwise, computes the value.
    void Init(const MarkupExtensionContext& context, std::string_view text, Ptr<DebugNode> parentDebugNode,
              const ReadyParameters& parameters = {});

    virtual const ExtensionType& GetExtensionType() const = 0;

    const MarkupExtensionContext& GetContext() const { return _context; }
    Ptr<DependencyObject> GetOwner() const { return _context.GetOwner(); }
    Ptr<IEngineContext> GetEngine() const { return _context.GetEngine(); }
    const std::string& GetText() const;

    /// A value may be null; without one, `GetValue` gives null too.
    bool HasValue() const { return _hasValue; }
    virtual Value GetValue() const;

    /// The registered property whose value this expression merely passes on, if there is one. Whenever
    /// the answer changes, `DependencyObject::InvalidateForwardedProperties` must be called.
    virtual PropertyReference GetForwardedProperty() const { return {}; }

    MarkupExtensionMode GetMode() const { return _mode; }
    bool IsOneTime() const { return _mode == MarkupExtensionMode::OneTime; }

    /// Drops the subscriptions to the expression's sources.
    virtual void TearDown() {}
    /// Where the expression has no value because what it follows failed as it changed, throws that failure, which
    /// belongs to whatever takes the expression's value.
    virtual void ThrowWhyItHasNoValue() const {}

    /// Off, every expression keeps a value of its own for each parameter, as it did before a parameter that takes
    /// its text as it stands was read from the text that all expressions of it share.
    static void SetWrittenTextsShared(bool areShared);

    bool HasParameter(std::string_view name) const;
    Ptr<MarkupExtension> GetMarkupExtensionForParameter(std::string_view name) const;
    Value GetNonMarkupExtensionParameterValue(std::string_view name) const { return GetParameter(name); }

    Ptr<DebugNode> GetDebugNode() const override { return _debugNode; }
    DebugData GetDebugData() const override;

protected:
    /// Reads and checks the parameters; runs only once every nested expression has a value.
    virtual void LoadParameters() {}
    virtual void CalculateValue() {}

    /// Lets a kind follow a nested expression without being rebuilt. It answers true when it has dealt
    /// with the change, normally by way of `ReloadParameter`.
    virtual bool TryUpdateParameter(std::string_view /*name*/) { return false; }
    Value ReloadParameter(std::string_view name);

    /// Null when the parameter is absent.
    Value GetParameter(std::string_view name) const;

    template <typename T>
    T GetParameter(std::string_view name) const {
        const Value value = GetParameter(name);
        return value.IsNull() ? T{} : value.As<T>();
    }

    /// Stores the value and turns `HasValue` on.
    void SetResult(const Value& value);
    void SetHasValue(bool hasValue) { _hasValue = hasValue; }
    /// The room where `SetResult` keeps the value. A kind that gives its value otherwise and sets no result, as a
    /// binding that reads its value from its source at each read, may keep a value of its own there.
    HeldValue& GetResultRoom() { return _value; }
    const HeldValue& GetResultRoom() const { return _value; }
    void SetMode(MarkupExtensionMode mode) { _mode = mode; }
    void OnChanged() { Changed(*this); }

    IMarkupExtensionFactory& GetFactory() const;
    const Culture& GetEngineCulture() const;

private:
    struct ParsedText;

    /// A share of a parsed text, which lies in one block with its parameters and goes once no one shares it.
    class ParsedTextShare {
    public:
        ParsedTextShare() = default;
        explicit ParsedTextShare(ParsedText* text);
        ParsedTextShare(const ParsedTextShare& other) : ParsedTextShare(other._text) {}
        ParsedTextShare(ParsedTextShare&& other) noexcept : _text(std::exchange(other._text, nullptr)) {}
        ParsedTextShare& operator=(ParsedTextShare other) noexcept {
            std::swap(_text, other._text);
            return *this;
        }
        ~ParsedTextShare();

        explicit operator bool() const { return _text != nullptr; }
        const ParsedText* operator->() const { return _text; }
        const ParsedText& operator*() const { return *_text; }

    private:
        ParsedText* _text = nullptr;
    };

    struct Parameter {
        std::string_view Name;
        HeldValue Current;
        Ref<MarkupExtension> Nested;
    };

    static ParsedTextShare ParseOnce(const ExtensionType& type, std::string_view text);

    void Setup();
    void Reset();
    /// Tears down this expression and every nested one, for an expression whose making failed.
    void Abandon();
    void LoadParameter(const ParameterDeclaration& declaration, const Value& written);
    void LoadNestedParameter(const ParameterDeclaration& declaration, const std::string& text);
    void ParameterMarkupExtensionChangedHandler(MarkupExtension& nested);
    /// What the expression keeps of a parameter itself: a nested expression's, one handed to it, or a value made
    /// of its text.
    const Parameter* FindParameter(std::string_view name) const;
    /// The written text of a parameter that takes it as it stands, which the expression keeps no copy of.
    const Value* FindTextAsItStands(std::string_view name) const;
    Parameter& GetOrAddParameter(const ParameterDeclaration& declaration);

    MarkupExtensionContext _context;
    ParsedTextShare _parsed;
    std::vector<Parameter> _parameters;
    Ref<DebugNode> _debugNode;
    HeldValue _value;

    // Last, so that they lie beside the first fields of a kind: what a change along a chain of bindings reads.

public:
    /// Raised when the value may have changed.
    HandlerList<MarkupExtension&> Changed;

private:
    MarkupExtensionMode _mode = MarkupExtensionMode::Default;
    bool _hasValue = false;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
