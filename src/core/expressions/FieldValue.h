#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

/// The value of a field: that of the scope's own `Fields`, or else the one found under that id.
class FieldValue : public MarkupExtension {
    PLAIN_OBJECT(FieldValue, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }
    void TearDown() override;

protected:
    void CalculateValue() override;
    virtual std::string_view GetTargetPropertyName() const { return "Value"; }

private:
    void UpdateValue();
    void OnBindingChanged(MarkupExtension& binding);

    std::vector<Ref<MarkupExtension>> _bindings;
};

/// The value of a field in the learner's language.
class FieldTranslatedValue : public FieldValue {
    PLAIN_OBJECT(FieldTranslatedValue, FieldValue)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

protected:
    std::string_view GetTargetPropertyName() const override { return "TranslatedValue"; }
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
