#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model::TooltipFormatters {

/// How a container's tooltip treats substances that are present only in traces.
class CommonTooltipFormatterModel : public BaseModel {
    OBJECT(CommonTooltipFormatterModel, BaseModel)

public:
    OptionalText CombineTraces = "false";
    OptionalText CombineTracesMassTreshold = "0.0001";
    OptionalText CombineTracesTresholdDescription = "and trace elements";
};

/// Lists layers, substances, amounts and concentrations.
class RegularTooltipFormatterModel : public CommonTooltipFormatterModel {
    OBJECT(RegularTooltipFormatterModel, CommonTooltipFormatterModel)

public:
    OptionalText DigitsForScientificNumberFormat = "5";
    OptionalText SignificantDigits = "3";
};

/// Lists the contents without numbers.
class NoNumbersTooltipFormatterModel : public CommonTooltipFormatterModel {
    OBJECT(NoNumbersTooltipFormatterModel, CommonTooltipFormatterModel)
};

/// Lists everything that is known of the contents.
class DetailedTooltipFormatterModel : public BaseModel {
    OBJECT(DetailedTooltipFormatterModel, BaseModel)
};

} // namespace Zemra::Zarar::Model::TooltipFormatters
