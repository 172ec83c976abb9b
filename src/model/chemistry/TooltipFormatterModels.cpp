#include "model/chemistry/TooltipFormatterModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::TooltipFormatters {

void CommonTooltipFormatterModel::Describe(TypeBuilder<CommonTooltipFormatterModel>& type) {
    type.Attribute("CombineTraces", &CommonTooltipFormatterModel::CombineTraces)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Substances present only in traces are shown as one line."});
    type.Attribute("CombineTracesMassTreshold", &CommonTooltipFormatterModel::CombineTracesMassTreshold)
        .OmittedAt("0.0001")
        .With(DescriptionAttribute{"The mass in kilograms below which a substance is a trace."});
    type.Attribute("CombineTracesTresholdDescription", &CommonTooltipFormatterModel::CombineTracesTresholdDescription)
        .OmittedAt("and trace elements")
        .With(DescriptionAttribute{"The text of the line that stands for the traces."});
}

void RegularTooltipFormatterModel::Describe(TypeBuilder<RegularTooltipFormatterModel>& type) {
    type.Attribute("DigitsForScientificNumberFormat", &RegularTooltipFormatterModel::DigitsForScientificNumberFormat)
        .OmittedAt("5")
        .With(DescriptionAttribute{"From how many digits a number is written in scientific form."});
    type.Attribute("SignificantDigits", &RegularTooltipFormatterModel::SignificantDigits)
        .OmittedAt("3")
        .With(DescriptionAttribute{"How many significant digits a number shows."});
}

} // namespace Zemra::Zarar::Model::TooltipFormatters
