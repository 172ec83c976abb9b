#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

/// A localized format text filled with arguments: "{StringFormat 'Volume: {0:0.0} ml', Arg0={Binding Volume}}".
class StringFormat : public MarkupExtension {
    PLAIN_OBJECT(StringFormat, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

    /// The last result stays readable while an argument has no value.
    Value GetValue() const override { return _text; }

protected:
    void CalculateValue() override;

private:
    std::vector<Value> GetArguments() const;

    Value _text;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
