#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model::TooltipFormatters {

/// How a container's tooltip treats substances that are present only in traces.
class CommonTooltipFormatterModel : public BaseModel {
    OBJECT(CommonTooltipFormatterModel, BaseModel)

public:
    std::optional<std::string> CombineTraces = "false";
    std::optional<std::string> CombineTracesMassTreshold = "0.0001";
    std::optional<std::string> CombineTracesTresholdDescription = "and trace elements";
};

/// Lists layers, substances, amounts and concentrations.
class RegularTooltipFormatterModel : public CommonTooltipFormatterModel {
    OBJECT(RegularTooltipFormatterModel, CommonTooltipFormatterModel)

public:
    std::optional<std::string> DigitsForScientificNumberFormat = "5";
    std::optional<std::string> SignificantDigits = "3";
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
