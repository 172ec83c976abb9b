#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

/// Chooses between `True` and `False`, or between the numbers `Trued` and `Falsed`, by a condition.
class ConditionalSelector : public MarkupExtension {
    PLAIN_OBJECT(ConditionalSelector, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }
    DebugData GetDebugData() const override;

protected:
    void LoadParameters() override;
    void CalculateValue() override;

private:
    bool HasNumericPair() const { return HasParameter("Trued") || HasParameter("Falsed"); }
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
