#pragma once

#include "core/converters/IValueConverter.h"
#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace Bindings::Converters {

/// A chain of converters, each with a parameter of its own.
class CompositeConverter : public Object, public IValueConverter {
    PLAIN_OBJECT(CompositeConverter, Object)

public:
    void Init(const std::vector<Ref<IValueConverter>>& converters, const std::vector<Value>& parameters);

    Value Convert(const Value& value, const Value& parameter) const override;
    Value ConvertBack(const Value& value, const Value& parameter) const override;
    std::string GetClassName() const override { return "CompositeConverter"; }

private:
    std::vector<Ref<IValueConverter>> _converters;
    std::vector<HeldValue> _parameters;
};

} // namespace Bindings::Converters

/// The expression whose value is such a chain: "{CompositeConverter C1=ToDouble, C2=GreaterThan, P2=10}".
class CompositeConverter : public MarkupExtension {
    PLAIN_OBJECT(CompositeConverter, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

protected:
    void CalculateValue() override;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
