/*
 * Declares an extension that works in two steps, first loading its parameters into fields and then
 * calculating from those fields alone.
 */
#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

ENUM(CalcOperation, Add, Subtract, Multiply, Divide, Average, GreaterThan, GreaterThanOrEqual, Equals, LessThan,
     LessThanOrEqual, Ceil, Floor, Round, Power, Log, Log10, Sqrt, NotEquals, Abs);

/// One arithmetic, comparing or rounding operation on up to two numbers.
class Calc : public MarkupExtension {
    PLAIN_OBJECT(Calc, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }
    DebugData GetDebugData() const override;

protected:
    void LoadParameters() override;
    void CalculateValue() override;

private:
    // Returns a Value rather than a double because comparisons give a bool.
    Value Calculate() const;
    double Divide() const;
    bool AreArgumentsEqual() const;

    // Filled by LoadParameters, which must run again before a changed parameter can affect the
    // result.
    double _arg1 = 0;
    double _arg2 = 0;
    CalcOperation _operation = CalcOperation::Add;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
