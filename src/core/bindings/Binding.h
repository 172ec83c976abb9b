#pragma once

#include "core/markup/MarkupExtension.h"

#include <exception>
#include <memory>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

namespace Converters {
class IValueConverter;
}

namespace Nodes {
class Node;
}

/// The contents of a container, as a binding sees them: writing the amount of a content that is not
/// there yet adds that content.
class IContentCollection {
public:
    virtual ~IContentCollection() = default;

    virtual void AddMissingContent(const std::string& contentTypeId, float amount) = 0;
};

/// Follows a dotted path from a source and gives the value at its end, converted and formatted. When a
/// step changes, only the part of the path behind it is resolved again.
class Binding : public MarkupExtension {
    PLAIN_OBJECT(Binding, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    void Init(const MarkupExtensionContext& context, std::string_view text, Ptr<DebugNode> parentDebugNode,
              bool allowInternalDependencyPropertyNodes = false);

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

    /// Read from the source on every call.
    Value GetValue() const override;

    /// The value before converter and format.
    Value GetRawValue() const;

    /// Writes through the last step of the path, converting to the type that is bound.
    void SetValue(const Value& newValue);

    Value GetSource() const { return GetResultRoom().Get(); }

    /// The whole path from the source, with the prefix that `ElementId` and its like stand for.
    const std::string& GetPath() const { return _path; }
    std::vector<std::string> GetReferencedPaths() const;

    /// The declared type at the end of the path; null while there is no value.
    const Type* GetType() const;

    /// Whether a value of `type` can be stored at the end of the path.
    bool IsOfType(const Type& type) const { return Takes(GetType(), type); }
    /// The same for a path whose end has the type `bound`, as `GetType` gives it: for several tests in a row.
    static bool Takes(const Type* bound, const Type& type);
    bool IsEnum() const;

    template <typename T>
    static bool IsOfTypeOrEnumerable(const Binding& binding) {
        return binding.IsOfType(TypeOf<T>()) || binding.IsOfListType();
    }

    /// True for a path such as "Contents.Water.Amount" while there is no water.
    bool IsBindingToEmptyContent() const;

    /// Plain members announce no changes; this notices those that happened along the path.
    void EnsureIsUpdated();
    bool AreNodesNeedUpdated() const;

    const std::vector<Ref<Nodes::Node>>& GetNodesForVisiting() const { return _nodes; }

    PropertyReference GetForwardedProperty() const override;

    /// Where a change of the source may go once it reaches the end of the path.
    const PropertyRelay& GetRelay() const { return _relay; }

    void TearDown() override;
    DebugData GetDebugData() const override;

    void ThrowWhyItHasNoValue() const override;

protected:
    void LoadParameters() override;
    void CalculateValue() override;

private:
    friend class Nodes::Node;

    std::string GetPathPrefix() const;
    Value ChooseSource() const;
    void CreateNodes();
    void AppendNode(const Ref<Nodes::Node>& node);
    void RemoveNodesFrom(std::size_t index);
    void OnNodeChanged(const Nodes::Node& node);
    /// Hears the registered properties of the path itself, without a node between, since a change runs
    /// through here at every hop of a chain of bindings.
    void OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnEarlierStepChanged();
    /// Follows the path again after a change of one of its steps, and tells whoever hears the binding.
    void RecalculateAndTell();
    void OnNodesChanged();
    Value ApplyConverter(const Value& value) const;
    std::string ApplyStringFormat(const Value& value) const;
    Value ConvertToBoundType(const Value& value) const;
    void AddContent(float amount) const;
    bool IsOfListType() const;
    bool IsShaped() const { return _shaping != nullptr; }

    // First, beside what the expression itself keeps of a change.

    /// The registered property of the last node, if it is one, while the path is followed to its end.
    PropertyReference _lastNodeProperty;
    PropertyRelay _relay;
    bool _isTornDown = false;
    bool _allowInternalDependencyPropertyNodes = false;
    /// Whether what heard the binding took `_walkFailure` in place of its value; beside the other flags, where it
    /// takes no word of its own.
    mutable bool _isWalkFailureTaken = false;
    /// What turns the value at the end of the path into the binding's own, where the text gives any of it: most
    /// bindings read their value as it stands, and keep a null pointer in place of these.
    struct Shaping {
        Ref<Converters::IValueConverter> Converter;
        HeldValue ConverterParameter;
        std::string StringFormat;
    };
    std::unique_ptr<Shaping> _shaping;
    /// The steps of the path are read from the path itself, between its dots: a binding keeps no copy of them.
    std::string_view GetPathFragment(std::size_t index) const;

    std::string _path;
    std::size_t _fragmentCount = 0;
    // The source lies in the room of the expression's result, which a binding does not set.
    std::vector<Ref<Nodes::Node>> _nodes;
    /// Why the path could not be followed as one of its steps changed, such as a property that takes no binding.
    /// The binding has no value then, and the property that it feeds, whose refusal it is, takes this in place of
    /// one, rather than whatever changed the step.
    std::exception_ptr _walkFailure;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
